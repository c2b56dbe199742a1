import QtQuick
import QtQuick.Controls
import Tillora

// One navigation row of the sidebar, the rail and the drawer.
AbstractButton {
    id: tile
    objectName: "navTile_" + (item ? item.path : "")

    property var item: null
    property bool active: false
    property bool collapsed: false
    property bool compact: false
    property int tileHeight: 36
    // Runs instead of going to the row's path when set.
    property var tapAction: null

    readonly property string label: item ? qsTr(item.labelKey) : ""
    readonly property color ink: active ? "#FFFFFF" : Qt.rgba(1, 1, 1, 0.7)

    implicitHeight: (compact ? 32 : tileHeight) + 2
    hoverEnabled: true
    ToolTip.visible: collapsed && hovered
    ToolTip.text: label
    Accessible.name: label

    onClicked: {
        if (tapAction)
            tapAction()
        else if (item)
            AppRouter.go(item.path)
    }

    background: Item {
        Rectangle {
            width: parent.width
            height: parent.height - 2
            radius: 8
            color: tile.active ? Qt.rgba(1, 1, 1, 0.12) : (tile.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
            Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
        }
    }

    contentItem: Item {
        AppIcon {
            id: icon
            codePoint: tile.item ? tile.item.icon : 0
            size: 18
            color: tile.ink
            x: tile.collapsed ? (parent.width - width) / 2 : 12
            width: 18
            height: parent.height - 2
        }
        Label {
            visible: !tile.collapsed
            x: icon.x + icon.width + 12
            width: parent.width - x - 12
            height: parent.height - 2
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Medium
            color: tile.ink
            text: tile.label
        }
    }
}
