import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/expenses": the shop's expense book. Header figures for today, the week and the month; date
// presets with a custom range, the search and the category filters (inline from 768, in a
// sheet below); the range's total; the expenses still waiting in the outbox; the paged list
// with edit and delete. Its data is its own ExpensesProvider; texts and actions come from
// ExpensesScreenState.
Rectangle {
    id: screen
    objectName: "expensesScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool labelled: windowWidth >= 640
    readonly property bool wide: windowWidth >= 768
    readonly property bool desk: windowWidth >= 1024
    readonly property alias pageState: book
    // The state's texts are written in C++: the bindings that call into it read the language too, so a switch writes
    // them again.
    readonly property string language: Translations ? Translations.locale : ""
    readonly property ExpensesProvider provider: book.provider
    readonly property bool custom: provider.preset === "custom"
    readonly property int rowCount: provider.expenses.length

    // The route's "action" query; "add-expense" opens the add sheet once the page is drawn.
    property var action: null
    property bool _actionPending: action !== null && action !== undefined
    Connections {
        target: screen.Window.window
        enabled: screen._actionPending
        function onFrameSwapped() {
            screen._actionPending = false
            book.followRouteAction(screen.action)
        }
    }

    // The search box follows the provider's search when something else changed it.
    property string seenSearch
    property bool searchFromBox: false

    color: "#F8FAFC"

    ExpensesScreenState {
        id: book
        view: screen
        storeGeneration: AppStateProvider ? AppStateProvider.storeGeneration : 0
    }
    ExpensesFilterState {
        id: filters
        provider: screen.provider
    }
    RowCursor {
        id: cursor
        rowCount: screen.rowCount
        onOpenRow: index => book.openForm(index)
    }
    Connections {
        target: screen.provider
        function onChanged() {
            cursor.resetActiveRow()
            screen.followSearch()
        }
    }
    PageActionBinding {
        actions: Object.assign({ newItem: () => book.openForm(-1) }, cursor.rowActions)
    }
    AppDateRangePicker {
        id: presetPicker
        objectName: "expensesPresetPicker"
        onDone: (start, end) => { if (start) filters.applyRange(start, end) }
    }
    Component.onCompleted: seenSearch = provider.search
    Component.onDestruction: book.dispose()

    function followSearch() {
        const now = provider.search
        if (now === seenSearch)
            return
        seenSearch = now
        if (!searchFromBox)
            search.showText(now)
    }
    function tapPreset(key) {
        if (book.tapPreset(key, screen.wide))
            presetPicker.openRange(filters.rangeStart, filters.rangeEnd)
    }

    // ---- small parts

    component HeaderButton: BounceTap {
        id: hb
        property string label
        property int iconCode: 0
        property bool primary: false
        property string name
        pressedScale: 0.95
        // Sized by its face (the header measures its actions once they are laid out).
        implicitWidth: face.implicitWidth
        implicitHeight: face.implicitHeight
        Rectangle {
            id: face
            objectName: hb.name
            implicitWidth: hbRow.implicitWidth + 28
            implicitHeight: 44
            radius: 14
            color: hb.primary ? (hb.pressed ? "#1D4ED8" : "#2563EB") : (hb.pressed ? "#F1F5F9" : "#FFFFFF")
            border.width: hb.primary ? 0 : 1
            border.color: "#E2E8F0"
            RowLayout {
                id: hbRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: hb.iconCode; size: 16; color: hb.primary ? "#FFFFFF" : "#475569" }
                Text {
                    text: hb.label
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: hb.primary ? "#FFFFFF" : "#334155"
                }
            }
        }
    }

    component OutlineButton: AbstractButton {
        id: ob
        property string label
        property int iconCode: 0
        property bool activeLook: false
        property bool borderless: false
        implicitHeight: 44
        implicitWidth: obRow.implicitWidth + 28
        focusPolicy: Qt.NoFocus
        Accessible.name: label
        background: Rectangle {
            radius: 12
            color: ob.activeLook ? "#EFF6FF" : (ob.borderless ? (ob.down ? "#F1F5F9" : "transparent") : (ob.down ? "#F1F5F9" : "#FFFFFF"))
            border.width: ob.borderless && !ob.activeLook ? 0 : 1
            border.color: ob.activeLook ? "#93C5FD" : "#E2E8F0"
        }
        contentItem: Item {
            RowLayout {
                id: obRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: ob.iconCode; size: 16; color: ob.activeLook ? "#2563EB" : "#475569" }
                Text {
                    text: ob.label.toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                    color: ob.activeLook ? "#2563EB" : "#475569"
                }
            }
        }
    }

    component PresetBar: Flickable {
        id: bar
        objectName: "expensesPresets"
        implicitHeight: 44
        implicitWidth: pills.implicitWidth
        contentWidth: pills.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: pills
            spacing: 6
            height: bar.height
            Repeater {
                model: screen.language !== undefined ? book.presets : []
                delegate: AbstractButton {
                    id: pill
                    required property var modelData
                    readonly property bool selected: screen.provider.preset === modelData.key
                    objectName: "preset_" + modelData.key
                    height: pills.height
                    implicitWidth: pillText.implicitWidth + 28
                    focusPolicy: Qt.NoFocus
                    Accessible.name: modelData.label
                    onClicked: screen.tapPreset(modelData.key)
                    background: Rectangle {
                        radius: 12
                        color: pill.selected ? "#2563EB" : (pill.down ? "#F1F5F9" : "#FFFFFF")
                        border.width: pill.selected ? 0 : 1
                        border.color: "#E2E8F0"
                    }
                    contentItem: Item {
                        Text {
                            id: pillText
                            anchors.centerIn: parent
                            text: pill.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: pill.selected ? "#FFFFFF" : "#64748B"
                        }
                    }
                }
            }
        }
    }

    component EmptyCard: Rectangle {
        objectName: "expensesEmpty"
        implicitHeight: emptyColumn.implicitHeight + 80
        radius: 24
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        ColumnLayout {
            id: emptyColumn
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 360)
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 64
                implicitHeight: 64
                radius: 32
                color: "#FFF1F2"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE0CC; size: 28; color: "#E11D48" }
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("expenses.empty")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.Black
                color: "#0F172A"
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("expenses.emptyDesc")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: "#64748B"
            }
        }
    }

    // ---- the page

    AppRefreshIndicator {
        id: refresher
        anchors.fill: parent
        target: book
        // Pull-to-refresh below 1024; the filter row's refresh button from there.
        flickable: screen.desk ? null : flick

        Flickable {
            id: flick
            objectName: "expensesFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 2 * body.y
            boundsBehavior: Flickable.DragOverBounds
            // Always scrollable, also when short.
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(1280, flick.width - 2 * y)
                x: (flick.width - width) / 2
                y: screen.wide ? 24 : 16
                spacing: screen.wide ? 24 : 16

                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("nav.expenses")
                    subtitle: qsTr("expenses.desc")
                    actions: Row {
                        width: implicitWidth
                        height: implicitHeight
                        spacing: 8
                        HeaderButton {
                            name: "expensesManage"
                            iconCode: 0xE17F // tag
                            label: screen.labelled ? qsTr("expenses.manageCategories") : qsTr("expenses.categoriesShort")
                            onTapped: book.manageCategories()
                        }
                        HeaderButton {
                            name: "expensesAdd"
                            primary: true
                            iconCode: 0xE13D // plus
                            label: qsTr("expenses.add")
                            onTapped: book.openForm(-1)
                        }
                    }
                }

                // ---- the three figures
                GridLayout {
                    id: figuresGrid
                    objectName: "expensesFigures"
                    Layout.fillWidth: true
                    columns: screen.labelled ? 3 : 2
                    columnSpacing: 16
                    rowSpacing: 16
                    // Read into a value so the cards follow the provider (a bare mention is compiled away).
                    readonly property var figures: {
                        const today = screen.provider.todaySummary
                        const week = screen.provider.weekSummary
                        const month = screen.provider.monthSummary
                        return [today, week, month, screen.language] ? book.figures() : book.figures()
                    }
                    Repeater {
                        model: 3
                        delegate: StatCard {
                            required property int index
                            objectName: "expensesFigure" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.columnSpan: !screen.labelled && index === 2 ? 2 : 1
                            iconCode: [0xE250, 0xE063, 0xE204][index] // clock, calendar, wallet
                            tone: figuresGrid.figures[index].tone
                            label: figuresGrid.figures[index].label
                            value: figuresGrid.figures[index].value
                            caption: figuresGrid.figures[index].caption
                        }
                    }
                }

                // ---- presets, search and filters
                GridLayout {
                    objectName: "expensesFilterRow"
                    Layout.fillWidth: true
                    columns: screen.wide ? 5 : 2
                    columnSpacing: 12
                    rowSpacing: 12

                    PresetBar {
                        Layout.row: 0
                        Layout.column: 0
                        Layout.columnSpan: screen.wide ? 1 : 2
                        Layout.fillWidth: true
                        // On the wide row every period shows ("CUSTOM" last): the search gives way.
                        Layout.minimumWidth: screen.wide ? implicitWidth : 120
                    }
                    ExpensesCustomRangeField {
                        objectName: "expensesNarrowRange"
                        visible: !screen.wide && screen.custom
                        Layout.row: 1
                        Layout.column: 0
                        Layout.columnSpan: 2
                        Layout.alignment: Qt.AlignLeft
                        provider: screen.provider
                    }
                    SearchField {
                        id: search
                        objectName: "expensesSearch"
                        Layout.row: screen.wide ? 0 : 2
                        Layout.column: screen.wide ? 1 : 0
                        Layout.fillWidth: !screen.wide
                        Layout.preferredWidth: screen.wide ? 384 : -1
                        Layout.maximumWidth: screen.wide ? 384 : Number.POSITIVE_INFINITY
                        initialValue: screen.provider.search
                        hint: qsTr("expenses.searchPlaceholder")
                        boxHeight: 44
                        debounce: 300
                        onChanged: text => {
                            screen.searchFromBox = true
                            screen.provider.setSearch(text)
                            screen.searchFromBox = false
                        }
                    }
                    ExpensesFilterButton {
                        id: filterButton
                        visible: !screen.wide
                        Layout.row: 2
                        Layout.column: 1
                        provider: screen.provider
                    }
                    OutlineButton {
                        objectName: "expensesFiltersToggle"
                        visible: screen.wide
                        Layout.row: 0
                        Layout.column: 2
                        label: qsTr("sales.filters")
                        iconCode: 0xE0DC // filter
                        activeLook: book.filtersOpen
                        onClicked: book.toggleFilters()
                    }
                    OutlineButton {
                        objectName: "expensesClearFilters"
                        visible: screen.wide && screen.provider.hasActiveFilters
                        Layout.row: 0
                        Layout.column: 3
                        borderless: true
                        label: qsTr("inventory.clearFilters")
                        iconCode: 0xE1B2 // x
                        onClicked: book.clearFilters()
                    }
                    RefreshIconButton {
                        objectName: "expensesRefresh"
                        visible: screen.desk
                        Layout.row: 0
                        Layout.column: 4
                        target: book
                    }
                }

                // ---- the wide filter panel
                Rectangle {
                    objectName: "expensesFilterPanel"
                    visible: screen.wide && book.filtersOpen
                    Layout.fillWidth: true
                    implicitHeight: panel.implicitHeight + 40
                    radius: 20
                    color: "#F1F5F9"
                    border.width: 1
                    border.color: "#E2E8F0"
                    ColumnLayout {
                        id: panel
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 0
                        FilterSheetLabel {
                            Layout.fillWidth: true
                            text: qsTr("expenses.category")
                        }
                        ExpensesCategoryChips {
                            Layout.fillWidth: true
                            filterState: filters
                            namePrefix: "panelChip_"
                            gap: 6
                        }
                        FilterSheetLabel {
                            visible: screen.custom
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            text: qsTr("expenses.from") + " – " + qsTr("expenses.to")
                        }
                        ExpensesCustomRangeField {
                            objectName: "expensesPanelRange"
                            visible: screen.custom
                            provider: screen.provider
                        }
                    }
                }

                PendingSyncNotice {
                    Layout.fillWidth: true
                }

                // ---- the range's count and total
                RowLayout {
                    objectName: "expensesRangeRow"
                    Layout.fillWidth: true
                    spacing: 12
                    Text {
                        objectName: "expensesEntries"
                        Layout.fillWidth: true
                        text: { const t = screen.provider.total; return t >= 0 && screen.language !== undefined ? book.entriesCaption() : "" }
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#64748B"
                    }
                    Text {
                        text: screen.language !== undefined ? book.rangeTotalCaption() : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#64748B"
                    }
                    Text {
                        objectName: "expensesRangeTotal"
                        text: {
                            const range = screen.provider.rangeSummary
                            const filtered = screen.provider.filteredTotal
                            return range === filtered && screen.language ? book.rangeTotalAmount() : book.rangeTotalAmount()
                        }
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont // its digits are all one width
                        font.pixelSize: 15
                        font.weight: Font.Black
                        color: "#E11D48"
                    }
                }

                // ---- the list
                PageLoader {
                    objectName: "expensesLoader"
                    visible: screen.provider.loading && !screen.provider.loaded
                    Layout.fillWidth: true
                    fill: true
                    message: qsTr("common.loading")
                }

                PendingRecordList {
                    id: pending
                    objectName: "expensesPending"
                    // No room (and no gap) while nothing waits and no empty view stands in.
                    visible: !(screen.provider.loading && !screen.provider.loaded) && (count > 0 || emptyView !== null)
                    Layout.fillWidth: true
                    kind: "expense"
                    delegate: ExpensePendingCard {
                        required property var payload
                        required property var row
                        info: {
                            const categories = screen.provider.categories
                            return categories && screen.language ? book.pendingCard(payload, row.totalAmount) : book.pendingCard(payload, row.totalAmount)
                        }
                    }
                    // Waiting expenses take the place of the empty or error view.
                    emptyView: screen.rowCount > 0 || !screen.provider.loaded ? null
                               : (screen.provider.error ? errorCard : emptyCard)
                    readonly property Component emptyCard: Component { EmptyCard {} }
                    readonly property Component errorCard: Component {
                        QueryErrorState {
                            objectName: "expensesError"
                            variant: "page"
                            message: screen.provider.error ? screen.provider.error : ""
                            onRetry: screen.provider.reload()
                        }
                    }
                }

                Column {
                    id: cards
                    objectName: "expensesCards"
                    visible: screen.rowCount > 0
                    Layout.fillWidth: true
                    spacing: 12
                    opacity: screen.provider.loading && screen.provider.loaded ? 0.6 : 1
                    Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }

                    Repeater {
                        model: screen.rowCount
                        delegate: ExpenseCard {
                            required property int index
                            width: cards.width
                            rowIndex: index
                            info: { const list = screen.provider.expenses; return list && screen.language ? book.row(index) : book.row(index) }
                            wide: screen.wide
                            canManage: book.canManage
                            active: cursor.activeRow === index
                            onOpened: book.openForm(index)
                            onDeleteRequested: book.confirmDelete(index)
                        }
                    }
                }

                PaginationBar {
                    objectName: "expensesPager"
                    visible: screen.rowCount > 0 && screen.provider.totalPages > 1
                    Layout.fillWidth: true
                    page: screen.provider.page
                    totalPages: screen.provider.totalPages
                    disabled: screen.provider.loading
                    onPageRequested: p => screen.provider.setPage(p)
                }
            }
        }
    }
}
