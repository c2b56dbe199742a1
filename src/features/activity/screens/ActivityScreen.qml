import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/activity": the shop's activity log. Today's figures, a search, five tabs (a timeline of
// cards, then the sales, stock, customer and discount lists), the filters of the active tab
// (inline from 768, in a sheet below), pagers and empty states. Its data is its own
// ActivityProvider; what shows and where a tap leads comes from ActivityScreenState.
Rectangle {
    id: screen
    objectName: "activityScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool tablet: windowWidth >= AppTheme.shellNarrowBelow
    readonly property bool desktop: windowWidth >= AppTheme.shellWideFrom
    readonly property alias pageState: page
    readonly property ActivityProvider provider: page.provider
    readonly property string tab: provider.activeTab
    // Moves on every notification of the provider: what the page shows is read again.
    property int revision: 0
    readonly property string feedView: revision >= 0 ? page.feedView() : ""
    readonly property var pager: revision >= 0 ? page.pager() : ({})
    readonly property var empty: revision >= 0 ? page.emptyState() : ({})

    color: "#F8FAFC"

    ActivityScreenState {
        id: page
        view: screen
        storeGeneration: AppStateProvider ? AppStateProvider.storeGeneration : 0
    }
    // The page's texts are written in C++, in the interface language: a switch writes them again.
    Connections {
        target: Translations
        function onLocaleChanged() { screen.revision++ }
    }
    Connections {
        target: screen.provider
        function onChanged() { screen.revision++ }
        // The search changed other than from the box: the box shows it, a pending keystroke goes.
        function onSearchReset() { search.showText(screen.provider.search) }
    }
    Component.onDestruction: page.dispose()

    component EmptyActivity: Rectangle {
        objectName: "activityEmpty"
        implicitHeight: emptyColumn.implicitHeight + 80
        radius: 28
        color: Qt.rgba(1, 1, 1, 0.7)
        border.width: 1
        border.color: "#E2E8F0"
        ColumnLayout {
            id: emptyColumn
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 320)
            spacing: 0
            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 96
                implicitHeight: 96
                Rectangle {
                    anchors.fill: parent
                    radius: 48
                    color: "#EFF6FF"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE2A3; size: 40; color: "#93C5FD" } // activity
                }
                Rectangle {
                    x: parent.width - width + 2
                    y: parent.height - height + 2
                    width: 32
                    height: 32
                    radius: 16
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE151; size: 16; color: "#64748B" } // search
                }
            }
            Text {
                objectName: "activityEmptyTitle"
                Layout.fillWidth: true
                Layout.topMargin: 24
                horizontalAlignment: Text.AlignHCenter
                text: screen.empty.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 16
                font.weight: Font.Black
                font.letterSpacing: 0.6
                color: "#0F172A"
            }
            Text {
                objectName: "activityEmptyDescription"
                Layout.fillWidth: true
                Layout.maximumWidth: 320
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                text: screen.empty.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: "#64748B"
            }
            AbstractButton {
                id: showAll
                objectName: "activityShowAll"
                visible: screen.empty.clearSearch === true
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 24
                implicitHeight: 44
                implicitWidth: showAllText.implicitWidth + 40
                focusPolicy: Qt.NoFocus
                Accessible.name: showAllText.text
                onClicked: screen.provider.clearSearch()
                background: Rectangle {
                    radius: 14
                    color: showAll.down ? "#1D4ED8" : "#2563EB"
                }
                contentItem: Item {
                    Text {
                        id: showAllText
                        anchors.centerIn: parent
                        text: qsTr("activity.showAll").toUpperCase()
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.Black
                        font.letterSpacing: 0.6
                        color: "#FFFFFF"
                    }
                }
            }
        }
    }

    component FeedLoading: ColumnLayout {
        objectName: "activityLoading"
        spacing: 8
        PageLoader {
            Layout.fillWidth: true
            Layout.preferredHeight: 240
            fill: true
            message: qsTr("common.loading")
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("activity.loading").toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 0.8
            color: "#94A3B8"
        }
    }

    component TimelineGrid: Item {
        id: timeline
        objectName: "activityTimeline"
        readonly property int columns: page.timelineColumns(screen.windowWidth)
        readonly property int gap: page.timelineGap(screen.windowWidth)
        readonly property real tileWidth: (width - gap * (columns - 1)) / columns
        implicitHeight: grid.height
        Grid {
            id: grid
            columns: timeline.columns
            columnSpacing: timeline.gap
            rowSpacing: timeline.gap
            Repeater {
                model: screen.tab === "all" || !["sales", "stock", "customers", "discounts"].includes(screen.tab)
                       ? screen.provider.unifiedFeed : []
                delegate: Item {
                    id: tile
                    required property var modelData
                    required property int index
                    objectName: "activityTile" + index
                    width: timeline.tileWidth
                    height: 208
                    Loader {
                        anchors.fill: parent
                        // A record of another kind leaves its tile empty.
                        sourceComponent: tile.modelData.kind === "sale" ? saleCard
                                         : tile.modelData.kind === "adjustment" ? adjustmentCard
                                         : tile.modelData.kind === "customer" ? customerCard : null
                    }
                    Component {
                        id: saleCard
                        ActivitySaleCard {
                            sale: tile.modelData.record
                            action: () => page.openSale(tile.modelData.record.id)
                        }
                    }
                    Component {
                        id: adjustmentCard
                        ActivityAdjustmentCard {
                            adjustment: tile.modelData.record
                            action: () => page.openProduct(tile.modelData.record.productName)
                        }
                    }
                    Component {
                        id: customerCard
                        ActivityCustomerCard {
                            transaction: tile.modelData.record
                            action: () => page.openCustomers()
                        }
                    }
                }
            }
        }
    }

    component DataList: ColumnLayout {
        id: list
        objectName: "activityList"
        spacing: 0
        ActivityListHeader {
            objectName: "activityListHeader"
            visible: screen.tablet
            Layout.fillWidth: true
            columns: ActivityFilters.listColumns(screen.tab)
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            radius: 20
            clip: true
            color: "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
            Column {
                id: rows
                width: parent.width
                Repeater {
                    model: screen.tab === "sales" ? screen.provider.sales : []
                    delegate: ActivitySaleListItem {
                        required property var modelData
                        required property int index
                        objectName: "activitySaleRow" + index
                        width: rows.width
                        sale: modelData
                        tapAction: () => page.openSale(modelData.id)
                    }
                }
                Repeater {
                    model: screen.tab === "stock" ? screen.provider.adjustments : []
                    delegate: ActivityAdjustmentListItem {
                        required property var modelData
                        required property int index
                        objectName: "activityAdjustmentRow" + index
                        width: rows.width
                        adjustment: modelData
                        tapAction: () => page.openProduct(modelData.productName)
                    }
                }
                Repeater {
                    model: screen.tab === "customers" ? screen.provider.customerTransactions : []
                    delegate: ActivityCustomerListItem {
                        required property var modelData
                        required property int index
                        objectName: "activityCustomerRow" + index
                        width: rows.width
                        transaction: modelData
                        tapAction: () => page.openCustomers()
                    }
                }
                Repeater {
                    model: screen.tab === "discounts" ? screen.provider.saleEvents : []
                    delegate: ActivityDiscountListItem {
                        required property var modelData
                        required property int index
                        objectName: "activityDiscountRow" + index
                        width: rows.width
                        event: modelData
                        tapAction: () => page.openSale(modelData.id)
                    }
                }
            }
        }
    }

    // ---- the page

    AppRefreshIndicator {
        id: refresher
        anchors.fill: parent
        target: page
        // Pull-to-refresh below 1024; the refresh button beside the tabs from there.
        flickable: screen.desktop ? null : flick

        Flickable {
            id: flick
            objectName: "activityFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 2 * body.y
            boundsBehavior: Flickable.DragOverBounds
            // Always scrollable, also when short.
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(1280, flick.width - 2 * x0)
                readonly property real x0: screen.tablet ? 24 : 16
                x: (flick.width - width) / 2
                y: screen.tablet ? 24 : 16
                spacing: screen.tablet ? 24 : 16

                // ---- header with the shop's date
                GridLayout {
                    objectName: "activityHeader"
                    Layout.fillWidth: true
                    columns: screen.tablet ? 2 : 1
                    columnSpacing: 16
                    rowSpacing: 16
                    PageHeader {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBottom
                        title: qsTr("activity.title")
                        subtitle: qsTr("activity.desc")
                    }
                    Rectangle {
                        objectName: "activityShopDate"
                        Layout.alignment: screen.tablet ? Qt.AlignBottom | Qt.AlignRight : Qt.AlignLeft
                        implicitWidth: pillRow.implicitWidth + 24
                        implicitHeight: 32
                        radius: 16
                        color: "#FFFFFF"
                        border.width: 1
                        border.color: "#E2E8F0"
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 8
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 8; height: 8; radius: 4; color: "#3B82F6" }
                            Text {
                                objectName: "activityShopDateText"
                                anchors.verticalCenter: parent.verticalCenter
                                text: screen.revision >= 0 ? page.shopDatePill() : ""
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 0.6
                                color: "#475569"
                            }
                        }
                    }
                }

                ActivityInsights {
                    Layout.fillWidth: true
                    provider: screen.provider
                    windowWidth: screen.windowWidth
                }

                // ---- search and tabs
                GridLayout {
                    objectName: "activitySearchAndTabs"
                    Layout.fillWidth: true
                    columns: screen.tablet ? 3 : 2
                    columnSpacing: 12
                    rowSpacing: 12
                    SearchField {
                        id: search
                        objectName: "activitySearch"
                        Layout.row: 0
                        Layout.column: 0
                        Layout.columnSpan: screen.tablet ? 1 : 2
                        Layout.fillWidth: true
                        initialValue: screen.provider.search
                        hint: qsTr("activity.searchPlaceholder")
                        debounce: 400
                        boxHeight: screen.tablet ? 56 : 48
                        radius: screen.tablet ? 16 : 12
                        onChanged: text => screen.provider.setSearch(text)
                    }
                    ActivityTabSwitcher {
                        objectName: "activityTabs"
                        Layout.row: screen.tablet ? 0 : 1
                        Layout.column: screen.tablet ? 1 : 0
                        Layout.fillWidth: !screen.tablet
                        Layout.maximumWidth: screen.tablet ? implicitWidth : Number.POSITIVE_INFINITY
                        provider: screen.provider
                        compact: !screen.tablet
                    }
                    RefreshIconButton {
                        objectName: "activityRefresh"
                        visible: screen.desktop
                        Layout.row: 0
                        Layout.column: 2
                        size: 56
                        radius: 16
                        target: page
                    }
                    ActivityFilterButton {
                        id: filterButton
                        visible: !screen.tablet
                        Layout.row: 1
                        Layout.column: 1
                        provider: screen.provider
                    }
                }

                ActivityFilterContent {
                    objectName: "activityInlineFilterContent"
                    visible: screen.tablet
                    Layout.fillWidth: true
                    Layout.topMargin: -8 // 16 under the tabs
                    provider: screen.provider
                    mobile: false
                }

                // ---- the feed
                FeedLoading {
                    visible: screen.feedView === "loading"
                    Layout.fillWidth: true
                }
                QueryErrorState {
                    objectName: "activityError"
                    visible: screen.feedView === "error"
                    Layout.fillWidth: true
                    variant: "page"
                    message: screen.provider.error ? screen.provider.error : ""
                    onRetry: screen.provider.reload()
                }
                EmptyActivity {
                    visible: screen.feedView === "empty"
                    Layout.fillWidth: true
                }
                ColumnLayout {
                    objectName: "activityContent"
                    visible: screen.feedView === "content"
                    Layout.fillWidth: true
                    spacing: 20
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: listTab ? dataList.implicitHeight : timeline.implicitHeight
                        readonly property bool listTab: ["sales", "stock", "customers", "discounts"].includes(screen.tab)
                        opacity: screen.provider.loading ? 0.6 : 1
                        Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }
                        TimelineGrid {
                            id: timeline
                            visible: !parent.listTab
                            width: parent.width
                        }
                        DataList {
                            id: dataList
                            visible: parent.listTab
                            width: parent.width
                        }
                    }
                    PaginationBar {
                        objectName: "activityPager"
                        visible: screen.pager.shown === true
                        Layout.alignment: Qt.AlignHCenter
                        page: screen.pager.page !== undefined ? screen.pager.page : 1
                        totalPages: screen.pager.totalPages !== undefined ? screen.pager.totalPages : 0
                        disabled: screen.provider.loading
                        onPageRequested: p => page.requestPage(p)
                    }
                }
            }
        }
    }
}
