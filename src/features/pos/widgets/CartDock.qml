import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The "big" layout's cart: one band under the products with a tower of two square buttons
// (the dock menu, the full bill), the tape of tickets (newest first), the totals and the two
// pay buttons. The menu holds what the other cart views show inline (new cart, subtotal,
// discount, clear); the whole order opens in the full bill. It lays itself out for the bar
// heights 80 (empty) and 120 (with lines); the tabs above it are the bar's.
Item {
    id: dock
    objectName: "cartDock"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property bool canFixStock: false
    readonly property alias lines: tapeModel
    readonly property alias discount: discountDraft
    readonly property alias menu: dockMenu
    readonly property alias tape: tapeList
    readonly property int discountLimitPercent: limitLoader.limitPercent
    // The open full bill, null while none is shown.
    property FullBillDialog fullBill: null
    // The newest line at the previous change: a new newest line brings the tape back to it.
    property string _lastNewest: ""

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    CartLinesModel {
        id: tapeModel
        cart: dock.cart
        newestFirst: true
        onSummaryChanged: dock._followNewest()
    }
    DiscountLimitLoader {
        id: limitLoader
    }
    DiscountDraft {
        id: discountDraft
        cart: dock.cart
        limitPercent: dock.discountLimitPercent
    }
    Component.onDestruction: discountDraft.dispose()

    function _followNewest() {
        const newest = tapeModel.newestLineId
        if (newest === _lastNewest)
            return
        _lastNewest = newest
        // After the frame that shows the new line.
        Qt.callLater(_scrollToNewest)
    }
    function _scrollToNewest() {
        if (!tapeList.visible)
            return
        // The new ticket must be laid out before the start of the tape is known.
        tapeList.forceLayout()
        if (tapeList.contentX === tapeList.originX)
            return
        tapeScroll.to = tapeList.originX
        tapeScroll.restart()
    }

    function toggleMenu() {
        if (dockMenu.opened)
            dockMenu.close()
        else
            dockMenu.open()
    }

    function openFullBill() {
        if (fullBill)
            return
        const bill = fullBillComponent.createObject(dock, {
            cart: dock.cart,
            keyboard: dock.keyboard,
            canFixStock: dock.canFixStock
        })
        bill.pay.connect(dock.pay)
        bill.quickCash.connect(dock.quickCash)
        bill.fixStock.connect(dock.fixStock)
        bill.editLooseLine.connect(dock.editLooseLine)
        bill.closed.connect(function() {
            // Closed because the screen went: the bill goes with the dock.
            if (!dock)
                return
            if (dock.fullBill === bill)
                dock.fullBill = null
            bill.destroy()
        })
        fullBill = bill
        bill.open()
    }

    Component {
        id: fullBillComponent
        FullBillDialog {}
    }

    NumberAnimation {
        id: tapeScroll
        target: tapeList
        property: "contentX"
        duration: AppMotion.duration(250)
        easing.type: Easing.OutCubic
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 12

        // ---- the tower: the menu, and the full bill while there are lines
        Rectangle {
            id: tower
            objectName: "dockTower"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 52
            implicitHeight: towerColumn.implicitHeight + 4
            radius: 14
            color: "#FFFFFF"
            border.color: "#E2E8F0"
            ColumnLayout {
                id: towerColumn
                anchors.centerIn: parent
                spacing: 0
                PosTowerButton {
                    objectName: "dockQuickActions"
                    iconCode: 0xE1B4 // zap
                    label: qsTr("pos.quickActions")
                    tipAllowed: !dockMenu.visible
                    onClicked: dock.toggleMenu()
                }
                Rectangle {
                    visible: !tapeModel.isEmpty
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    implicitHeight: 1
                    color: "#E2E8F0"
                }
                PosTowerButton {
                    objectName: "dockViewOrder"
                    visible: !tapeModel.isEmpty
                    iconCode: 0xE3D3 // receipt
                    label: qsTr("pos.viewOrder")
                    onClicked: dock.openFullBill()
                }
            }
        }

        // ---- the tape
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            RowLayout {
                objectName: "tapeEmpty"
                visible: tapeModel.isEmpty
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                spacing: 8
                AppIcon { codePoint: 0xE15C; size: 20; color: "#94A3B8" }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("pos.emptyCartDesc")
                    color: "#64748B"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            ListView {
                id: tapeList
                objectName: "tapeStrip"
                visible: !tapeModel.isEmpty
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 96
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: tapeModel
                delegate: PosTapeTicket {
                    keyboard: dock.keyboard
                    lineModel: tapeModel
                    canFixStock: dock.canFixStock
                    onFixStock: productId => dock.fixStock(productId)
                    onEditLooseLine: lineId => dock.editLooseLine(lineId)
                }
            }
            // Tickets running under the end edge fade out; taps go through.
            Rectangle {
                visible: tapeList.visible
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 96
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#00FFFFFF" }
                    GradientStop { position: 1; color: "#FFFFFF" }
                }
            }
        }

        // ---- the totals
        ColumnLayout {
            objectName: "dockTotal"
            Layout.maximumWidth: 220
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            spacing: 0
            Label {
                objectName: "dockCount"
                Layout.alignment: Qt.AlignRight
                textFormat: Text.StyledText
                text: tapeModel.itemsCountText.toUpperCase()
                      + (tapeModel.discountText !== "" ? "  <font color='#DC2626'>" + tapeModel.discountText + "</font>" : "")
                color: "#64748B"
                font.pixelSize: 11
                font.weight: Font.Bold
            }
            Label {
                objectName: "dockTotalText"
                Layout.alignment: Qt.AlignRight
                Layout.maximumWidth: 220
                Layout.preferredHeight: 42
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                text: tapeModel.totalText
                font.pixelSize: 34
                font.weight: Font.Black

                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 14
            }
        }

        BigPayButton {
            objectName: "dockQuickCash"
            Layout.minimumWidth: 192
            Layout.alignment: Qt.AlignVCenter
            primary: true
            iconCode: 0xE052 // banknote
            text: qsTr("pos.quickCash")
            enabled: !tapeModel.isEmpty
            onClicked: dock.quickCash()
        }
        BigPayButton {
            objectName: "dockContinue"
            Layout.minimumWidth: 144
            Layout.alignment: Qt.AlignVCenter
            text: qsTr("pos.continue")
            enabled: !tapeModel.isEmpty
            onClicked: dock.pay()
        }
    }

    // ---- the menu, 8 above the tower; a tap beside it closes it and reaches nothing else
    AppPopup {
        id: dockMenu
        objectName: "dockMenu"
        parent: Overlay.overlay
        dim: false
        width: 288
        padding: 8
        // Sized by its rows; the popup's own implicit height left the last row cut.
        height: menuColumn.implicitHeight + topPadding + bottomPadding
        readonly property bool rtl: Qt.application.layoutDirection === Qt.RightToLeft

        // The tower's top start corner in the overlay, taken when the menu opens; the menu's
        // bottom follows its own height.
        property point anchorAt: Qt.point(0, 0)
        x: rtl ? anchorAt.x + tower.width - width : anchorAt.x
        y: anchorAt.y - 8 - height
        onAboutToShow: anchorAt = tower.mapToItem(Overlay.overlay, 0, 0)

        background: Rectangle {
            radius: 16
            color: "#FFFFFF"
            border.color: "#E2E8F0"
        }

        contentItem: ColumnLayout {
            id: menuColumn
            spacing: 4

            PosMenuAction {
                objectName: "menuNewCart"
                Layout.fillWidth: true
                iconCode: 0xE13D
                iconColor: "#2563EB"
                text: qsTr("pos.newCart")
                enabled: tapeModel.canOpenCart
                tip: tapeModel.cartLimitText
                onClicked: {
                    dock.cart.newCart()
                    dockMenu.close()
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#F1F5F9" }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 8
                Label { Layout.fillWidth: true; text: qsTr("pos.subtotal"); color: "#64748B" }
                Label { objectName: "menuSubtotal"; text: tapeModel.subtotalText; font.bold: true }
            }
            Label {
                Layout.leftMargin: 8
                text: qsTr("pos.discount")
                color: "#64748B"
                font.pixelSize: 13
                font.weight: Font.Medium
            }
            InlineDiscountRow {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                draft: discountDraft
                onToggleMode: discountDraft.toggleMode()
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#F1F5F9" }
            PosMenuAction {
                objectName: "menuClearCart"
                Layout.fillWidth: true
                iconCode: 0xE18D
                iconColor: "#DC2626"
                labelColor: "#DC2626"
                destructive: true
                text: qsTr("pos.clearCart")
                enabled: !tapeModel.isEmpty
                onClicked: {
                    tapeModel.clearCart()
                    dockMenu.close()
                }
            }
        }
    }
}
