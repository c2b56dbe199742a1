import QtQuick
import QtQuick.Controls
import Tillora

// Wraps the whole app: when the active store changes to one of two or more, a full-window
// card names the shop the user now works in, for a moment. The card lies above every page and
// every open dialog, and takes every tap until it is gone; a tap makes it fade at once.
Item {
    id: splash
    objectName: "shopSplash"

    default property alias content: holder.data
    readonly property bool showing: splashState.showing

    Item {
        id: holder
        anchors.fill: parent
    }

    ShopSplashState {
        id: splashState
        onChanged: {
            if (!showing) {
                fade.stop()
                layer.opacity = 1
                return
            }
            fade.to = fading ? 0 : 1
            fade.restart()
        }
    }

    // A popup, because dialogs are popups too and a plain item would lie below them.
    Popup {
        id: layer
        objectName: "shopSplashLayer"
        parent: Overlay.overlay
        x: 0
        y: 0
        z: 1000
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        padding: 0
        modal: true
        dim: false
        closePolicy: Popup.NoAutoClose
        visible: splashState.showing
        enter: null
        exit: null

        background: Rectangle {
            color: "#F8FAFC"
        }

        contentItem: Item {
            Accessible.role: Accessible.AlertMessage
            Accessible.name: qsTr("store.nowAtName").replace("{{name}}", () => splashState.shopName)

            MouseArea {
                objectName: "shopSplashTapArea"
                anchors.fill: parent
                onClicked: splashState.dismiss()
            }

            Column {
                anchors.centerIn: parent
                width: Math.max(0, parent.width - 64)
                spacing: 0

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72
                    height: 72
                    radius: 24
                    color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.10)

                    AppIcon {
                        codePoint: 0xE3E4 // store
                        size: 36
                        color: "#2563EB"
                        anchors.centerIn: parent
                    }
                }
                Item {
                    width: 1
                    height: 20
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("store.nowAt")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: 600
                    color: "#64748B"
                }
                Item {
                    width: 1
                    height: 8
                }
                Text {
                    objectName: "shopSplashName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: splashState.shopName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: AppTheme.displayFont
                    font.pixelSize: 30
                    font.weight: 800
                    lineHeight: 1.15
                    color: "#0F172A"
                }
                Item {
                    width: 1
                    height: 8
                    visible: detailLine.visible
                }
                Text {
                    id: detailLine
                    objectName: "shopSplashDetail"
                    width: parent.width
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    text: splashState.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    font.weight: 500
                    color: "#64748B"
                }
            }
        }
    }

    NumberAnimation {
        id: fade
        target: layer
        property: "opacity"
        duration: AppMotion.duration(250)
        easing.type: Easing.OutQuart
    }
}
