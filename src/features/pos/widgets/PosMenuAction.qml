import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One row of the dock menu: an icon and a label. Disabled it is drawn at 40 % and ignores
// taps; a destructive row highlights pale red under the pointer, the others pale grey.
AbstractButton {
    id: action

    property int iconCode: 0
    property color iconColor: "#334155"
    property color labelColor: "#0F172A"
    property bool destructive: false
    // Shown on hover when not empty (the cart limit).
    property string tip: ""

    implicitHeight: 40
    Layout.preferredHeight: 40
    implicitWidth: row.implicitWidth + 16
    opacity: enabled ? 1 : 0.4
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    ToolTip.visible: hoverArea.hovered && tip !== ""
    ToolTip.text: tip
    HoverHandler { id: hoverArea }
    background: Rectangle {
        radius: 10
        color: action.hovered ? (action.destructive ? "#FEF2F2" : "#F1F5F9") : "transparent"
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 10
            AppIcon { codePoint: action.iconCode; size: 18; color: action.iconColor }
            Label {
                Layout.fillWidth: true
                text: action.text
                color: action.labelColor
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
