import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/reports/product-sales": the products sold in a range with units, revenue and profit, the
// totals of all of them, fifteen rows a page (paged here, one request for the whole table),
// and the way back to the reports page on its period. Pull-to-refresh at every width.
Rectangle {
    id: screen
    objectName: "productSalesScreen"

    // The route's range (null when absent) and the reports page's period state ("" when absent).
    property var from: null
    property var to: null
    property string period
    property string customFrom
    property string customTo

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool medium: windowWidth >= 640
    readonly property alias pageState: table

    color: "#F8FAFC"

    ProductSalesState {
        id: table
        from: screen.from
        to: screen.to
        period: screen.period
        customFrom: screen.customFrom
        customTo: screen.customTo
    }
    Component.onDestruction: table.dispose()

    // Units 90 centred, revenue and profit 120 at the end; the product takes the rest.
    component TableRow: Item {
        id: tableRow
        property string product
        property string units
        property string revenue
        property string profit
        property bool profitNegative: false
        property bool header: false
        property bool total: false
        property bool tile: false
        height: header ? 40 : 52

        readonly property color ink: header ? "#94A3B8" : "#0F172A"
        readonly property int weight: header ? Font.Black : total ? Font.Black : Font.DemiBold

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 0
            Rectangle {
                visible: tableRow.tile
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                Layout.rightMargin: 12
                radius: 10
                color: "#EFF6FF"
                AppIcon {
                    anchors.centerIn: parent
                    codePoint: 0xE129 // package
                    size: 16
                    color: "#2563EB"
                }
            }
            Label {
                objectName: "productCell"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft // a Latin name starts at the start edge in right-to-left layouts too
                text: tableRow.product
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: tableRow.header ? 10 : 14
                font.weight: tableRow.header || tableRow.total ? Font.Black : Font.Bold
                font.letterSpacing: tableRow.header ? 0.8 : 0
                color: tableRow.ink
            }
            Label {
                objectName: "unitsCell"
                Layout.preferredWidth: 90
                horizontalAlignment: Text.AlignHCenter
                text: tableRow.units
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: tableRow.header ? AppTheme.bodyFont : AppTheme.displayFont
                font.pixelSize: tableRow.header ? 10 : 14
                font.weight: tableRow.weight
                font.letterSpacing: tableRow.header ? 0.8 : 0
                color: tableRow.ink
            }
            Label {
                objectName: "revenueCell"
                Layout.preferredWidth: 120
                horizontalAlignment: Text.AlignRight
                text: tableRow.revenue
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: tableRow.header ? AppTheme.bodyFont : AppTheme.displayFont
                font.pixelSize: tableRow.header ? 10 : 14
                font.weight: tableRow.weight
                font.letterSpacing: tableRow.header ? 0.8 : 0
                color: tableRow.ink
            }
            Label {
                objectName: "profitCell"
                Layout.preferredWidth: 120
                horizontalAlignment: Text.AlignRight
                text: tableRow.profit
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: tableRow.header ? AppTheme.bodyFont : AppTheme.displayFont
                font.pixelSize: tableRow.header ? 10 : 14
                font.weight: tableRow.weight
                font.letterSpacing: tableRow.header ? 0.8 : 0
                // Blue from 0 up, rose below.
                color: tableRow.header ? "#94A3B8" : tableRow.profitNegative ? "#E11D48" : "#2563EB"
            }
        }
    }

    component PagerButton: AbstractButton {
        id: pagerButton
        property bool allowed: true
        height: 36
        leftPadding: 14
        rightPadding: 14
        opacity: allowed ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: text
        background: Rectangle {
            radius: 10
            color: pagerButton.pressed && pagerButton.allowed ? "#E2E8F0" : "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: Label {
            text: pagerButton.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: "#334155"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    AppRefreshIndicator {
        id: refresher
        anchors.fill: parent
        target: table
        flickable: flick

        Flickable {
            id: flick
            objectName: "productSalesFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: column.implicitHeight + 2 * column.y
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: column
                width: Math.min(1280, flick.width - 2 * (screen.medium ? 24 : 16))
                x: (flick.width - width) / 2
                y: screen.medium ? 24 : 16
                spacing: 0

                AbstractButton {
                    id: back
                    objectName: "productSalesBack"
                    Layout.alignment: Qt.AlignLeft
                    height: 32
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("common.back")
                    onClicked: table.goBack()
                    background: null
                    contentItem: Row {
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: 0xE048 // arrow-left
                            size: 16
                            color: back.pressed ? "#1D4ED8" : "#2563EB"
                            transform: Scale { xScale: back.mirrored ? -1 : 1; origin.x: 8 }
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("common.back")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            color: back.pressed ? "#1D4ED8" : "#2563EB"
                        }
                    }
                }

                PageHeader {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    title: qsTr("reports.productSales")
                    subtitle: qsTr("reports.productSalesDesc")
                    refresh: () => refresher.run()
                }

                Rectangle {
                    id: card
                    objectName: "productSalesCard"
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    implicitHeight: cardBody.implicitHeight + 2 * cardBody.y
                    radius: 24
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    clip: true

                    ColumnLayout {
                        id: cardBody
                        x: 8
                        y: 8
                        width: card.width - 16
                        spacing: 0

                        ColumnLayout {
                            objectName: "productSalesLoading"
                            visible: table.mode === "loading"
                            Layout.fillWidth: true
                            Layout.topMargin: 40
                            Layout.bottomMargin: 40
                            spacing: 8
                            PageLoader {
                                Layout.fillWidth: true
                                fill: true
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTr("common.loading").toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 1.5
                                color: "#94A3B8"
                            }
                        }

                        QueryErrorState {
                            objectName: "productSalesError"
                            visible: table.mode === "error"
                            Layout.fillWidth: true
                            Layout.margins: 16
                            variant: "page"
                            message: table.error ? table.error : ""
                            onRetry: table.reload()
                        }

                        Column {
                            objectName: "productSalesEmpty"
                            visible: table.mode === "empty"
                            Layout.fillWidth: true
                            Layout.topMargin: 48
                            Layout.bottomMargin: 48
                            spacing: 12
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                codePoint: 0xE129 // package
                                size: 40
                                color: "#CBD5E1"
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: qsTr("common.noData").toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 1.5
                                color: "#94A3B8"
                            }
                        }

                        // The table: as wide as the card, but never under 560 (it then scrolls sideways).
                        Flickable {
                            id: tableScroll
                            objectName: "productSalesTableScroll"
                            visible: table.mode === "table"
                            Layout.fillWidth: true
                            Layout.preferredHeight: tableColumn.implicitHeight
                            contentWidth: tableColumn.width
                            contentHeight: tableColumn.implicitHeight
                            interactive: contentWidth > width
                            flickableDirection: Flickable.HorizontalFlick
                            boundsBehavior: Flickable.StopAtBounds
                            clip: true

                            Column {
                                id: tableColumn
                                objectName: "productSalesTable"
                                width: Math.max(560, tableScroll.width)

                                TableRow {
                                    objectName: "productSalesHeader"
                                    width: parent.width
                                    header: true
                                    product: qsTr("product.title").toUpperCase()
                                    units: qsTr("reports.units").toUpperCase()
                                    revenue: qsTr("reports.totalRevenue").toUpperCase()
                                    profit: qsTr("reports.totalProfit").toUpperCase()
                                }
                                Repeater {
                                    model: table.pageRows
                                    delegate: Column {
                                        required property var modelData
                                        required property int index
                                        width: tableColumn.width
                                        Rectangle { width: parent.width; height: 1; color: "#F1F5F9" }
                                        TableRow {
                                            objectName: "productSalesRow" + index
                                            width: parent.width
                                            tile: true
                                            product: modelData.name
                                            units: modelData.units
                                            revenue: modelData.revenue
                                            profit: modelData.profit
                                            profitNegative: modelData.profitNegative
                                        }
                                    }
                                }
                                Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
                                TableRow {
                                    objectName: "productSalesTotals"
                                    width: parent.width
                                    total: true
                                    product: qsTr("common.total").toUpperCase()
                                    units: table.totals.units || ""
                                    revenue: table.totals.revenue || ""
                                    profit: table.totals.profit || ""
                                    profitNegative: table.totals.profitNegative || false
                                }
                            }
                        }

                        Item {
                            objectName: "productSalesPager"
                            visible: table.mode === "table" && table.totalPages > 1
                            Layout.fillWidth: true
                            Layout.preferredHeight: 56
                            Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
                            Label {
                                objectName: "productSalesPagerText"
                                anchors.left: parent.left
                                anchors.leftMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: table.pagerText
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: "#64748B"
                            }
                            Row {
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                PagerButton {
                                    objectName: "productSalesPrevious"
                                    text: qsTr("common.previous")
                                    allowed: table.canPrevious
                                    onClicked: table.previousPage()
                                }
                                PagerButton {
                                    objectName: "productSalesNext"
                                    text: qsTr("common.next")
                                    allowed: table.canNext
                                    onClicked: table.nextPage()
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
