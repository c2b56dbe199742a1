import QtQuick
import QtQuick.Controls
import Tillora

// The compact menu that switches the interface language.
Item {
    id: picker
    objectName: "languagePicker"
    implicitWidth: trigger.implicitWidth
    implicitHeight: 36

    LanguagePickerState { id: pickerState }

    Connections {
        target: pickerState
        function onMenuOpenChanged() {
            if (!pickerState.menuOpen)
                menu.close()
        }
    }

    AbstractButton {
        id: trigger
        objectName: "languageTrigger"
        height: 36
        implicitWidth: row.implicitWidth + 16
        onClicked: pickerState.menuOpen ? menu.close() : menu.open()
        background: Rectangle {
            radius: 12
            color: AppTheme.secondary
            border.color: AppTheme.outline
        }
        contentItem: Row {
            id: row
            leftPadding: 6
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 8
                color: Qt.rgba(0.15, 0.39, 0.92, 0.1)
                AppIcon { anchors.centerIn: parent; codePoint: 57598; size: 14; color: AppTheme.primary }
            }
            Label {
                objectName: "languageShortLabel"
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: AppTheme.onSurface
                text: pickerState.shortLabel
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 57873
                size: 14
                color: AppTheme.onSurface
                rotation: pickerState.menuOpen ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: AppMotion.duration(200) } }
            }
        }
    }

    AppPopup {
        id: menu
        objectName: "languageMenu"
        // Under the trigger, flush with its end edge: the right one, the left one when mirrored.
        x: picker.LayoutMirroring.enabled ? 0 : trigger.width - 224
        y: trigger.height + 4
        dim: false
        padding: 4
        onOpened: pickerState.menuOpen = true
        onClosed: pickerState.menuOpen = false
        background: Rectangle {
            radius: AppTheme.buttonRadius
            color: AppTheme.surface
            border.color: AppTheme.outline
        }
        contentItem: Column {
            Label {
                leftPadding: 12
                topPadding: 8
                bottomPadding: 4
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: Qt.rgba(0, 0, 0, 0.5)
                text: qsTr("settings.language").toUpperCase()
            }
            Repeater {
                model: pickerState.options
                delegate: ItemDelegate {
                    objectName: "language_" + modelData.code
                    width: 224
                    onClicked: pickerState.select(modelData.code)
                    background: Rectangle {
                        radius: 6
                        color: modelData.selected ? Qt.rgba(0.15, 0.39, 0.92, 0.06)
                                                  : (parent.hovered ? AppTheme.secondary : "transparent")
                    }
                    contentItem: Row {
                        spacing: 10
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 32
                            height: 32
                            radius: 8
                            color: modelData.selected ? AppTheme.primary : AppTheme.secondary
                            Label {
                                anchors.centerIn: parent
                                font.family: modelData.nameFamily || AppTheme.bodyFont
                                font.pixelSize: 11
                                font.bold: true
                                color: modelData.selected ? "#FFFFFF" : AppTheme.onSurface
                                text: modelData.shortLabel
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 224 - 32 - 10 - 24 - 24
                            Label {
                                width: parent.width
                                elide: Text.ElideRight
                                // In its own script's face whatever the interface language (Arabic in Naskh
                                // under Urdu too).
                                font.family: modelData.nameFamily || AppTheme.bodyFont
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: AppTheme.onSurface
                                horizontalAlignment: Text.AlignLeft // the start edge, whatever the name's script
                                text: modelData.nativeName
                            }
                            Label {
                                width: parent.width
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                color: Qt.rgba(0, 0, 0, 0.5)
                                horizontalAlignment: Text.AlignLeft // the start edge, whatever the name's script
                                text: modelData.englishName
                            }
                        }
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.selected
                            codePoint: 57452
                            size: 16
                            color: AppTheme.primary
                        }
                    }
                }
            }
        }
    }
}
