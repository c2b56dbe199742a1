import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Narrow windows: the way to the cart while the counter has lines. A 64-high blue pill with,
// while two or more carts are open, the active cart's chip, then the cart icon with the item
// count and "VIEW ORDER". It bobs 5 px up and back, 1 s each way, except under reduced motion.
Item {
    id: button
    objectName: "posFloatingCartButton"

    property CartProvider cart: null
    readonly property string chipText: chipFor(cart)
    readonly property string countText: PosBodyLayout.itemCountText(cart ? cart.itemCount : 0)
    readonly property alias bounceOffset: bounce.y
    readonly property alias bouncing: bob.running

    signal openCart()

    implicitWidth: pill.implicitWidth
    implicitHeight: 64
    width: implicitWidth
    height: implicitHeight

    // The chip follows the cart's changed signal through a value it reads and uses (a bare
    // mention of a dependency is compiled away).
    function chipFor(provider) {
        if (!provider)
            return ""
        const seen = provider.cartOrder.length + provider.activeCartId.length
        return seen >= 0 ? PosBodyLayout.floatingCartChip(provider) : ""
    }

    Item {
        id: bounce
        width: parent.width
        height: parent.height

        SequentialAnimation on y {
            id: bob
            running: button.visible && !AppMotion.off
            loops: Animation.Infinite
            NumberAnimation { from: 0; to: -5; duration: 1000; easing.type: Easing.InOutSine }
            NumberAnimation { from: -5; to: 0; duration: 1000; easing.type: Easing.InOutSine }
            onRunningChanged: if (!running) bounce.y = 0
        }

        // The blue glow.
        Rectangle {
            anchors.fill: pill
            anchors.margins: -4
            anchors.topMargin: 2
            anchors.bottomMargin: -8
            radius: height / 2
            color: "#332563EB"
        }

        AbstractButton {
            id: pill
            objectName: "floatingCartPill"
            implicitWidth: content.implicitWidth + 40
            implicitHeight: 64
            focusPolicy: Qt.NoFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("pos.viewOrder")
            background: Rectangle {
                radius: 32
                color: pill.down ? "#1D4ED8" : "#2563EB"
            }
            contentItem: Item {
                RowLayout {
                    id: content
                    anchors.centerIn: parent
                    spacing: 12

                    Rectangle {
                        objectName: "floatingCartChip"
                        visible: text.text !== ""
                        implicitWidth: text.implicitWidth + 16
                        implicitHeight: 26
                        radius: 13
                        color: "#33FFFFFF"
                        Label {
                            id: text
                            anchors.centerIn: parent
                            text: button.chipText
                            textFormat: Text.PlainText
                            color: "#FFFFFF"
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            width: Math.min(implicitWidth, 120)
                        }
                    }
                    // The cart icon with the item count in a small white badge at its top end.
                    Item {
                        implicitWidth: 34
                        implicitHeight: 30
                        AppIcon {
                            anchors.left: parent.left
                            anchors.bottom: parent.bottom
                            codePoint: 0xE15C
                            size: 24
                            color: "#FFFFFF"
                        }
                        Rectangle {
                            objectName: "floatingCartBadge"
                            anchors.right: parent.right
                            anchors.top: parent.top
                            width: Math.max(18, badgeText.implicitWidth + 8)
                            height: 18
                            radius: 9
                            color: "#FFFFFF"
                            Label {
                                id: badgeText
                                anchors.centerIn: parent
                                text: button.countText
                                color: "#2563EB"
                                font.pixelSize: 11
                                font.weight: Font.Black
                            }
                        }
                    }
                    Label {
                        text: qsTr("pos.viewOrder").toUpperCase()
                        color: "#FFFFFF"
                        font.pixelSize: 14
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                    }
                    AppIcon { codePoint: 0xE06F; size: 18; color: "#FFFFFF" }
                }
            }
            onClicked: button.openCart()
        }
    }
}
