import QtQuick
import QtQuick.Controls
import Tillora

// The white card of a report: an icon before the upper-cased title, a line of description
// under it (when given), then the card's own content.
Item {
    id: card
    objectName: "reportCard"

    property string title
    property string description
    property int icon: 0
    default property alias content: body.data
    readonly property real contentWidth: body.width
    property real padding: Window.window && Window.window.width < 640 ? 16 : 20

    readonly property real naturalHeight: column.implicitHeight + 2 * padding

    implicitWidth: 320
    implicitHeight: naturalHeight

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
    }
    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 16

        Column {
            width: parent.width
            spacing: 4
            Row {
                width: parent.width
                spacing: 8
                AppIcon {
                    id: titleIcon
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: card.icon
                    size: 16
                    color: "#2563EB"
                }
                Label {
                    objectName: "reportCardTitle"
                    width: parent.width - titleIcon.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.title.toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.Black
                    font.letterSpacing: 0.8
                    color: "#0F172A"
                }
            }
            Label {
                visible: card.description.length > 0
                width: parent.width
                text: card.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                font.weight: Font.Medium
                color: "#64748B"
            }
        }
        Item {
            id: body
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
    }
}
