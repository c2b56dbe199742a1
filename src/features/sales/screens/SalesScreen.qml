import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/sales": the store's recorded sales, twenty to a page, as a grid of sale cards with the
// search, the date and status filters (inline from 768, in a sheet below), the period keys and
// a row cursor, and the sales still waiting in the outbox above the grid. Its data is its own
// SalesProvider (created by SalesScreenState with the route's date).
Rectangle {
    id: screen
    objectName: "salesScreen"

    // The route's "date" query value (null when absent).
    property var date: null
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool extraWide: windowWidth >= 1280
    readonly property bool wide: windowWidth >= 1024
    readonly property bool medium: windowWidth >= 768
    readonly property alias pageState: book
    readonly property SalesProvider provider: book.provider

    color: "#F8FAFC"

    SalesScreenState {
        id: book
        view: screen
        routeDate: screen.date
        storeGeneration: AppStateProvider ? AppStateProvider.storeGeneration : 0
    }
    Component.onDestruction: book.dispose()

    Loader {
        id: pageLoader
        anchors.fill: parent
        active: book.provider !== null
        sourceComponent: page
    }

    Component {
        id: page

        Item {
            id: body
            readonly property SalesProvider provider: book.provider
            readonly property int rowCount: provider.sales.length
            readonly property bool hasError: provider.error !== undefined && provider.error !== null
            // Exactly one of the first load, the error, the grid or the empty state.
            readonly property string mode: provider.loading && !provider.loaded ? "first"
                                         : rowCount > 0 ? "grid" : hasError ? "error" : "empty"
            // The search box follows the provider's search when something else changed it.
            property string seenSearch
            property bool searchFromBox: false
            Component.onCompleted: seenSearch = provider.search

            function followSearch() {
                const now = provider.search
                if (now === seenSearch)
                    return
                seenSearch = now
                if (!searchFromBox)
                    search.showText(now)
            }

            RowCursor {
                id: cursor
                rowCount: body.rowCount
                onOpenRow: index => book.openRow(index)
            }
            Connections {
                target: body.provider
                function onChanged() {
                    cursor.resetActiveRow()
                    body.followSearch()
                }
            }
            PageActionBinding {
                actions: Object.assign({
                    periodPrev: () => book.stepDate(-1),
                    periodNext: () => book.stepDate(1)
                }, cursor.rowActions)
            }

            AppRefreshIndicator {
                anchors.fill: parent
                target: book
                // Pull-to-refresh below 1024; the refresh button from there.
                flickable: screen.wide ? null : flick

                Flickable {
                    id: flick
                    objectName: "salesFlick"
                    anchors.fill: parent
                    clip: true
                    contentWidth: width
                    contentHeight: column.implicitHeight + 2 * column.y
                    boundsBehavior: Flickable.DragOverBounds
                    // Always scrollable, also when short.
                    flickableDirection: Flickable.VerticalFlick

                    ColumnLayout {
                        id: column
                        width: Math.min(1280, flick.width - 2 * (screen.medium ? 24 : 16))
                        x: (flick.width - width) / 2
                        y: screen.medium ? 24 : 16
                        spacing: 0

                        // ---- header and tools: one line at extra wide, else the tools 16 under it
                        GridLayout {
                            objectName: "salesHeaderRow"
                            Layout.fillWidth: true
                            columns: screen.extraWide ? 2 : 1
                            columnSpacing: 16
                            rowSpacing: 16

                            PageHeader {
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignBottom
                                title: qsTr("sales.title")
                                subtitle: qsTr("sales.desc")
                            }
                            RowLayout {
                                id: tools
                                objectName: "salesTools"
                                Layout.fillWidth: !screen.extraWide
                                Layout.alignment: Qt.AlignBottom | Qt.AlignRight
                                spacing: 12

                                SearchField {
                                    id: search
                                    objectName: "salesSearch"
                                    Layout.fillWidth: !screen.extraWide
                                    Layout.preferredWidth: screen.extraWide || screen.medium ? 300 : -1
                                    Layout.maximumWidth: screen.medium ? 300 : Number.POSITIVE_INFINITY
                                    initialValue: body.provider.search
                                    hint: qsTr("sales.searchPlaceholder")
                                    boxHeight: 44
                                    debounce: 300
                                    onChanged: text => {
                                        body.searchFromBox = true
                                        body.provider.setSearch(text)
                                        body.searchFromBox = false
                                    }
                                }
                                SalesFilterContent {
                                    visible: screen.medium
                                    provider: body.provider
                                    stacked: false
                                }
                                SalesFilterButton {
                                    visible: !screen.medium
                                    provider: body.provider
                                }
                                RefreshIconButton {
                                    objectName: "salesRefresh"
                                    visible: screen.wide
                                    size: 44
                                    target: book
                                }
                            }
                        }

                        // ---- what still waits in the outbox, whatever the filters
                        PendingSyncNotice {
                            Layout.fillWidth: true
                            Layout.topMargin: screen.wide ? 32 : 24
                        }
                        PendingRecordList {
                            id: pending
                            objectName: "salesPending"
                            Layout.fillWidth: true
                            Layout.topMargin: count > 0 ? 12 : 0
                            kind: "sale"
                            delegate: SalePendingCard {
                                required property var row
                                info: { Translations ? Translations.locale : ""; return book.pendingCard(row) }
                            }
                        }

                        // ---- the sales
                        ColumnLayout {
                            objectName: "salesFirstLoad"
                            visible: body.mode === "first"
                            Layout.fillWidth: true
                            Layout.topMargin: 80
                            Layout.bottomMargin: 80
                            spacing: 0
                            PageLoader {
                                Layout.fillWidth: true
                                fill: true
                                message: qsTr("sales.loading").toUpperCase()
                            }
                        }

                        QueryErrorState {
                            objectName: "salesError"
                            visible: body.mode === "error"
                            Layout.fillWidth: true
                            Layout.topMargin: 24
                            variant: "page"
                            message: body.provider.error ? body.provider.error : ""
                            onRetry: body.provider.reload()
                        }

                        Item {
                            id: gridBox
                            objectName: "salesGrid"
                            visible: body.mode === "grid"
                            Layout.fillWidth: true
                            Layout.topMargin: 24
                            readonly property int columns: book.gridColumns(screen.windowWidth)
                            readonly property int spacing: book.gridSpacing(screen.windowWidth)
                            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
                            implicitHeight: body.rowCount > 0
                                            ? Math.ceil(body.rowCount / columns) * (208 + spacing) - spacing : 0
                            opacity: body.provider.loading ? 0.6 : 1
                            Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }

                            Repeater {
                                model: body.rowCount
                                delegate: ActiveRowFrame {
                                    required property int index
                                    objectName: "saleCell" + index
                                    x: (index % gridBox.columns) * (gridBox.cellWidth + gridBox.spacing)
                                    y: Math.floor(index / gridBox.columns) * (208 + gridBox.spacing)
                                    width: gridBox.cellWidth
                                    height: 208
                                    radius: 24
                                    active: cursor.activeRow === index
                                    SaleCard {
                                        height: 208
                                        sale: body.provider.sales[index]
                                        onTapped: book.openRow(index)
                                    }
                                }
                            }
                        }

                        Rectangle {
                            objectName: "salesPagerFrame"
                            visible: body.rowCount > 0 && body.provider.totalPages > 1
                            Layout.fillWidth: true
                            Layout.topMargin: 24
                            implicitHeight: pager.implicitHeight + 24
                            radius: 20
                            color: "#FFFFFF"
                            border.width: 1
                            border.color: "#E2E8F0"
                            PaginationBar {
                                id: pager
                                objectName: "salesPager"
                                anchors.centerIn: parent
                                width: parent.width - 24
                                page: body.provider.page
                                totalPages: body.provider.totalPages
                                disabled: body.provider.loading
                                onPageRequested: p => body.provider.setPage(p)
                            }
                        }

                        EmptySales {
                            visible: body.mode === "empty"
                            Layout.fillWidth: true
                            Layout.topMargin: 24
                            onClear: body.provider.clearFilters()
                        }
                    }
                }
            }
        }
    }
}
