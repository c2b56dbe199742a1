import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The cart column of the desktop sale screen: the keyboard hints, the cart tabs and the cart
// panel. The screen sets the width of a resizable cart; otherwise the layout's own applies.
Item {
    id: sidebar
    objectName: "desktopCartSidebar"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property string layoutId: "grid"
    // Above 0: the width the screen gives (a resizable cart); else the layout's fixed width.
    property double givenWidth: 0
    property bool canFixStock: false
    // The hints of the layout's strip: each { keys, labelKey }.
    property var hints: []
    readonly property var spec: PosLayouts.spec(layoutId)
    readonly property alias panel: cartPanel

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    implicitWidth: givenWidth > 0 ? givenWidth : spec.cartWidth

    // A wide soft shadow cast toward the products, darkest at the cart's edge (the gradient runs left to right
    // whatever the mirroring, so it turns round with it).
    Rectangle {
        id: shadow
        readonly property bool turned: LayoutMirroring.enabled
        anchors.right: parent.left
        anchors.rightMargin: -4
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 30
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, shadow.turned ? 0.10 : 0) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, shadow.turned ? 0 : 0.10) }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#FFFFFF"
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: "#E2E8F0"
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 1
        spacing: 0

        // ---- the hints strip
        Rectangle {
            objectName: "cartShortcutsBar"
            visible: sidebar.spec.shortcutsBar !== "none" && sidebar.hints.length > 0
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            color: "#F8FAFC"
            clip: true
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 1
                color: "#E2E8F0"
            }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                spacing: 16
                Repeater {
                    model: sidebar.hints
                    Row {
                        required property var modelData
                        objectName: "cartShortcutHint"
                        spacing: 6
                        KeyCaps {
                            anchors.verticalCenter: parent.verticalCenter
                            keys: modelData.keys
                            size: "xs"
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(modelData.labelKey).toUpperCase()
                            font.pixelSize: 10
                            font.weight: Font.Black
                            color: "#64748B"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }

        CartTabs {
            Layout.fillWidth: true
            cart: sidebar.cart
            variant: "header"
        }

        CartPanel {
            id: cartPanel
            objectName: "posCartPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 8
            cart: sidebar.cart
            keyboard: sidebar.keyboard
            density: sidebar.spec.cartLineStyle
            canFixStock: sidebar.canFixStock
            onPay: sidebar.pay()
            onQuickCash: sidebar.quickCash()
            onFixStock: productId => sidebar.fixStock(productId)
            onEditLooseLine: lineId => sidebar.editLooseLine(lineId)
        }
    }
}
