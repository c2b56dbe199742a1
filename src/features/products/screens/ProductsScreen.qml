import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/products": the catalogue with its key figures, search, table (from 1024) or cards, paging
// and the empty and error states. Its ProductsScreenController owns the list state and runs
// every action.
Rectangle {
    id: screen
    objectName: "productsScreen"

    // The route's "status" (read once).
    property string status: "all"
    readonly property alias controller: products
    readonly property var provider: products.provider
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= products.wideFrom
    readonly property var items: provider ? provider.items : []
    readonly property int storeGeneration: AppStateProvider.storeGeneration

    color: AppTheme.background

    ProductsScreenController {
        id: products
        status: screen.status
        view: screen
        onListChanged: cursor.resetActiveRow()
    }
    RefreshRunner {
        id: refresher
        target: products
    }
    RowCursor {
        id: cursor
        rowCount: screen.items.length
        onOpenRow: index => products.openRow(index)
    }
    PageActionBinding {
        actions: Object.assign({ newItem: () => products.openNew() }, cursor.rowActions)
    }

    Component.onCompleted: {
        products.start()
        // The store generation is checked after the first frame, and after each change.
        Qt.callLater(() => products.storeGenerationSeen(screen.storeGeneration))
    }
    onStoreGenerationChanged: Qt.callLater(() => products.storeGenerationSeen(screen.storeGeneration))

    AppRefreshIndicator {
        anchors.fill: parent
        target: screen.wide ? null : products
        flickable: page

        Flickable {
            id: page
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: Math.max(height + 1, body.implicitHeight + 2 * body.pad)
            boundsBehavior: screen.wide ? Flickable.StopAtBounds : Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                readonly property real pad: screen.windowWidth >= 768 ? 24 : 16
                y: pad
                width: Math.min(1280, page.width - 2 * pad)
                x: (page.width - width) / 2
                spacing: 24

                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("product.title")
                    subtitle: qsTr("product.manage_subtitle")
                    refresh: () => refresher.run()
                    actions: Button {
                        id: addButton
                        objectName: "addProduct"
                        height: 48
                        width: screen.windowWidth < 640 ? Math.max(0, body.width) : implicitWidth
                        leftPadding: 18
                        rightPadding: 20
                        background: Rectangle { radius: 14; color: addButton.down ? "#1D4ED8" : AppTheme.primary }
                        contentItem: Row {
                            spacing: 8
                            AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE13D; size: 18; color: "#FFFFFF" }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: qsTr("product.addNew")
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                font.bold: true
                                color: "#FFFFFF"
                            }
                        }
                        onClicked: products.openNew()
                    }
                }

                // ---- key figures: two equal cards. A StatCard's implicit width follows the
                // width it is given, so equal preferred widths (not its content) share the row;
                // else the layout keeps feeding the widths back and leaves the cards overlapping.
                // The same height too: the currency sign's font makes one figure line taller.
                GridLayout {
                    id: figures
                    objectName: "productFigures"
                    readonly property bool roomy: screen.windowWidth >= 768
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: roomy ? 24 : 12
                    StatCard {
                        objectName: "stockValueCard"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        iconCode: 0xE052 // banknote
                        tone: "emerald"
                        tintValue: true
                        label: figures.roomy ? qsTr("product.total_stock_value").toUpperCase() : qsTr("product.total_stock_value")
                        value: screen.provider ? ProductRowRules.total(screen.provider.totalStockValue) : ""
                    }
                    StatCard {
                        objectName: "productCountCard"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        iconCode: 0xE129 // package
                        tone: "blue"
                        tintValue: true
                        label: figures.roomy ? qsTr("product.total_products").toUpperCase() : qsTr("product.total_products")
                        value: screen.provider ? ProductRowRules.count(screen.provider.totalCount) : ""
                    }
                }

                // ---- the list card
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: listColumn.implicitHeight + 2 * listColumn.pad
                    radius: 16
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"

                    ColumnLayout {
                        id: listColumn
                        readonly property real pad: screen.wide ? 0 : 16
                        x: pad
                        y: pad
                        width: parent.width - 2 * pad
                        spacing: 16

                        SearchField {
                            Layout.fillWidth: true
                            Layout.margins: screen.wide ? 16 : 0
                            Layout.bottomMargin: 0
                            boxHeight: 52
                            debounce: 300
                            hint: qsTr("common.search")
                            initialValue: screen.provider ? screen.provider.search : ""
                            onChanged: text => { if (screen.provider) screen.provider.search = text }
                        }

                        Column {
                            objectName: "productsLoading"
                            visible: screen.provider !== null && screen.provider.isLoading
                            Layout.fillWidth: true
                            topPadding: 96
                            bottomPadding: 96
                            spacing: 16
                            PageLoader { width: parent.width; fill: true }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("product.loading")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                        }

                        QueryErrorState {
                            objectName: "productsError"
                            visible: screen.provider !== null && !screen.provider.isLoading
                                     && screen.provider.error.length > 0 && screen.items.length === 0
                            Layout.fillWidth: true
                            variant: "page"
                            message: screen.provider ? screen.provider.error : ""
                            onRetry: refresher.run()
                        }

                        ResponsiveTableOrCards {
                            id: list
                            objectName: "productsList"
                            visible: screen.provider !== null && !screen.provider.isLoading && screen.items.length > 0
                            Layout.fillWidth: true
                            records: screen.items
                            breakpoint: products.wideFrom
                            activeIndex: cursor.activeRow
                            columns: [
                                { label: qsTr("product.name"), flex: 3 },
                                { label: qsTr("product.sku"), flex: 2 },
                                { label: qsTr("product.costPrice"), flex: 2, alignEnd: true },
                                { label: qsTr("product.sellingPrice"), flex: 2, alignEnd: true },
                                { label: qsTr("product.stock"), flex: 2, alignEnd: true },
                                { label: qsTr("common.actions"), flex: 3, alignEnd: true }
                            ]
                            cellDelegate: ProductRowCell {
                                onEdit: products.openEdit(record.id)
                                onDuplicate: products.duplicate(record.id)
                                onRemove: products.confirmDelete(record.id, record.name)
                            }
                            cardDelegate: ProductCard {
                                property var record: ({})
                                property int recordIndex: -1
                                product: record
                                onEdit: products.openEdit(record.id)
                                onDuplicate: products.duplicate(record.id)
                                onRemove: products.confirmDelete(record.id, record.name)
                            }
                        }

                        PaginationBar {
                            visible: list.visible && screen.provider.totalPages > 1
                            Layout.fillWidth: true
                            Layout.margins: screen.wide ? 16 : 0
                            page: screen.provider ? screen.provider.page : 1
                            totalPages: screen.provider ? screen.provider.totalPages : 1
                            disabled: screen.provider ? screen.provider.isLoading : true
                            onPageRequested: page => { screen.provider.page = page }
                        }

                        Column {
                            objectName: "productsEmpty"
                            readonly property bool filtered: screen.provider ? screen.provider.status !== "all" : false
                            visible: screen.provider !== null && !screen.provider.isLoading
                                     && screen.items.length === 0 && screen.provider.error.length === 0
                            Layout.fillWidth: true
                            topPadding: 48
                            bottomPadding: 48
                            spacing: 10
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                codePoint: 0xE129
                                size: 40
                                color: "#CBD5E1"
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("common.noData")
                                textFormat: Text.PlainText
                                font.pixelSize: 16
                                font.bold: true
                                color: "#0F172A"
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: parent.filtered ? qsTr("product.no_results_filter") : qsTr("product.noDataDesc")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                            Button {
                                objectName: "clearFilters"
                                visible: parent.filtered
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr("product.clear_filters")
                                onClicked: screen.provider.clearStatusFilter()
                            }
                        }
                    }
                }
            }
        }
    }

    // A wedge scan on the list opens the new-product form for that barcode (the search field,
    // when focused, takes the keys instead).
    WedgeScanner {
        id: wedge
        objectName: "productsWedge"
        active: true
        onScanned: code => products.onWedgeScan(code)
    }
    // Topmost while a wedge burst is being typed.
    ScanningOverlay {
        visible: wedge.wedgeScanning
    }
}
