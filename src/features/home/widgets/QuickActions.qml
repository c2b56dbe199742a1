import QtQuick
import QtQuick.Layouts
import Tillora

// The dashboard's quick-action grid: the heading, then the tiles the roles allow in rows of
// three of equal width (a short last row keeps the width).
Column {
    id: quick
    objectName: "quickActions"
    property HomeProvider provider
    signal closeDay()
    readonly property alias actionState: actions

    spacing: 12

    QuickActionsState {
        id: actions
        provider: quick.provider
        view: quick
        onCloseDayRequested: quick.closeDay()
    }

    Text {
        text: actions.heading
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Black
        font.letterSpacing: 1
        color: "#64748B"
    }
    Repeater {
        model: actions.rows
        RowLayout {
            id: gridRow
            required property var modelData
            width: quick.width
            spacing: 12
            Repeater {
                model: gridRow.modelData
                QuickActionTile {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 104
                    tileData: modelData
                    onTapped: key => actions.tap(key)
                }
            }
        }
    }
}
