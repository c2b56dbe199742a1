import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The "cart" layout's card beside the products: the cart tabs over the invoice cart, on a white
// card with a faint border and a soft shadow.
Item {
    id: card
    objectName: "posCartFirstCard"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property bool canFixStock: false
    readonly property alias panel: firstPanel

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    // A soft shadow: two offset, translucent rounded layers under the card.
    Rectangle { anchors.fill: parent; anchors.topMargin: 4; anchors.bottomMargin: -4; radius: 24; color: "#0A0F172A" }
    Rectangle { anchors.fill: parent; anchors.topMargin: 1; anchors.bottomMargin: -1; radius: 24; color: "#0A0F172A" }
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "#FFFFFF"
        border.color: "#E2E8F0"
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 1
        spacing: 0
        clip: true

        CartTabs {
            Layout.fillWidth: true
            Layout.topMargin: 8
            cart: card.cart
            variant: "header"
        }
        CartFirstPanel {
            id: firstPanel
            Layout.fillWidth: true
            Layout.fillHeight: true
            cart: card.cart
            keyboard: card.keyboard
            canFixStock: card.canFixStock
            onPay: card.pay()
            onQuickCash: card.quickCash()
            onFixStock: productId => card.fixStock(productId)
            onEditLooseLine: lineId => card.editLooseLine(lineId)
        }
    }
}
