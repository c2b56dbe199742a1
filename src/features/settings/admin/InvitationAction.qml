import QtQuick
import QtQuick.Controls
import Tillora

// An action of an invitation card: outlined, 36 high, the icon and the label upper-cased. While busy a small ring
// stands in place of the icon and taps do nothing.
AbstractButton {
    id: button

    property int iconCode: 0
    property string label
    property bool busy: false

    implicitHeight: 36
    implicitWidth: row.implicitWidth + 24
    Accessible.role: Accessible.Button
    Accessible.name: label
    onClicked: if (!busy) triggered()
    signal triggered()

    background: Rectangle {
        radius: 10
        color: button.down && !button.busy ? "#F1F5F9" : "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                AppSpinner {
                    objectName: "invitationActionSpinner"
                    anchors.fill: parent
                    visible: button.busy
                    running: button.busy
                    strokeWidth: 2
                    color: "#475569"
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: !button.busy
                    codePoint: button.iconCode
                    size: 14
                    color: "#475569"
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.5
                color: "#475569"
            }
        }
    }
}
