import QtQuick
import QtQuick.Controls
import Tillora

// Mod+K: a search box over the products, customers, pages and actions the user may open.
// Up, Down and Enter pick one; picking closes the palette, then navigates. Each opening starts
// afresh (its state lives only while it is open).
//   CommandPalette { id: commandPalette }   commandPalette.open()
AppPopup {
    id: paletteRoot
    objectName: "commandPalette"

    readonly property CommandPaletteState state: loader.item ? loader.item.state : null

    parent: Overlay.overlay
    readonly property real _windowWidth: parent ? parent.width : 0
    readonly property real _windowHeight: parent ? parent.height : 0
    width: Math.min(520, _windowWidth - 32)
    height: Math.min(520, _windowHeight - 32)
    x: (_windowWidth - width) / 2
    // Upper part of the screen: 20 % of the free room above the box.
    y: Math.max(16, (_windowHeight - height) * 0.2)
    padding: 0
    background: null
    Overlay.modal: Rectangle { color: "#660F172A" }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppMotion.duration(150) }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: AppMotion.duration(120) }
    }

    onAboutToShow: loader.active = true
    onClosed: {
        if (loader.item)
            loader.item.state.dismissed()
        loader.active = false
    }

    contentItem: Loader {
        id: loader
        active: false
        focus: true
        sourceComponent: Rectangle {
            id: card
            readonly property alias state: paletteState
            radius: 16
            color: "#FFFFFF"
            border.color: "#1A0F172A"
            // Only as tall as its rows, within the box.
            height: Math.min(paletteRoot.height, header.height + 1 + (paletteState.empty ? 72 : list.contentHeight + 16))
            width: paletteRoot.width

            CommandPaletteState {
                id: paletteState
                onCloseRequested: paletteRoot.close()
            }

            Row {
                id: header
                width: parent.width
                height: 56
                leftPadding: 16
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE151 // search
                    size: 18
                    color: "#64748B"
                }
                TextField {
                    id: field
                    objectName: "paletteField"
                    anchors.verticalCenter: parent.verticalCenter
                    width: card.width - 60
                    placeholderText: qsTr("palette.placeholder")
                    background: null
                    font.pixelSize: 16
                    focus: true
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextChanged: paletteState.setQuery(text)
                    Component.onCompleted: forceActiveFocus()
                    // The palette's keys come before the field's own handling.
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Down) {
                            paletteState.moveDown()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Up) {
                            paletteState.moveUp()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                            paletteState.activate()
                            event.accepted = true
                        } else if (event.key === Qt.Key_Escape) {
                            paletteRoot.close()
                            event.accepted = true
                        }
                    }
                }
            }
            Rectangle { y: header.height; width: parent.width; height: 1; color: "#E2E8F0" }

            Label {
                objectName: "paletteEmpty"
                visible: paletteState.empty
                y: header.height + 24
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("palette.empty")
                font.pixelSize: 14
                color: "#64748B"
            }

            ListView {
                id: list
                objectName: "paletteList"
                visible: !paletteState.empty
                y: header.height + 1
                width: parent.width
                height: card.height - y
                topMargin: 8
                bottomMargin: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: paletteState.groups
                ScrollBar.vertical: ScrollBar {}

                delegate: Column {
                    id: group
                    required property var modelData
                    width: list.width

                    Label {
                        x: 16
                        height: 28
                        verticalAlignment: Text.AlignVCenter
                        text: group.modelData.title
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: "#94A3B8"
                    }
                    Repeater {
                        model: group.modelData.items
                        ItemDelegate {
                            id: row
                            required property var modelData
                            readonly property bool current: modelData.index === paletteState.selected
                            objectName: "paletteRow" + modelData.index
                            width: group.width
                            height: 40
                            leftPadding: 16
                            rightPadding: 16
                            hoverEnabled: true
                            onHoveredChanged: if (hovered) paletteState.highlight(modelData.index)
                            onClicked: paletteState.pick(modelData.index)
                            // Keyboard moves keep the highlighted row in view.
                            onCurrentChanged: {
                                if (!current)
                                    return
                                const top = row.mapToItem(list.contentItem, 0, 0).y
                                if (top < list.contentY)
                                    list.contentY = top
                                else if (top + row.height > list.contentY + list.height)
                                    list.contentY = top + row.height - list.height
                            }
                            background: Rectangle { color: row.current ? "#F1F5F9" : "transparent" }
                            contentItem: Item {
                                AppIcon {
                                    id: rowIcon
                                    anchors.left: parent.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    codePoint: row.modelData.icon
                                    size: 16
                                    color: "#475569"
                                }
                                Label {
                                    anchors.left: rowIcon.right
                                    anchors.leftMargin: 12
                                    anchors.right: subtitle.left
                                    anchors.rightMargin: 8
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 14
                                    color: AppTheme.onSurface
                                }
                                Label {
                                    id: subtitle
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: text.length > 0
                                    text: row.modelData.subtitle
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: "#64748B"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
