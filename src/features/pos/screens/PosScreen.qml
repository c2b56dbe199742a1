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
        onFocusSearchRequested: search.forceActiveFocus()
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

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                TextField {
                    id: search
                    objectName: "posSearch"
                    Layout.fillWidth: true
                    placeholderText: qsTr("pos.searchProducts")
                    text: pos.searchText
                    onTextEdited: pos.searchText = text
                    onAccepted: {
                        const list = pos.products ? pos.products.products : []
                        if (list.length > 0)
                            pos.addProductWithPending(list[0].id)
                    }
                }
                Repeater {
                    model: pos.quickActions
                    delegate: Button {
                        id: action
                        required property var modelData
                        objectName: "quickAction_" + modelData.id
                        focusPolicy: Qt.NoFocus
                        Accessible.name: qsTr(modelData.labelKey)
                        contentItem: RowLayout {
                            spacing: 6
                            AppIcon { codePoint: action.modelData.icon; size: 16; color: action.modelData.color }
                            Label {
                                visible: screen.width >= 560
                                text: qsTr(action.modelData.labelKey)
                                color: action.modelData.color
                                font.weight: Font.DemiBold
                            }
                        }
                        onClicked: pos.runQuickAction(modelData.id)
                    }
                }
            }

            Label {
                objectName: "posCatalogueError"
                visible: pos.products !== null && pos.products.error !== "" && pos.products.productCount === 0
                text: pos.products ? pos.products.error : ""
                textFormat: Text.PlainText
                color: "#B91C1C"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            // Offers the end-of-day summary once the closing time has passed; draws nothing.
            DaySummaryWatcher {
                objectName: "daySummaryWatcher"
                Layout.preferredWidth: 0
                Layout.preferredHeight: 0
            }

            GridView {
                id: grid
                objectName: "posProductGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                readonly property int columns: Math.max(2, Math.floor(width / 170))
                cellWidth: width / columns
                cellHeight: 96
                model: pos.products ? pos.products.products : []
                delegate: KeyboardResultFrame {
                    id: cell
                    required property var modelData
                    keyboard: pos.keyboard
                    productId: modelData.id
                    radius: 12
                    width: grid.cellWidth
                    height: grid.cellHeight

                    Rectangle {
                        objectName: "product_" + cell.modelData.id
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 12
                        color: pos.flashedProductId === cell.modelData.id ? "#DBEAFE" : "#FFFFFF"
                        border.color: "#E2E8F0"

                        ColumnLayout {
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 2
                            Label {
                                text: cell.modelData.name
                                textFormat: Text.PlainText
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                Layout.fillWidth: true
                            }
                            Item { Layout.fillHeight: true }
                            RowLayout {
                                Layout.fillWidth: true
                                Label {
                                    text: pos.money(cell.modelData.sellingPrice)
                                    color: "#2563EB"
                                    font.weight: Font.Bold
                                    Layout.fillWidth: true
                                }
                                Label {
                                    text: pos.quantity(cell.modelData.stock) + " " + pos.unitName(cell.modelData.unit)
                                    color: cell.modelData.stock <= 0 ? "#DC2626" : (cell.modelData.stock <= 10 ? "#D97706" : "#64748B")
                                    font.pixelSize: 12
                                }
                            }
                        }
                        TapHandler { onTapped: pos.addProductWithPending(cell.modelData.id) }
                    }
                }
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
