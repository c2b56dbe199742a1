import QtQuick
import QtQuick.Controls
import Tillora

// The active store, and the way to another one: a chip when there is nothing to switch to,
// else a button opening a menu of the stores.
Item {
    id: switcher
    objectName: "storeSwitcher"

    // On the dark drawer header: fills its width, light on dark.
    property bool inDrawer: false
    // Wide from the sheet-or-dialog width.
    readonly property bool wide: (Window.window ? Window.window.width : 1280) >= AppTheme.sheetDialogFrom
    // The room the top bar has for it: on a narrow window the button grows from 120 up to it, so
    // the store's name is read whole where it fits.
    property real maxWidth: 120
    readonly property alias switcherState: switcherState
    signal selected()

    readonly property string label: switcherState.storeName !== "" ? switcherState.storeName : qsTr("store.switch")
    readonly property color ink: inDrawer ? "#FFFFFF" : AppTheme.onSurface

    implicitWidth: switcherState.mode === "menu" ? trigger.width : chip.implicitWidth
    implicitHeight: switcherState.mode === "menu" ? trigger.height : chip.implicitHeight

    StoreSwitcherState {
        id: switcherState
        onSelected: switcher.selected()
    }

    component IconBox: Rectangle {
        property int size: 28
        width: size
        height: size
        radius: 8
        color: switcher.inDrawer ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0.15, 0.39, 0.92, 0.1)
        AppIcon {
            anchors.centerIn: parent
            size: parent.size * 0.55
            color: switcher.inDrawer ? "#FFFFFF" : AppTheme.primary
            codePoint: 58340
        }
    }

    Row {
        id: chip
        objectName: "storeChip"
        visible: switcherState.mode === "chip"
        spacing: 8
        IconBox {
            id: chipIcon
            size: 28
        }
        Label {
            objectName: "storeChipLabel"
            anchors.verticalCenter: parent.verticalCenter
            // On a narrow window the name takes the room the top bar leaves it (at least 80 px),
            // so a short store name is read whole rather than cut at a fixed width.
            width: switcher.inDrawer ? Math.max(0, switcher.width - chipIcon.width - 8)
                                     : Math.min(implicitWidth, switcher.wide
                                                ? 150 : Math.max(80, switcher.maxWidth - chipIcon.width - 8))
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.weight: Font.DemiBold
            color: switcher.ink
            text: switcher.label
        }
    }

    AbstractButton {
        id: trigger
        objectName: "storeTrigger"
        visible: switcherState.mode === "menu"
        width: switcher.inDrawer ? switcher.width
                                 : (switcher.wide ? 200 : Math.max(120, Math.min(naturalWidth, switcher.maxWidth)))
        readonly property real naturalWidth: triggerLabel.implicitWidth + triggerIcon.width + 28
                                             + (chevron.visible ? chevron.width + 8 : 0)
        height: 36
        onClicked: switcherState.menuOpen ? menu.close() : menu.open()
        background: Rectangle {
            radius: AppTheme.buttonRadius
            color: trigger.hovered ? (switcher.inDrawer ? Qt.rgba(1, 1, 1, 0.1) : AppTheme.secondary) : "transparent"
            border.color: switcher.inDrawer ? Qt.rgba(1, 1, 1, 0.2) : AppTheme.outline
        }
        contentItem: Row {
            spacing: 8
            leftPadding: 6
            rightPadding: 6
            IconBox {
                id: triggerIcon
                size: 24
                anchors.verticalCenter: parent.verticalCenter
            }
            Label {
                id: triggerLabel
                objectName: "storeTriggerLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: trigger.width - triggerIcon.width - 28 - (chevron.visible ? chevron.width + 8 : 0)
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
                color: switcher.ink
                text: switcher.label
            }
            AppIcon {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                visible: switcher.wide || switcher.inDrawer
                size: 16
                color: switcher.ink
                codePoint: 57873
            }
        }
    }

    Connections {
        target: switcherState
        function onMenuOpenChanged() {
            if (!switcherState.menuOpen)
                menu.close()
        }
    }

    AppPopup {
        id: menu
        objectName: "storeMenu"
        y: trigger.height + 4
        dim: false
        padding: 4
        onOpened: switcherState.menuOpen = true
        onClosed: switcherState.menuOpen = false
        background: Rectangle {
            radius: AppTheme.buttonRadius
            color: AppTheme.surface
            border.color: AppTheme.outline
        }
        contentItem: Column {
            Repeater {
                model: switcherState.stores
                delegate: ItemDelegate {
                    objectName: "storeMenuItem_" + modelData.id
                    width: 200
                    onClicked: switcherState.select(modelData.id)
                    contentItem: Row {
                        spacing: 8
                        Label {
                            width: 200 - 24 - 32
                            anchors.verticalCenter: parent.verticalCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            font.weight: modelData.active ? Font.Bold : Font.Normal
                            color: modelData.active ? AppTheme.primary : AppTheme.onSurface
                            text: modelData.name
                        }
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.active
                            size: 16
                            color: AppTheme.primary
                            codePoint: 57452
                        }
                    }
                }
            }
        }
    }
}
