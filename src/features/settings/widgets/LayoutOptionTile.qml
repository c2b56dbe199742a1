import QtQuick
import QtQuick.Controls
import Tillora

// One choice of a layout card: the painted preview beside the name (bold, a check mark when selected) and the
// description. Selected: tinted and outlined in the accent. For assistive technology a button of an exclusive group.
AbstractButton {
    id: tile

    property string layoutId
    property bool mobile: false
    property string name
    property string description
    property bool selected: false
    property string previewName

    implicitHeight: Math.max(preview.height, texts.implicitHeight) + 20
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: name

    background: Rectangle {
        radius: AppTheme.buttonRadius + 2
        color: tile.selected ? Qt.rgba(0.15, 0.39, 0.92, 0.07) : (tile.down ? "#F1F5F9" : "white")
        border.width: tile.selected ? 1.5 : 1
        border.color: tile.selected ? AppTheme.primary : AppTheme.outline
    }
    contentItem: Item {
        Rectangle {
            id: preview
            objectName: tile.previewName
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: tile.mobile ? 28 : 60
            height: 42
            radius: 5
            color: "#F8FAFC"
            border.width: 1
            border.color: tile.selected ? AppTheme.primary : AppTheme.outline
            clip: true
            LayoutSkeleton {
                objectName: "layoutSkeleton"
                anchors.fill: parent
                layoutId: tile.layoutId
                mobile: tile.mobile
                selected: tile.selected
            }
        }
        Column {
            id: texts
            anchors.left: preview.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 4
                Text {
                    objectName: "layoutOptionName"
                    width: Math.min(implicitWidth, parent.width - (check.visible ? check.width + 4 : 0))
                    text: tile.name
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: tile.selected ? AppTheme.primary : AppTheme.onSurface
                    elide: Text.ElideRight
                }
                AppIcon {
                    id: check
                    objectName: "layoutOptionCheck"
                    visible: tile.selected
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE06C // check
                    size: 14
                    color: AppTheme.primary
                }
            }
            Text {
                width: parent.width
                text: tile.description
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: "#64748B"
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
        }
    }
}
