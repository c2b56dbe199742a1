import QtQuick
import QtQuick.Controls
import Tillora

// The shortcuts that matter on this page, by section, in a sheet at the end side of the
// window (448 wide from 640, else the whole width). It closes through its close button or
// Escape (the sheet itself lists Escape as the key that closes); a tap beside it does not.
//   ShortcutHelpSheet { id: help }   help.forPos = true; help.open()
AppPopup {
    id: sheet
    objectName: "shortcutHelpSheet"

    property alias forPos: help.forPos

    parent: Overlay.overlay
    readonly property real _windowWidth: parent ? parent.width : 0
    width: help.sheetWidth(_windowWidth)
    height: parent ? parent.height : 0
    // The end side: right in left-to-right text.
    readonly property bool _rtl: Qt.application.layoutDirection === Qt.RightToLeft
    x: _rtl ? 0 : _windowWidth - width
    y: 0
    padding: 0
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: "#66000000" }

    enter: Transition {
        NumberAnimation {
            property: "x"
            from: sheet._rtl ? -sheet.width : sheet._windowWidth
            to: sheet._rtl ? 0 : sheet._windowWidth - sheet.width
            duration: AppMotion.duration(300)
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "x"
            to: sheet._rtl ? -sheet.width : sheet._windowWidth
            duration: AppMotion.duration(300)
            easing.type: Easing.InCubic
        }
    }

    onAboutToShow: help.reload()

    ShortcutHelpState { id: help }

    background: Rectangle { color: "#F8FAFC" }

    contentItem: Column {
        Rectangle {
            width: parent.width
            height: 64
            color: "#FFFFFF"
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Rectangle {
                    width: 36; height: 36; radius: 10
                    color: "#EFF6FF"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE284; size: 18; color: AppTheme.primary }
                }
                Label {
                    objectName: "shortcutHelpTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("shortcuts.title")
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: AppTheme.onSurface
                }
            }
            ToolButton {
                objectName: "shortcutHelpClose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("common.close")
                ToolTip.visible: hovered
                contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: AppTheme.onSurface }
                onClicked: sheet.close()
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#E2E8F0" }
        }

        Flickable {
            width: parent.width
            height: sheet.height - 64
            contentHeight: sections.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: sections
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                Repeater {
                    model: help.sections

                    Rectangle {
                        id: section
                        required property var modelData
                        objectName: "shortcutSection_" + modelData.scope
                        width: sections.width
                        height: body.implicitHeight + 24
                        radius: 16
                        color: "#FFFFFF"
                        border.color: "#E2E8F0"

                        Column {
                            id: body
                            x: 14
                            y: 12
                            width: parent.width - 28
                            spacing: 8

                            Row {
                                spacing: 8
                                Rectangle {
                                    width: 24; height: 24; radius: 7
                                    color: section.modelData.tileColor
                                    AppIcon {
                                        objectName: "shortcutSectionIcon_" + section.modelData.scope
                                        anchors.centerIn: parent
                                        size: 14
                                        codePoint: section.modelData.icon
                                        color: section.modelData.iconColor
                                    }
                                }
                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr(section.modelData.titleKey)
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                    color: AppTheme.onSurface
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: count.implicitWidth + 12
                                    height: 18
                                    radius: 9
                                    color: "#F1F5F9"
                                    Label {
                                        id: count
                                        objectName: "shortcutCount_" + section.modelData.scope
                                        anchors.centerIn: parent
                                        text: section.modelData.countText
                                        font.pixelSize: 11
                                        color: "#64748B"
                                    }
                                }
                            }
                            Repeater {
                                model: section.modelData.rows
                                Item {
                                    required property var modelData
                                    required property int index
                                    width: body.width
                                    height: 36
                                    Rectangle {
                                        visible: parent.index > 0
                                        width: parent.width; height: 1; color: "#F1F5F9"
                                    }
                                    Label {
                                        anchors.left: parent.left
                                        anchors.right: caps.left
                                        anchors.rightMargin: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: parent.modelData.label
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        color: "#334155"
                                    }
                                    KeyCaps {
                                        id: caps
                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        keys: parent.modelData.keys
                                        size: "sm"
                                    }
                                }
                            }
                        }
                    }
                }

                Label {
                    width: sections.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("shortcuts.hint")
                    font.pixelSize: 12
                    color: "#94A3B8"
                }
            }
        }
    }
}
