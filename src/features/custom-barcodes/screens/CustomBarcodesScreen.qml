import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/custom-barcodes": the store's own barcodes with their products, searched and paged on the
// server, in a table from 768 or cards below, each with its sticker print.
Rectangle {
    id: screen
    objectName: "customBarcodesScreen"

    readonly property alias state: barcodes
    readonly property var provider: barcodes.provider
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= barcodes.wideFrom
    readonly property int storeGeneration: AppStateProvider.storeGeneration

    color: AppTheme.background

    // The sticker dialog for one row; it builds its own preview. Nothing waits for it.
    function openSticker(row) {
        const d = stickerDialog.createObject(screen, {
            barcode: row.barcode,
            productName: row.productName,
            priceText: ProductRowRules.money(row.sellingPrice)
        })
        d.open()
    }

    CustomBarcodesScreenState {
        id: barcodes
        view: screen
        onSearchReset: searchBox.showText(screen.provider.search)
    }
    RefreshRunner {
        id: refresher
        target: barcodes
    }
    Component {
        id: stickerDialog
        PrintStickerDialog {
            onClosed: destroy()
        }
    }

    Component.onCompleted: Qt.callLater(() => barcodes.storeGenerationSeen(screen.storeGeneration))
    onStoreGenerationChanged: Qt.callLater(() => barcodes.storeGenerationSeen(screen.storeGeneration))
    Component.onDestruction: barcodes.dispose()

    AppRefreshIndicator {
        anchors.fill: parent
        target: screen.wide ? null : barcodes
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
                    title: qsTr("barcode.pageTitle")
                    subtitle: qsTr("barcode.pageDesc")
                    refresh: () => refresher.run()
                }

                Rectangle {
                    id: panel
                    readonly property bool table: screen.windowWidth >= barcodes.tableFrom
                    Layout.fillWidth: true
                    implicitHeight: listColumn.implicitHeight + 2 * listColumn.pad
                    radius: 16
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    clip: true

                    ColumnLayout {
                        id: listColumn
                        readonly property real pad: panel.table ? 0 : 16
                        x: pad
                        y: pad
                        width: parent.width - 2 * pad
                        spacing: 16

                        SearchField {
                            id: searchBox
                            objectName: "customBarcodesSearch"
                            Layout.fillWidth: true
                            Layout.margins: panel.table ? 16 : 0
                            Layout.bottomMargin: 0
                            boxHeight: 52
                            debounce: 300
                            hint: qsTr("common.search")
                            initialValue: screen.provider.search
                            onChanged: text => screen.provider.setSearch(text)
                        }

                        // ---- body, the first that applies
                        Column {
                            objectName: "customBarcodesLoading"
                            visible: barcodes.body === "loading"
                            Layout.fillWidth: true
                            topPadding: 72
                            bottomPadding: 72
                            spacing: 16
                            PageLoader { width: parent.width }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("product.loading")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                        }
                        QueryErrorState {
                            objectName: "customBarcodesError"
                            visible: barcodes.body === "error"
                            Layout.fillWidth: true
                            Layout.margins: panel.table ? 16 : 0
                            variant: "page"
                            message: screen.provider.error
                            onRetry: screen.provider.reload()
                        }
                        ResponsiveTableOrCards {
                            id: list
                            objectName: "customBarcodesList"
                            visible: barcodes.body === "rows"
                            Layout.fillWidth: true
                            records: visible ? screen.provider.rows : []
                            breakpoint: barcodes.tableFrom
                            columns: [
                                { label: qsTr("product.name"), flex: 3 },
                                { label: qsTr("product.barcode"), flex: 2 },
                                { label: qsTr("barcode.label"), flex: 2 },
                                { label: qsTr("product.sellingPrice"), flex: 2, alignEnd: true },
                                { label: qsTr("common.actions"), flex: 2, alignEnd: true }
                            ]
                            cellDelegate: CustomBarcodeCell {
                                onPrintRequested: screen.openSticker(record)
                            }
                            cardDelegate: CustomBarcodeCard {
                                property var record: ({})
                                property int recordIndex: -1
                                row: record
                                onPrintRequested: screen.openSticker(record)
                            }
                        }
                        PaginationBar {
                            objectName: "customBarcodesPaging"
                            visible: barcodes.body === "rows" && screen.provider.totalPages > 1
                            Layout.fillWidth: true
                            Layout.margins: panel.table ? 16 : 0
                            page: screen.provider.page
                            totalPages: screen.provider.totalPages
                            disabled: screen.provider.isLoading
                            onPageRequested: page => { screen.provider.page = page }
                        }
                        Column {
                            objectName: "customBarcodesEmpty"
                            visible: barcodes.body === "empty"
                            Layout.fillWidth: true
                            topPadding: 48
                            bottomPadding: 48
                            spacing: 10
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                codePoint: 0xE533 // barcode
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
                                text: qsTr("barcode.noDataDesc")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                        }
                    }
                }
            }
        }
    }
}
