import QtQuick
import QtQuick.Controls
import Tillora

// Grid or list: a 38-high segmented pair of icon buttons with tooltips.
Rectangle {
    id: viewToggle
    objectName: "inventoryViewToggle"

    property string selected: "grid"
    signal choose(string id)

    readonly property var options: [
        { id: "grid", icon: 0xE0FF, label: "inventory.viewGrid" },
        { id: "list", icon: 0xE106, label: "inventory.viewList" }
    ]

    implicitWidth: row.implicitWidth + 8
    implicitHeight: 38
    radius: 10
    color: "#F1F5F9"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: viewToggle.options
            delegate: ToolButton {
                id: option
                required property var modelData
                readonly property bool current: modelData.id === viewToggle.selected
                objectName: "viewToggle_" + modelData.id
                width: 36
                height: 30
                focusPolicy: Qt.NoFocus
                ToolTip.visible: hovered
                ToolTip.text: qsTr(modelData.label)
                Accessible.name: qsTr(modelData.label)
                background: Rectangle {
                    radius: 8
                    color: option.current ? "#FFFFFF" : "transparent"
                    border.width: option.current ? 1 : 0
                    border.color: "#E2E8F0"
                }
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        codePoint: option.modelData.icon
                        size: 16
                        color: option.current ? "#2563EB" : "#64748B"
                    }
                }
                onClicked: viewToggle.choose(modelData.id)
            }
        }
    }
}
