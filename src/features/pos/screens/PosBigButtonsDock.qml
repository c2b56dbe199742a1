import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The "big" layout's bottom bar: white with a top rule and an upward shadow, the cart tabs on
// top with two or more carts, the cart dock below. Its height follows the cart (80 / 120, 64
// more with the tabs) over 300 ms, at once under reduced motion.
Item {
    id: bar
    objectName: "posBigButtonsDock"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property bool canFixStock: false
    property bool multiCart: false
    property int targetHeight: 80
    readonly property alias dock: cartDock

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    height: targetHeight
    Behavior on height {
        NumberAnimation { duration: AppMotion.duration(300); easing.type: Easing.OutCubic }
    }

    // The upward shadow.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        height: 16
        gradient: Gradient {
            GradientStop { position: 0; color: "#000F172A" }
            GradientStop { position: 1; color: "#140F172A" }
        }
    }
    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
        Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 1
        spacing: 0
        clip: true

        CartTabs {
            visible: bar.multiCart
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            cart: bar.cart
            variant: "header"
        }
        CartDock {
            id: cartDock
            Layout.fillWidth: true
            Layout.fillHeight: true
            cart: bar.cart
            keyboard: bar.keyboard
            canFixStock: bar.canFixStock
            onPay: bar.pay()
            onQuickCash: bar.quickCash()
            onFixStock: productId => bar.fixStock(productId)
            onEditLooseLine: lineId => bar.editLooseLine(lineId)
        }
    }
}
