import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/pos", the counter. Its PosScreenController owns the catalogue, the carts and the keyboard
// state and performs every action; this view lays the products out on the left (on top when
// narrow) and the cart column on the right (below), with the tabs of the open carts.
Rectangle {
    id: screen
    objectName: "posScreen"

    // A barcode to put in the cart once the screen is shown (from the product editor).
    property var addBarcode: null
    readonly property alias controller: pos
    readonly property bool desktop: width >= AppTheme.posDesktopFrom
    readonly property var layoutSpec: PosLayouts.spec(pos.layout)
    // The cart the user can widen by dragging ("counter").
    readonly property bool resizableCart: layoutSpec.cartMaxPercent > 0
    readonly property var cartBounds: PosLayouts.resizableCartBounds(pos.layout, width)
    readonly property double cartColumnWidth: resizableCart
        ? PosLayouts.resizableCartWidth(pos.layout, width, pos.cartWidth)
        : (layoutSpec.cartWidth > 0 ? layoutSpec.cartWidth
                                    : Math.max(420, PosLayouts.paneWidths(pos.layout, width).cart))

    color: "#F8FAFC"

    PosScreenController {
        id: pos
        addBarcode: screen.addBarcode ? String(screen.addBarcode) : ""
        view: screen
        searchField: searchBar.field
        onFocusSearchRequested: searchBar.field.forceActiveFocus()
    }

    PageActionBinding {
        actions: ({ search: () => pos.focusSearch() })
    }
    BackInterceptor {
        handler: () => pos.handleBack()
    }

    // "addBarcode" waits for the first frame.
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            pos.firstFrameShown()
        }
    }

    GridLayout {
        anchors.fill: parent
        columns: screen.desktop ? 3 : 1
        rowSpacing: 0
        columnSpacing: 0

        // ---- products
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: screen.desktop ? -1 : screen.height * 0.5
            Layout.margins: 12
            spacing: 10

            PosSearchBar {
                id: searchBar
                Layout.fillWidth: true
                desktop: !productGrid.narrow
                scannerOpen: pos.scannerOpen
                quickActions: pos.quickActions
                searchText: pos.searchText
                mobileView: pos.mobileView
                products: pos.products
                cart: pos.cart
                keyboard: pos.keyboard
                refreshTarget: pos
                onSearchEdited: text => pos.searchText = text
                onSearchAccepted: {
                    // A scan typed into the field ends with Enter: the scanner adds it.
                    if (pos.wedge.buffer.length >= 3)
                        return
                    const list = pos.products ? pos.products.products : []
                    if (list.length > 0)
                        pos.addProductWithPending(list[0].id)
                }
                onRunQuickAction: id => pos.runQuickAction(id)
                onToggleScanner: pos.toggleScanner()
                onToggleMobileView: pos.toggleMobileView()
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
                Layout.leftMargin: -12
                Layout.rightMargin: -12
                products: pos.products
                cart: pos.cart
                keyboard: pos.keyboard
                layoutId: pos.layout
                narrow: screen.width < AppTheme.posDesktopFrom
                phoneViewOverride: PosLayouts.phoneViewOverride(pos.layout, narrow, pos.mobileView)
                flashedProductId: pos.flashedProductId
                timeZone: pos.shopTimeZone
                quickSaleAvailable: pos.quickSaleAllowed
                refreshTarget: pos
                onAddProduct: productId => pos.addProductWithPending(productId)
                onQuickSale: pos.openQuickSale()
                onAddFirstProduct: pos.addFirstProduct()
            }
        }

        // ---- the desktop cart column, widened by its handle where the layout allows it
        CartResizeHandle {
            visible: screen.desktop && screen.resizableCart
            Layout.fillHeight: true
            Layout.preferredWidth: 8
            cartWidth: screen.cartColumnWidth
            minimumWidth: screen.cartBounds.minimum
            maximumWidth: screen.cartBounds.maximum
            label: qsTr("pos.checkoutCart")
            onResizeRequested: w => pos.resizeCart(w)
            onCommitRequested: w => pos.commitCartWidth(w)
        }

        DesktopCartSidebar {
            visible: screen.desktop
            Layout.fillHeight: true
            Layout.preferredWidth: screen.cartColumnWidth
            cart: pos.cart
            keyboard: pos.keyboard
            layoutId: pos.layout
            givenWidth: screen.cartColumnWidth
            canFixStock: pos.canAdjustStock
            hints: pos.shortcutHints(screen.layoutSpec.shortcutsBar)
            onPay: pos.openPayment()
            onQuickCash: pos.openQuickCash()
            onFixStock: productId => pos.openStockFix(productId)
            onEditLooseLine: lineId => pos.editLooseLine(lineId)
        }

        // ---- the cart below the products on narrow windows
        ColumnLayout {
            visible: !screen.desktop
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: screen.height * 0.45
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            spacing: 0

            CartTabs {
                Layout.fillWidth: true
                cart: pos.cart
                variant: "sheet"
            }
            CartPanel {
                objectName: "posNarrowCartPanel"
                Layout.fillWidth: true
                Layout.fillHeight: true
                cart: pos.cart
                keyboard: pos.keyboard
                density: "compact"
                canFixStock: pos.canAdjustStock
                onPay: pos.openPayment()
                onQuickCash: pos.openQuickCash()
                onFixStock: productId => pos.openStockFix(productId)
                onEditLooseLine: lineId => pos.editLooseLine(lineId)
            }
        }
    }

    // Held carts on narrow windows, one tap away.
    HeldCartsRail {
        visible: !screen.desktop && chipCount > 0
        cart: pos.cart
    }

    // While a scanned code is looked up on the server; taps go through.
    BarcodeLookupOverlay {
        visible: pos.lookupBarcode !== ""
        code: pos.lookupBarcode
    }

    // An unknown scanned code: link it to a product or create one with it.
    SmartLinkSheet {
        id: linkSheet
        barcode: pos.linkBarcode
        onLinked: productId => pos.handleLinkedProduct(productId)
        onCreateNew: code => pos.createProductFromBarcode(code)
        onClosed: if (pos.linkSheetOpen) pos.linkSheetOpen = false
    }
    Connections {
        target: pos
        function onLinkSheetRequested() { linkSheet.open() }
        function onLinkSheetCloseRequested() { linkSheet.close() }
    }

    // The camera over the whole window while the scanner is open: the continuous scan page.
    ScannerPortal {
        open: pos.scannerOpen
        paused: pos.scanPaused
        overlay: Component { PosScanPage { controller: pos } }
        onDetected: code => pos.scanDetected(code)
        onCloseRequested: pos.closeScanner()
    }

    // Topmost while a wedge burst is being typed.
    ScanningOverlay {
        visible: pos.wedge.wedgeScanning
    }
}
