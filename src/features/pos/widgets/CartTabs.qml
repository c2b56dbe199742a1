import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The bar above the cart column: one tab per open cart (up to three), the new-cart button and
// the active tab's close button. "header" on the desktop, "sheet" in the narrow cart sheet.
Item {
    id: bar

    property CartProvider cart: null
    property string variant: "header"
    readonly property alias tabs: tabsState

    // After a new cart was opened here (the sheet closes itself).
    signal newCartOpened()

    implicitHeight: variant === "header" ? 64 : 60

    CartTabsState {
        id: tabsState
        cart: bar.cart
        view: bar
        onNewCartOpened: bar.newCartOpened()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 6
        anchors.bottomMargin: 6
        spacing: 8

        // ---- left: the heading (one cart) or the tab strip
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                objectName: "cartTabsHeading"
                visible: tabsState.single && bar.variant === "header"
                anchors.fill: parent
                spacing: 10
                Rectangle {
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                    radius: 8
                    color: "#EFF6FF"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE15C; size: 18; color: "#2563EB" } // shopping-cart
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("pos.checkoutCart").toUpperCase()
                    font.pixelSize: 13
                    font.weight: Font.Black
                    font.letterSpacing: 0.6
                    color: "#0F172A"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            // A Repeater over a model that changes lives in a plain Row, never a Layout.
            Row {
                id: strip
                objectName: "cartTabStrip"
                visible: !tabsState.single
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 48
                spacing: 4
                Accessible.role: Accessible.Grouping
                Accessible.name: qsTr("pos.heldCarts")

                Repeater {
                    model: tabsState.tabs

                    Rectangle {
                        id: tab
                        required property var modelData
                        required property int index
                        readonly property bool active: modelData.isActive
                        objectName: "cartTab_" + index
                        width: (strip.width - strip.spacing * (tabsState.tabs.length - 1)) / Math.max(1, tabsState.tabs.length)
                        height: 48
                        radius: 10
                        color: active ? "#FFFFFF" : "transparent"
                        border.color: active ? "#2563EB" : "transparent"
                        border.width: active ? 1.5 : 0
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title
                        Accessible.selected: active

                        MouseArea {
                            anchors.fill: parent
                            onClicked: tabsState.switchCart(tab.modelData.id)
                        }

                        ColumnLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: tab.active ? 30 : 10
                            spacing: 0
                            Item { Layout.fillHeight: true }
                            Label {
                                Layout.fillWidth: true
                                text: tab.modelData.title
                                font.pixelSize: 13
                                font.weight: Font.Bold
                                color: tab.active ? "#2563EB" : "#64748B"
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: tab.modelData.totalText !== ""
                                text: tab.modelData.totalText
                                font.pixelSize: 11
                                color: tab.active ? "#0F172A" : "#94A3B8"
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Item { Layout.fillHeight: true }
                        }

                        ToolButton {
                            objectName: "closeCartButton"
                            visible: tab.active
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            Accessible.name: qsTr("pos.closeCart")
                            contentItem: AppIcon { codePoint: 0xE1B2; size: 14; color: "#64748B" } // x
                            onClicked: tabsState.requestClose(tab.modelData.id)
                        }
                    }
                }
            }
        }

        // ---- right: the new-cart button (its box still shows why it is dimmed)
        Item {
            Layout.preferredHeight: 40
            Layout.preferredWidth: newCartButton.iconOnly ? 40 : newCartButton.implicitContentWidth + 12
            HoverHandler { id: newCartHover }
            ToolTip {
                visible: newCartHover.hovered
                delay: 400
                text: tabsState.newCartTooltip
            }

            AbstractButton {
                id: newCartButton
                objectName: "newCartButton"
                readonly property bool iconOnly: !tabsState.single
                anchors.fill: parent
                enabled: !tabsState.atLimit
                opacity: enabled ? 1 : 0.4
                Accessible.name: qsTr("pos.newCart")
                background: Rectangle {
                    radius: 10
                    color: newCartButton.pressed ? "#DBEAFE" : "#EFF6FF"
                    border.color: "#BFDBFE"
                }
                contentItem: Row {
                    spacing: 6
                    leftPadding: newCartButton.iconOnly ? 11 : 12
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE13D // plus
                        size: 18
                        color: "#2563EB"
                    }
                    Label {
                        visible: !newCartButton.iconOnly
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("pos.newCart")
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: "#2563EB"
                    }
                }
                onClicked: tabsState.newCart()
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#E2E8F0"
    }
}
