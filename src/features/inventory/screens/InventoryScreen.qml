import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/inventory", the stock list of the active store. Its InventoryScreenState owns the list
// state, the layout choice and the row cursor, and opens the adjust-stock modal on a row; this
// view lays the page out for the window's width:
//   < 640 title only, compact sort, no toggle, grid; 640 adds the key figures; 768 the
//   description, the full sort, the toggle and the chosen view; 1024 the refresh button and
//   the one-row filter bar.
Rectangle {
    id: screen
    objectName: "inventoryScreen"

    // The route's inputs: the initial search and stock filter (null when absent).
    property var q: null
    property var filter: null
    readonly property alias screenState: inventory
    readonly property InventoryProvider provider: inventory.provider
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool large: windowWidth >= 1024
    readonly property bool medium: windowWidth >= 768
    readonly property bool small: windowWidth >= 640
    readonly property var rows: inventory.rows

    color: AppTheme.background

    InventoryScreenState {
        id: inventory
        q: screen.q
        filter: screen.filter
        view: screen
        width: screen.windowWidth
    }

    PageActionBinding {
        actions: inventory.cursor.rowActions
    }

    AppRefreshIndicator {
        id: pull
        anchors.fill: parent
        flickable: screen.large ? null : page
        target: inventory

        Flickable {
            id: page
            objectName: "inventoryPage"
            anchors.fill: parent
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            // Always scrollable, so the pull gesture works with a short list.
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: content
                objectName: "inventoryContent"
                width: Math.min(page.width - (screen.medium ? 48 : 32), 1280)
                x: (page.width - width) / 2
                y: 24
                spacing: 0

                // ---- header
                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("inventory.title")
                    windowWidth: screen.windowWidth
                    refresh: () => screen.provider.refetch()
                    description: Component {
                        Flow {
                            objectName: "inventoryDescription"
                            spacing: 4
                            readonly property int attention: screen.provider ? screen.provider.lowStockCount
                                                                               + screen.provider.outOfStockCount : 0
                            Text { text: qsTr("inventory.realtimeAcross"); textFormat: Text.PlainText; color: "#64748B"; font.pixelSize: 13 }
                            Text {
                                text: screen.provider ? String(screen.provider.totalCount) : "0"
                                textFormat: Text.PlainText
                                font.bold: true
                                font.pixelSize: 13
                                color: "#0F172A"
                            }
                            Text { text: qsTr("inventory.skus"); textFormat: Text.PlainText; color: "#64748B"; font.pixelSize: 13 }
                            Text { visible: parent.attention > 0; text: "·"; color: "#94A3B8"; font.pixelSize: 13 }
                            Rectangle {
                                objectName: "inventoryAttentionBadge"
                                visible: parent.attention > 0
                                implicitWidth: attn.implicitWidth + 14
                                implicitHeight: 20
                                radius: 10
                                color: "#FFE4E6"
                                Text {
                                    id: attn
                                    anchors.centerIn: parent
                                    text: qsTr("inventory.needAttentionCount").replace("{{count}}", () => String(parent.parent.attention))
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                    color: "#BE123C"
                                }
                            }
                        }
                    }
                }
                Item { Layout.preferredHeight: screen.large ? 24 : 16 }
                InventoryKpiStrip {
                    visible: screen.small
                    Layout.fillWidth: true
                    wide: screen.medium
                    totalCount: screen.provider ? screen.provider.totalCount : 0
                    lowStockCount: screen.provider ? screen.provider.lowStockCount : 0
                    outOfStockCount: screen.provider ? screen.provider.outOfStockCount : 0
                }
                Item { visible: screen.small; Layout.preferredHeight: screen.large ? 32 : 16 }

                // ---- filters
                GridLayout {
                    id: desktopRow
                    objectName: "inventoryDesktopFilters"
                    visible: screen.large
                    Layout.fillWidth: true
                    readonly property bool fits: tabsWide.implicitWidth + group.implicitWidth + 24 <= width
                    columns: fits ? 2 : 1
                    rowSpacing: 12
                    columnSpacing: 12
                    InventoryFilterTabs {
                        id: tabsWide
                        Layout.alignment: Qt.AlignLeft
                        selected: screen.provider ? screen.provider.filter : "all"
                        totalCount: screen.provider ? screen.provider.totalCount : 0
                        lowStockCount: screen.provider ? screen.provider.lowStockCount : 0
                        outOfStockCount: screen.provider ? screen.provider.outOfStockCount : 0
                        onSelect: id => screen.provider.setFilter(id)
                    }
                    RowLayout {
                        id: group
                        Layout.alignment: desktopRow.fits ? Qt.AlignRight : Qt.AlignLeft
                        spacing: 10
                        SearchField {
                            objectName: "inventorySearch"
                            Layout.preferredWidth: 280
                            boxHeight: 38
                            initialValue: screen.provider ? screen.provider.search : ""
                            hint: qsTr("inventory.searchPlaceholder")
                            onChanged: text => screen.provider.setSearch(text)
                        }
                        InventorySortSelect {
                            selected: screen.provider ? screen.provider.sort : "status"
                            onChoose: key => screen.provider.setSort(key)
                        }
                        InventoryViewToggle {
                            objectName: "desktopViewToggle"
                            selected: inventory.layout
                            onChoose: id => inventory.chosenLayout = id
                        }
                    }
                }
                ColumnLayout {
                    objectName: "inventoryMobileFilters"
                    visible: !screen.large
                    Layout.fillWidth: true
                    spacing: 10
                    InventoryFilterTabs {
                        Layout.alignment: Qt.AlignLeft
                        Layout.maximumWidth: content.width
                        selected: screen.provider ? screen.provider.filter : "all"
                        totalCount: screen.provider ? screen.provider.totalCount : 0
                        lowStockCount: screen.provider ? screen.provider.lowStockCount : 0
                        outOfStockCount: screen.provider ? screen.provider.outOfStockCount : 0
                        onSelect: id => screen.provider.setFilter(id)
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        SearchField {
                            objectName: "inventorySearchMobile"
                            Layout.fillWidth: true
                            boxHeight: 38
                            initialValue: screen.provider ? screen.provider.search : ""
                            hint: qsTr("inventory.searchPlaceholder")
                            onChanged: text => screen.provider.setSearch(text)
                        }
                        InventorySortSelect {
                            compact: !screen.medium
                            selected: screen.provider ? screen.provider.sort : "status"
                            onChoose: key => screen.provider.setSort(key)
                        }
                        InventoryViewToggle {
                            objectName: "mobileViewToggle"
                            visible: screen.medium
                            selected: inventory.layout
                            onChoose: id => inventory.chosenLayout = id
                        }
                    }
                }
                Item { Layout.preferredHeight: screen.large ? 24 : 16 }

                // ---- what is shown
                // One sentence, so each language orders its words: the two counts and the search in bold.
                Text {
                    objectName: "inventoryResultHint"
                    Layout.fillWidth: true
                    readonly property string search: screen.provider ? screen.provider.search : ""
                    readonly property int total: screen.provider ? screen.provider.totalCount : 0
                    // Follows a live language switch as well.
                    readonly property string language: Translations ? Translations.locale : ""
                    readonly property string plainText: {
                        void language
                        return inventory.resultHint(screen.rows.length, total, search, false)
                    }
                    text: {
                        void language
                        return inventory.resultHint(screen.rows.length, total, search, true)
                    }
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    color: "#64748B"
                    font.pixelSize: 13
                }
                Item { Layout.preferredHeight: 16 }

                // ---- results: first load, error, empty, else the cards or rows
                ColumnLayout {
                    objectName: "inventoryLoading"
                    visible: screen.provider !== null && !screen.provider.loadedOnce
                    Layout.fillWidth: true
                    Layout.topMargin: 64
                    Layout.bottomMargin: 64
                    spacing: 12
                    PageLoader { Layout.alignment: Qt.AlignHCenter; fill: true }
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("inventory.loading").toUpperCase()
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.letterSpacing: 0.8
                        color: "#64748B"
                    }
                }
                QueryErrorState {
                    objectName: "inventoryError"
                    visible: screen.provider !== null && screen.provider.loadedOnce && screen.provider.error.length > 0
                    Layout.fillWidth: true
                    variant: "page"
                    message: screen.provider ? screen.provider.error : ""
                    onRetry: screen.provider.refetch()
                }
                Rectangle {
                    objectName: "inventoryEmpty"
                    visible: screen.provider !== null && screen.provider.loadedOnce && screen.provider.error.length === 0
                             && screen.rows.length === 0
                    Layout.fillWidth: true
                    implicitHeight: emptyColumn.implicitHeight + 64
                    radius: 16
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    ColumnLayout {
                        id: emptyColumn
                        anchors.centerIn: parent
                        width: parent.width - 48
                        spacing: 10
                        Rectangle {
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 52
                            implicitHeight: 52
                            radius: 14
                            color: "#F1F5F9"
                            AppIcon { anchors.centerIn: parent; codePoint: 0xE151; size: 24; color: "#64748B" } // search
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("inventory.emptyTitle")
                            textFormat: Text.PlainText
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: "#0F172A"
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: qsTr("inventory.emptyDesc")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#64748B"
                        }
                    }
                }
                Item {
                    id: results
                    objectName: "inventoryResults"
                    readonly property bool shown: screen.provider !== null && screen.provider.loadedOnce
                                                  && screen.provider.error.length === 0 && screen.rows.length > 0
                    visible: shown
                    Layout.fillWidth: true
                    implicitHeight: inventory.layout === "grid" ? grid.implicitHeight : list.implicitHeight
                    opacity: screen.provider && screen.provider.loading ? 0.6 : 1
                    Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }

                    Grid {
                        id: grid
                        objectName: "inventoryGrid"
                        visible: inventory.layout === "grid"
                        width: parent.width
                        columns: InventoryRules.gridColumns(width)
                        spacing: 16
                        readonly property real cellWidth: (width - (columns - 1) * spacing) / columns
                        Repeater {
                            model: grid.visible ? screen.rows : []
                            delegate: ActiveRowFrame {
                                required property var modelData
                                required property int index
                                width: grid.cellWidth
                                height: 246
                                radius: 14
                                active: inventory.cursor.activeRow === index
                                InventoryCard {
                                    objectName: "inventoryCard_" + modelData.id
                                    height: 246
                                    product: modelData
                                    onOpen: p => inventory.openProduct(p)
                                }
                            }
                        }
                    }
                    Rectangle {
                        id: list
                        objectName: "inventoryList"
                        visible: inventory.layout === "list"
                        width: parent.width
                        implicitHeight: listColumn.implicitHeight + 2
                        radius: 14
                        color: "#FFFFFF"
                        border.width: 1
                        border.color: "#E2E8F0"
                        clip: true
                        Column {
                            id: listColumn
                            x: 1
                            y: 1
                            width: parent.width - 2
                            InventoryListHeader { width: parent.width; radius: 13 }
                            Repeater {
                                model: list.visible ? screen.rows : []
                                delegate: ActiveRowFrame {
                                    required property var modelData
                                    required property int index
                                    width: listColumn.width
                                    active: inventory.cursor.activeRow === index
                                    InventoryRow {
                                        objectName: "inventoryRow_" + modelData.id
                                        product: modelData
                                        onOpen: p => inventory.openProduct(p)
                                    }
                                }
                            }
                        }
                    }
                }

                // ---- pages
                Item { visible: pager.visible; Layout.preferredHeight: 24 }
                PaginationBar {
                    id: pager
                    objectName: "inventoryPagination"
                    visible: screen.provider !== null && screen.provider.hasPage && screen.provider.totalPages > 1
                    Layout.fillWidth: true
                    page: screen.provider ? screen.provider.page : 1
                    totalPages: screen.provider ? screen.provider.totalPages : 1
                    disabled: screen.provider ? screen.provider.loading : true
                    onPageRequested: p => screen.provider.setPage(p)
                }
            }
        }
    }
}
