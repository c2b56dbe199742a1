import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/pos", the counter. Its PosScreenController owns the catalogue, the carts and the keyboard
// state and performs every action; this view lays the products out on the left (on top when
// narrow) and the cart panel on the right (below).
Rectangle {
    id: screen
    objectName: "posScreen"

    // A barcode to put in the cart once the screen is shown (from the product editor).
    property var addBarcode: null
    readonly property alias controller: pos
    readonly property bool wide: width >= AppTheme.shellNarrowBelow

    color: "#F8FAFC"

    PosScreenController {
        id: pos
        addBarcode: screen.addBarcode ? String(screen.addBarcode) : ""
        view: screen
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
        anchors.margins: 12
        columns: screen.wide ? 2 : 1
        rowSpacing: 12
        columnSpacing: 12

        // ---- products
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: screen.wide ? -1 : screen.height * 0.5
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
                    const list = pos.products ? pos.products.products : []
                    if (list.length > 0)
                        pos.addProductWithPending(list[0].id)
                }
                onRunQuickAction: id => pos.runQuickAction(id)
                onToggleScanner: pos.toggleScanner()
                onToggleMobileView: pos.toggleMobileView()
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

        // ---- the cart
        CartPanel {
            objectName: "posCartPanel"
            Layout.fillHeight: true
            Layout.fillWidth: !screen.wide
            Layout.preferredWidth: screen.wide ? Math.min(420, screen.width * 0.42) : -1
            Layout.preferredHeight: screen.wide ? -1 : screen.height * 0.45
            cart: pos.cart
            keyboard: pos.keyboard
            // The wide rows need the cart layout's wide column; this column is 420 at most.
            density: "compact"
            canFixStock: pos.canAdjustStock
            onPay: pos.openPayment()
            onQuickCash: pos.openQuickCash()
            onFixStock: productId => pos.openStockFix(productId)
            onEditLooseLine: lineId => pos.editLooseLine(lineId)
        }
    }
}
