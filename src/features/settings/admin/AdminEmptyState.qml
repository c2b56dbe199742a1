import QtQuick
import QtQuick.Controls
import Tillora

// A white card for an empty list: the icon, the title upper-cased, the description, and a blue underlined text
// button with the action label upper-cased.
Rectangle {
    id: empty
    objectName: "adminEmptyState"

    property int icon: 0
    property string title
    property string description
    property string actionLabel
    signal action()

    implicitHeight: column.implicitHeight + 80
    radius: 24
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"

    Column {
        id: column
        anchors.centerIn: parent
        width: Math.min(420, empty.width - 48)
        spacing: 12

        AdminEmptyIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: empty.icon
        }
        Text {
            objectName: "adminEmptyTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.title.toUpperCase()
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: AppTheme.displayFont
            font.pixelSize: 15
            font.weight: Font.Black
            font.letterSpacing: 0.5
            color: "#0F172A"
        }
        Text {
            objectName: "adminEmptyDescription"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: "#64748B"
        }
        AbstractButton {
            id: actionButton
            objectName: "adminEmptyAction"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: actionText.implicitWidth + 16
            implicitHeight: 36
            Accessible.role: Accessible.Button
            Accessible.name: empty.actionLabel
            onClicked: empty.action()
            contentItem: Text {
                id: actionText
                text: empty.actionLabel.toUpperCase()
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: 12
                font.weight: Font.Black
                font.letterSpacing: 1
                font.underline: true
                color: actionButton.down ? "#1D4ED8" : "#2563EB"
            }
            background: Item {}
        }
    }
}
