import QtQuick
import QtQuick.Controls
import Tillora

// A tappable card of the wizard: icon tile, bold one-line title and a subtitle of up to two lines; tinted blue with
// a thicker border and a check mark when selected.
AbstractButton {
    id: option

    property int iconCode: 0
    property color iconColor: selected ? AppTheme.primary : "#64748B"
    property string title
    property string subtitle
    property bool selected: false

    implicitHeight: Math.max(44, texts.implicitHeight) + 24
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.checked: selected

    background: Rectangle {
        radius: 14
        color: option.selected ? "#EFF6FF" : (option.down ? "#F8FAFC" : "white")
        border.width: option.selected ? 2 : 1
        border.color: option.selected ? AppTheme.primary : AppTheme.outline
    }
    contentItem: Item {
        Rectangle {
            id: tile
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            radius: 10
            color: Qt.rgba(option.iconColor.r, option.iconColor.g, option.iconColor.b, 0.12)
            AppIcon {
                anchors.centerIn: parent
                codePoint: option.iconCode
                size: 20
                color: option.iconColor
            }
        }
        Column {
            id: texts
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.right: check.visible ? check.left : parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                width: parent.width
                text: option.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#0F172A"
            }
            Label {
                width: parent.width
                visible: text.length > 0
                text: option.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                font.pixelSize: 12
                color: "#64748B"
            }
        }
        AppIcon {
            id: check
            visible: option.selected
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            codePoint: 0xE06C // check
            size: 18
            color: AppTheme.primary
        }
    }
}
