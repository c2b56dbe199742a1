import QtQuick
import QtQuick.Controls
import Tillora

// One section of the product form: a white card with a soft shadow, a header (icon on a
// tinted square, title, one-line subtitle, an optional trailing view) and the section's
// fields below it.
Rectangle {
    id: card

    property string title
    property string subtitle
    property int icon: 0
    property color accent: AppTheme.primary
    property Component trailing: null
    property bool wide: true
    default property alias content: body.data

    // The column's implicit height already holds its padding.
    implicitHeight: column.implicitHeight
    radius: 16
    color: "#FFFFFF"
    border.width: 1
    border.color: "#EEF2F7"

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: parent.radius
        color: AppTheme.cardShadow
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        padding: card.wide ? 20 : 16
        spacing: 16

        Row {
            width: parent.width - 2 * parent.padding
            spacing: 12
            Rectangle {
                id: iconTile
                width: 36
                height: 36
                radius: 10
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    codePoint: card.icon
                    size: 18
                    color: card.accent
                }
            }
            Column {
                width: parent.width - iconTile.width - 12 - (trailingLoader.item ? trailingLoader.width + 12 : 0)
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    width: parent.width
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                    color: "#0F172A"
                }
                Label {
                    width: parent.width
                    visible: text.length > 0
                    text: card.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    color: "#64748B"
                }
            }
            Loader {
                id: trailingLoader
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: card.trailing
            }
        }

        Column {
            id: body
            width: parent.width - 2 * parent.padding
            spacing: 0
        }
    }
}
