import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One day of the schedule: the label upper-cased over a 48 px box with a calendar icon and
// the day, or "—". Red while in error; a tap picks.
ColumnLayout {
    id: field

    property string label
    property string value
    property bool error: false

    signal tapped()

    spacing: 6
    Label {
        text: field.label.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.6
        color: "#64748B"
    }
    AbstractButton {
        id: box
        objectName: field.objectName + "Box"
        Layout.fillWidth: true
        implicitHeight: 48
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: field.label
        onClicked: field.tapped()
        background: Rectangle {
            radius: 12
            color: "#F8FAFC"
            border.width: field.error ? 2 : 1
            border.color: field.error ? "#DC2626" : "#E2E8F0"
        }
        contentItem: RowLayout {
            spacing: 8
            Item { implicitWidth: 4 }
            AppIcon { codePoint: 0xE063; size: 16; color: field.error ? "#DC2626" : "#64748B" } // calendar
            Label {
                Layout.fillWidth: true
                text: field.value.length > 0 ? field.value : "—"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: field.value.length > 0 ? "#0F172A" : "#94A3B8"
            }
        }
    }
}
