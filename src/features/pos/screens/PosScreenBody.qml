import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// What the sale screen draws, for the width it is given (not the window's) and the shop's
// layout: on the desktop the products with the layout's cart (a fixed column, a resizable
// column, the cart-first card or the bottom bar); narrow the products alone, with the held
// carts, a floating cart button and the cart sheet. The scan overlays lie above every
// arrangement. Every action is the controller's.
Item {
    id: body
    objectName: "posScreenBody"

    required property PosScreenController controller
    readonly property PosScreenController pos: controller
    readonly property Item searchField: searchLoader.item ? searchLoader.item.field : null
    readonly property bool desktop: PosBodyLayout.isDesktop(width)
    readonly property string arrangement: PosBodyLayout.arrangement(pos.layout, desktop)
    readonly property var layoutSpec: PosLayouts.spec(pos.layout)
    // "counter": the cart column the user can widen.
    readonly property var cartBounds: PosLayouts.resizableCartBounds(pos.layout, width)
    readonly property double resizableCartWidth: PosLayouts.resizableCartWidth(pos.layout, width, pos.cartWidth)
    // "cart": the card beside the products.
    readonly property double cartCardWidth: PosBodyLayout.cartFirstCardWidth(pos.layout, width)
    readonly property CartProvider cart: pos.cart
    readonly property bool multiCart: cart !== null && cart.cartCount >= 2
    readonly property bool cartEmpty: cart === null || cart.isEmpty
    readonly property bool counterEmpty: cart === null || cart.isCounterEmpty
    // The bottom bar's height, to which the bar animates.
    readonly property int bigDockTarget: PosBodyLayout.bigDockHeight(cartEmpty, multiCart)
    readonly property alias cartSheet: sheet
    readonly property alias bigDock: bigBar

    // Explicit positions are measured from the start edge: in a mirrored (right-to-left) layout from the right.
    function placed(start, itemWidth) {
        return body.LayoutMirroring.enabled ? body.width - start - itemWidth : start
    }

    // ---- the product pane, placed by the arrangement
    Item {
        id: productArea
        objectName: "posProductArea"
        readonly property real start: body.arrangement === "cartFirst" ? 16 + body.cartCardWidth + 16 : 0
        x: body.placed(start, width)
        y: body.arrangement === "cartFirst" ? 16 : 0
        width: {
            switch (body.arrangement) {
            case "cartFirst": return Math.max(0, body.width - start - 16)
            case "sidebar": return Math.max(0, body.width - sidebar.width)
            case "resizable": return Math.max(0, body.width - handle.width - sidebar.width)
            default: return body.width
            }
        }
        height: {
            switch (body.arrangement) {
            case "cartFirst": return Math.max(0, body.height - 32)
            case "bottomBar": return Math.max(0, body.height - bigBar.height)
            default: return body.height
            }
        }
        clip: true

        // The cart-first card's neighbour: rounded and white.
        Rectangle {
            visible: body.arrangement === "cartFirst"
            anchors.fill: parent
            radius: 24
            color: "#FFFFFF"
            border.color: "#E2E8F0"
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10

            // Built once the body is shown at its real width: a row laid out while the page was
            // hidden kept its first, narrow arrangement (the refresh button over the field).
            Loader {
                id: searchLoader
                objectName: "posSearchBarSlot"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredHeight: item ? item.implicitHeight : 56
                active: body.visible && body.width > 0
                sourceComponent: PosSearchBar {
                    desktop: body.desktop
                    scannerOpen: body.pos.scannerOpen
                    quickActions: body.pos.quickActions
                    searchText: body.pos.searchText
                    mobileView: body.pos.mobileView
                    products: body.pos.products
                    cart: body.pos.cart
                    keyboard: body.pos.keyboard
                    refreshTarget: body.pos
                    onSearchEdited: text => body.pos.searchText = text
                    onSearchAccepted: body.pos.acceptSearch()
                    onRunQuickAction: id => body.pos.runQuickAction(id)
                    onToggleScanner: body.pos.toggleScanner()
                    onToggleMobileView: body.pos.toggleMobileView()
                }
            }

            // Offers the end-of-day summary once the closing time has passed; draws nothing.
            DaySummaryWatcher {
                objectName: "daySummaryWatcher"
                Layout.preferredWidth: 0
                Layout.preferredHeight: 0
            }

            ProductGridSliver {
                id: productGrid
                objectName: "posProductPane"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumWidth: 0
                Layout.leftMargin: -12
                Layout.rightMargin: -12
                Layout.bottomMargin: -12
                products: body.pos.products
                cart: body.pos.cart
                keyboard: body.pos.keyboard
                layoutId: body.pos.layout
                narrow: !body.desktop
                phoneViewOverride: PosLayouts.phoneViewOverride(body.pos.layout, narrow, body.pos.mobileView)
                flashedProductId: body.pos.flashedProductId
                timeZone: body.pos.shopTimeZone
                quickSaleAvailable: body.pos.quickSaleAllowed
                refreshTarget: body.pos
                onAddProduct: productId => body.pos.addProductWithPending(productId)
                onQuickSale: body.pos.openQuickSale()
                onAddFirstProduct: body.pos.addFirstProduct()
            }
        }
    }

    // ---- "grid", "shop", "counter": the cart column at the end
    CartResizeHandle {
        id: handle
        visible: body.arrangement === "resizable"
        width: visible ? 8 : 0
        x: body.placed(productArea.width, width)
        height: body.height
        cartWidth: body.resizableCartWidth
        minimumWidth: body.cartBounds.minimum
        maximumWidth: body.cartBounds.maximum
        label: qsTr("pos.checkoutCart")
        onResizeRequested: w => body.pos.resizeCart(w)
        onCommitRequested: w => body.pos.commitCartWidth(w)
    }

    DesktopCartSidebar {
        id: sidebar
        visible: body.arrangement === "sidebar" || body.arrangement === "resizable"
        width: visible ? (body.arrangement === "resizable" ? body.resizableCartWidth : implicitWidth) : 0
        anchors.right: parent.right
        height: body.height
        cart: body.pos.cart
        keyboard: body.pos.keyboard
        layoutId: body.pos.layout
        givenWidth: body.arrangement === "resizable" ? body.resizableCartWidth : 0
        canFixStock: body.pos.canAdjustStock
        hints: body.pos.shortcutHints(body.layoutSpec.shortcutsBar)
        onPay: body.pos.openPayment()
        onQuickCash: body.pos.openQuickCash()
        onFixStock: productId => body.pos.openStockFix(productId)
        onEditLooseLine: lineId => body.pos.editLooseLine(lineId)
    }

    // ---- "cart": the cart-first card
    PosCartFirstCard {
        id: cartCard
        visible: body.arrangement === "cartFirst"
        x: body.placed(16, width)
        y: 16
        width: body.cartCardWidth
        height: Math.max(0, body.height - 32)
        cart: body.pos.cart
        keyboard: body.pos.keyboard
        canFixStock: body.pos.canAdjustStock
        onPay: body.pos.openPayment()
        onQuickCash: body.pos.openQuickCash()
        onFixStock: productId => body.pos.openStockFix(productId)
        onEditLooseLine: lineId => body.pos.editLooseLine(lineId)
    }

    // ---- "big": the bottom bar
    PosBigButtonsDock {
        id: bigBar
        visible: body.arrangement === "bottomBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        targetHeight: visible ? body.bigDockTarget : 0
        multiCart: body.multiCart
        cart: body.pos.cart
        keyboard: body.pos.keyboard
        canFixStock: body.pos.canAdjustStock
        onPay: body.pos.openPayment()
        onQuickCash: body.pos.openQuickCash()
        onFixStock: productId => body.pos.openStockFix(productId)
        onEditLooseLine: lineId => body.pos.editLooseLine(lineId)
    }

    // ---- narrow: held carts, the floating cart button and the cart sheet
    HeldCartsRail {
        visible: !body.desktop && chipCount > 0
        cart: body.pos.cart
    }

    PosFloatingCartButton {
        id: floatingButton
        visible: !body.desktop && !body.counterEmpty
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        anchors.bottomMargin: 24
        cart: body.pos.cart
        onOpenCart: body.pos.showCartBottomSheet()
    }

    PosCartSheet {
        id: sheet
        cart: body.pos.cart
        keyboard: body.pos.keyboard
        canFixStock: body.pos.canAdjustStock
        onPay: body.pos.openPayment()
        onQuickCash: body.pos.openQuickCash()
        onFixStock: productId => body.pos.openStockFix(productId)
        onEditLooseLine: lineId => body.pos.editLooseLine(lineId)
    }
    Connections {
        target: body.pos
        function onCartSheetRequested() { sheet.open() }
        function onLinkSheetRequested() { linkSheet.open() }
        function onLinkSheetCloseRequested() { linkSheet.close() }
    }

    // ---- above every arrangement
    // While a scanned code is looked up on the server; taps go through.
    BarcodeLookupOverlay {
        visible: body.pos.lookupBarcode !== ""
        code: body.pos.lookupBarcode
    }

    // An unknown scanned code: link it to a product or create one with it.
    SmartLinkSheet {
        id: linkSheet
        barcode: body.pos.linkBarcode
        onLinked: productId => body.pos.handleLinkedProduct(productId)
        onCreateNew: code => body.pos.createProductFromBarcode(code)
        onClosed: if (body.pos.linkSheetOpen) body.pos.linkSheetOpen = false
    }

    // Narrow: the camera over the whole window while the scanner is open, as the continuous
    // scan page.
    ScannerPortal {
        open: body.pos.scannerOpen && !body.desktop
        paused: body.pos.scanPaused
        overlay: Component { PosScanPage { controller: body.pos } }
        onDetected: code => body.pos.scanDetected(code)
        onCloseRequested: body.pos.closeScanner()
    }

    // Topmost while a wedge burst is being typed.
    ScanningOverlay {
        visible: body.pos.wedge.wedgeScanning
    }
}
