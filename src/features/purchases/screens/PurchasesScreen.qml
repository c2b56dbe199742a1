import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/purchases": the shop's stock purchases. Figure cards for today, the month and what is
// still owed (owner, admin, stock manager); date presets with a custom range, the search and
// the payment-status filter (inline from 768, in a sheet below); the range's count and total;
// purchases still waiting in the outbox; the paged cards, and the selection of purchases to pay
// in one go with its bar. Its data is its own PurchasesProvider; texts and actions come from
// PurchasesScreenState.
Rectangle {
    id: screen
    objectName: "purchasesScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool labelled: windowWidth >= AppTheme.sheetDialogFrom
    readonly property bool wide: windowWidth >= AppTheme.shellNarrowBelow
    readonly property bool desk: windowWidth >= AppTheme.shellWideFrom
    readonly property alias pageState: book
    // The state's texts are written in C++: the bindings that call into it read the language too, so a switch writes
    // them again.
    readonly property string language: Translations ? Translations.locale : ""
    readonly property PurchasesProvider provider: book.provider
    readonly property bool custom: provider.preset === "custom"
    readonly property bool selecting: provider.selecting
    readonly property int rowCount: provider.purchaseCount

    // The bulk-pay bar's select-all label and whether it may pay (read after each change).
    readonly property string bulkSelectLabel: { const ids = provider.selectedIds; return ids && language !== undefined ? book.selectAllLabel() : "" }
    readonly property bool bulkCanPay: { const ids = provider.selectedIds; const p = provider.paying; return ids && !p ? book.canPay() : book.canPay() }

    // The search box follows the provider's search when something else changed it.
    property string seenSearch
    property bool searchFromBox: false

    color: "#F8FAFC"

    // The header's suppliers and add pills (the header holds them).
    readonly property Item headerActions: Row {
        width: implicitWidth
        height: implicitHeight
        spacing: 8
        HeaderButton {
            visible: book.canSeeStats
            name: "purchasesSuppliers"
            iconCode: 0xE290 // suppliers
            label: screen.labelled ? qsTr("nav.suppliers") : ""
            accessibleLabel: qsTr("nav.suppliers")
            onTapped: book.openSuppliers()
        }
        HeaderButton {
            visible: book.canCreate
            name: "purchasesAdd"
            primary: true
            iconCode: 0xE13D // plus
            label: qsTr("purchases.add")
            onTapped: book.openNew()
        }
    }

    PurchasesScreenState {
        id: book
        view: screen
        storeGeneration: AppStateProvider ? AppStateProvider.storeGeneration : 0
    }
    PurchasesFilterState {
        id: filters
        provider: screen.provider
    }
    RowCursor {
        id: cursor
        rowCount: screen.rowCount
        onOpenRow: index => book.openPurchase(index)
    }
    Connections {
        target: screen.provider
        function onChanged() {
            cursor.resetActiveRow()
            screen.followSearch()
        }
    }
    PageActionBinding {
        actions: book.canCreate ? Object.assign({ newItem: () => book.openNew() }, cursor.rowActions)
                                : cursor.rowActions
    }
    BackInterceptor {
        handler: () => book.back()
    }
    AppDateRangePicker {
        id: presetPicker
        objectName: "purchasesPresetPicker"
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
        property string accessibleLabel: label
        property int iconCode: 0
        property bool primary: false
        property string name
        pressedScale: 0.95
        implicitWidth: face.implicitWidth
        implicitHeight: face.implicitHeight
        Accessible.role: Accessible.Button
        Accessible.name: accessibleLabel
        Rectangle {
            id: face
            objectName: hb.name
            implicitWidth: hbRow.implicitWidth + (hb.label !== "" ? 32 : 24)
            implicitHeight: 48
            radius: 24
            gradient: hb.primary ? blueGradient : null
            color: hb.primary ? "#2563EB" : (hb.pressed ? "#F1F5F9" : "#FFFFFF")
            border.width: hb.primary ? 0 : 1
            border.color: "#E2E8F0"
            readonly property Gradient blueGradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#3B82F6" }
                GradientStop { position: 1; color: "#2563EB" }
            }
            RowLayout {
                id: hbRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: hb.iconCode; size: 18; color: hb.primary ? "#FFFFFF" : "#475569" }
                Text {
                    visible: hb.label !== ""
                    text: hb.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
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
        Accessible.role: Accessible.Button
        Accessible.name: label
        background: Rectangle {
            radius: 12
            color: ob.activeLook ? "#EFF6FF" : (ob.down ? "#F1F5F9" : (ob.borderless ? "transparent" : "#FFFFFF"))
            border.width: ob.borderless && !ob.activeLook ? 0 : 1
            border.color: ob.activeLook ? "#93C5FD" : "#E2E8F0"
        }
        contentItem: Item {
            RowLayout {
                id: obRow
                anchors.centerIn: parent
                spacing: 6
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

    component BarButton: AbstractButton {
        id: barButton
        property string label
        property bool primary: false
        property bool busy: false
        property int iconCode: 0
        implicitHeight: 40
        implicitWidth: barRow.implicitWidth + 28
        focusPolicy: Qt.NoFocus
        opacity: enabled ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: label
        background: Rectangle {
            radius: 12
            color: barButton.primary ? (barButton.down ? "#047857" : "#059669") : (barButton.down ? "#F1F5F9" : "#FFFFFF")
            border.width: barButton.primary ? 0 : 1
            border.color: "#E2E8F0"
        }
        contentItem: Item {
            Row {
                id: barRow
                anchors.centerIn: parent
                spacing: 6
                AppSpinner {
                    visible: barButton.busy
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    color: "#FFFFFF"
                }
                AppIcon {
                    visible: !barButton.busy && barButton.iconCode !== 0
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: barButton.iconCode
                    size: 15
                    color: barButton.primary ? "#FFFFFF" : "#475569"
                }
                Text {
                    visible: !barButton.busy
                    anchors.verticalCenter: parent.verticalCenter
                    text: barButton.label
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: barButton.primary ? "#FFFFFF" : "#334155"
                }
            }
        }
    }

    component PresetBar: Rectangle {
        id: barBox
        objectName: "purchasesPresets"
        implicitHeight: 44
        implicitWidth: pills.implicitWidth + 8
        radius: 12
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        Flickable {
            id: bar
            anchors.fill: parent
            anchors.margins: 4
            contentWidth: pills.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: pills
                spacing: 2
                height: bar.height
                Repeater {
                    model: screen.language !== undefined ? book.presets : []
                    delegate: AbstractButton {
                        id: pill
                        required property var modelData
                        readonly property bool selected: screen.provider.preset === modelData.key
                        objectName: "preset_" + modelData.key
                        height: pills.height
                        implicitWidth: pillText.implicitWidth + 24
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.label
                        Accessible.checked: selected
                        onClicked: screen.tapPreset(modelData.key)
                        background: Rectangle {
                            radius: 9
                            color: pill.selected ? "#2563EB" : (pill.down ? "#F1F5F9" : "transparent")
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
    }

    component EmptyCard: Rectangle {
        objectName: "purchasesEmpty"
        implicitHeight: emptyColumn.implicitHeight + 80
        radius: 24
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        ColumnLayout {
            id: emptyColumn
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 384)
            spacing: 0
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 80
                implicitHeight: 80
                radius: 40
                color: "#FFF7ED"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE194; size: 34; color: "#EA580C" } // purchases
            }
            Text {
                Layout.topMargin: 16
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("purchases.empty")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.weight: Font.Bold
                color: "#0F172A"
            }
            Text {
                Layout.topMargin: 8
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("purchases.emptyDesc")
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
            objectName: "purchasesFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + body.y + bottomRoom
            // Room for the bulk-pay bar while selecting, so the last card is not hidden.
            readonly property real bottomRoom: body.y + (screen.selecting ? (screen.labelled ? 76 : 120) : 0)
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(1280, flick.width - 2 * y)
                x: (flick.width - width) / 2
                y: screen.wide ? 24 : 16
                spacing: 0

                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("nav.purchases")
                    subtitle: qsTr("purchases.desc")
                    actions: (book.canSeeStats || book.canCreate) ? screen.headerActions : null
                }
                // ---- the three figures
                GridLayout {
                    id: figuresGrid
                    objectName: "purchasesFigures"
                    visible: book.canSeeStats
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    columns: screen.labelled ? 3 : 2
                    columnSpacing: screen.labelled ? 16 : 12
                    rowSpacing: 12
                    // Read into a value so the cards follow the provider (a bare mention is compiled away).
                    readonly property var figures: {
                        const today = screen.provider.todaySummary
                        const month = screen.provider.monthSummary
                        const all = screen.provider.outstandingSummary
                        return [today, month, all, screen.language] ? book.figures() : book.figures()
                    }
                    Repeater {
                        model: figuresGrid.figures.length
                        delegate: StatCard {
                            required property int index
                            readonly property var info: figuresGrid.figures[index]
                            objectName: "purchasesFigure" + index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.columnSpan: !screen.labelled && index === 2 ? 2 : 1
                            iconCode: [0xE194, 0xE063, 0xE077][index] // purchases, calendar, circle-alert
                            tone: info.tone
                            label: info.label
                            value: info.value
                            caption: info.caption
                            hint: info.hint
                            tintValue: info.link
                            tapAction: info.link ? (() => book.openSuppliers()) : null
                            Accessible.role: info.link ? Accessible.Link : Accessible.StaticText
                        }
                    }
                }

                // ---- presets, search and filters
                GridLayout {
                    objectName: "purchasesFilterRow"
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    columns: screen.wide ? 5 : 2
                    columnSpacing: screen.wide ? 12 : 8
                    rowSpacing: 12

                    PresetBar {
                        Layout.row: 0
                        Layout.column: 0
                        Layout.columnSpan: screen.wide ? 1 : 2
                        Layout.fillWidth: !screen.wide
                        Layout.maximumWidth: implicitWidth
                        Layout.minimumWidth: 120
                    }
                    PurchasesCustomRangeField {
                        objectName: "purchasesNarrowRange"
                        visible: !screen.wide && screen.custom
                        Layout.row: 1
                        Layout.column: 0
                        Layout.columnSpan: 2
                        Layout.alignment: Qt.AlignLeft
                        provider: screen.provider
                    }
                    SearchField {
                        id: search
                        objectName: "purchasesSearch"
                        Layout.row: screen.wide ? 0 : 2
                        Layout.column: screen.wide ? 1 : 0
                        Layout.fillWidth: true
                        Layout.maximumWidth: screen.wide ? 384 : Number.POSITIVE_INFINITY
                        initialValue: screen.provider.search
                        hint: qsTr("purchases.searchPlaceholder")
                        boxHeight: 44
                        debounce: 300
                        onChanged: text => {
                            screen.searchFromBox = true
                            screen.provider.setSearch(text)
                            screen.searchFromBox = false
                        }
                    }
                    PurchasesFilterButton {
                        id: filterButton
                        visible: !screen.wide
                        Layout.row: 2
                        Layout.column: 1
                        provider: screen.provider
                    }
                    Row {
                        visible: screen.wide
                        Layout.row: 0
                        Layout.column: 2
                        Layout.columnSpan: 3
                        Layout.alignment: Qt.AlignLeft
                        spacing: 8
                        OutlineButton {
                            objectName: "purchasesFiltersToggle"
                            label: qsTr("sales.filters")
                            iconCode: 0xE0DC // filter
                            activeLook: book.filtersOpen
                            onClicked: book.toggleFilters()
                        }
                        OutlineButton {
                            objectName: "purchasesClearFilters"
                            visible: screen.provider.hasActiveFilters
                            borderless: true
                            label: qsTr("inventory.clearFilters")
                            iconCode: 0xE1B2 // x
                            onClicked: book.clearFilters()
                        }
                        RefreshIconButton {
                            objectName: "purchasesRefresh"
                            visible: screen.desk
                            target: book
                        }
                    }
                }

                // ---- the wide filter panel
                Rectangle {
                    objectName: "purchasesFilterPanel"
                    visible: screen.wide && book.filtersOpen
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: panel.implicitHeight + 40
                    radius: 16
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
                            text: qsTr("purchases.paymentStatus")
                        }
                        PurchaseStatusChips {
                            Layout.fillWidth: true
                            filterState: filters
                            namePrefix: "panelStatus_"
                            panelLook: true
                        }
                        FilterSheetLabel {
                            visible: screen.custom
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            text: qsTr("expenses.from") + " – " + qsTr("expenses.to")
                        }
                        PurchasesCustomRangeField {
                            objectName: "purchasesPanelRange"
                            visible: screen.custom
                            provider: screen.provider
                        }
                    }
                }

                PendingSyncNotice {
                    id: notice
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                }

                // ---- the range's count and total
                RowLayout {
                    objectName: "purchasesRangeRow"
                    Layout.fillWidth: true
                    // The notice ends with its own gap; without it the 24 above is the row's.
                    Layout.topMargin: notice.shown ? 0 : 24
                    spacing: 8
                    Text {
                        objectName: "purchasesEntries"
                        text: { const t = screen.provider.total; return t >= 0 && screen.language !== undefined ? book.entriesCaption() : "" }
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        font.pixelSize: 11
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#64748B"
                    }
                    AbstractButton {
                        id: selectChip
                        objectName: "purchasesSelectToPay"
                        visible: { const p = screen.provider.purchases; const s = screen.selecting; return p && !s ? book.selectToPayShown() : book.selectToPayShown() }
                        implicitHeight: 28
                        implicitWidth: selectRow.implicitWidth + 20
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("purchases.selectToPay")
                        onClicked: screen.provider.startSelecting()
                        background: Rectangle {
                            radius: 14
                            color: selectChip.down ? "#ECFDF5" : "#FFFFFF"
                            border.width: 1
                            border.color: "#A7F3D0"
                        }
                        contentItem: Item {
                            Row {
                                id: selectRow
                                anchors.centerIn: parent
                                spacing: 4
                                AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE06C; size: 12; color: "#059669" } // check
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr("purchases.selectToPay")
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                    color: "#047857"
                                }
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Text {
                        visible: book.canSeeStats
                        text: screen.language !== undefined ? book.rangeTotalCaption() : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#64748B"
                    }
                    Text {
                        objectName: "purchasesRangeTotal"
                        visible: book.canSeeStats
                        text: { const range = screen.provider.rangeSummary; return range && screen.language ? book.rangeTotalAmount() : book.rangeTotalAmount() }
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont // its digits are all one width
                        font.pixelSize: 15
                        font.weight: Font.Black
                        color: "#EA580C"
                    }
                }

                // ---- the list
                Rectangle {
                    objectName: "purchasesLoading"
                    visible: screen.provider.loading && !screen.provider.loaded
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: loadingColumn.implicitHeight + 48
                    radius: 24
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    Column {
                        id: loadingColumn
                        anchors.centerIn: parent
                        width: parent.width - 48
                        spacing: 12
                        PageLoader {
                            width: parent.width
                            fill: true
                            message: ""
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("common.loading")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#94A3B8"
                        }
                    }
                }

                PendingRecordList {
                    id: pending
                    objectName: "purchasesPending"
                    // No room (and no gap) while nothing waits and no empty view stands in.
                    visible: !(screen.provider.loading && !screen.provider.loaded) && (count > 0 || emptyView !== null)
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    kind: "purchase"
                    delegate: PurchasePendingCard {
                        required property var payload
                        required property var row
                        info: screen.language !== undefined ? book.pendingCard(payload, row.totalAmount) : ({})
                    }
                    // Waiting purchases take the place of the empty or error view.
                    emptyView: screen.rowCount > 0 || !screen.provider.loaded ? null
                               : (screen.provider.error ? errorCard : emptyCard)
                    readonly property Component emptyCard: Component { EmptyCard {} }
                    readonly property Component errorCard: Component {
                        QueryErrorState {
                            objectName: "purchasesError"
                            variant: "page"
                            message: screen.provider.error ? screen.provider.error : ""
                            onRetry: screen.provider.retry()
                        }
                    }
                }

                Column {
                    id: cards
                    objectName: "purchasesCards"
                    visible: screen.rowCount > 0 && !(screen.provider.loading && !screen.provider.loaded)
                    Layout.fillWidth: true
                    Layout.topMargin: pending.count > 0 ? 0 : 12
                    spacing: screen.wide ? 16 : 12
                    opacity: screen.provider.loading && screen.provider.loaded ? 0.6 : 1
                    Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }

                    Repeater {
                        model: screen.rowCount
                        delegate: PurchaseCard {
                            required property int index
                            width: cards.width
                            rowIndex: index
                            info: {
                                const list = screen.provider.purchases
                                const chosen = screen.provider.selectedIds
                                return list && chosen && screen.language ? book.row(index) : book.row(index)
                            }
                            wide: screen.wide
                            selecting: screen.selecting
                            active: cursor.activeRow === index
                            onOpened: book.openPurchase(index)
                            onLongPressed: book.longPress(index)
                        }
                    }
                }

                Rectangle {
                    objectName: "purchasesPagerCard"
                    visible: screen.rowCount > 0 && screen.provider.totalPages > 1
                             && !(screen.provider.loading && !screen.provider.loaded)
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    implicitHeight: pager.implicitHeight + 24
                    radius: 24
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    PaginationBar {
                        id: pager
                        objectName: "purchasesPager"
                        anchors.centerIn: parent
                        page: screen.provider.page
                        totalPages: screen.provider.totalPages
                        disabled: screen.provider.loading
                        onPageRequested: p => screen.provider.setPage(p)
                    }
                }
            }
        }
    }

    // ---- the bulk-pay bar, pinned to the bottom while selecting
    Rectangle {
        id: bulkBar
        objectName: "purchasesBulkBar"
        visible: screen.selecting
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        implicitHeight: barContent.implicitHeight + 24
        color: "#FFFFFF"
        // Raised above the page (elevation 12).
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.top
            height: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "#00000000" }
                GradientStop { position: 1; color: "#1A000000" }
            }
        }
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; height: 1; color: "#E2E8F0" }

        ColumnLayout {
            id: barContent
            x: 16
            y: 12
            width: Math.min(1280, parent.width - 32)
            spacing: 6

            // From 640 one row: summary, select-all, pay, cancel; below, the summary and cancel
            // over select-all and pay in equal halves.
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        objectName: "bulkBarCount"
                        Layout.fillWidth: true
                        text: { const ids = screen.provider.selectedIds; return ids && screen.language !== undefined ? book.bulkCountText() : "" }
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: "#64748B"
                    }
                    Text {
                        objectName: "bulkBarTotal"
                        text: { const ids = screen.provider.selectedIds; return ids && screen.language !== undefined ? book.bulkTotalText() : "" }
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 17
                        font.weight: Font.Black
                        color: "#059669"
                    }
                }
                BarButton {
                    objectName: "bulkSelectAll"
                    visible: screen.labelled
                    label: screen.bulkSelectLabel
                    onClicked: screen.provider.toggleSelectAll()
                }
                BarButton {
                    objectName: "bulkMarkPaid"
                    visible: screen.labelled
                    primary: true
                    iconCode: 0xE077 // circle-alert, as on the due line
                    label: qsTr("purchases.markPaid")
                    busy: screen.provider.paying
                    enabled: screen.bulkCanPay
                    onClicked: book.bulkPay()
                }
                AbstractButton {
                    id: cancelSelect
                    objectName: "bulkCancel"
                    implicitWidth: 40
                    implicitHeight: 40
                    focusPolicy: Qt.NoFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("common.cancel")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("common.cancel")
                    onClicked: screen.provider.cancelSelecting()
                    background: Rectangle {
                        radius: 12
                        color: cancelSelect.down ? "#F1F5F9" : "#FFFFFF"
                        border.width: 1
                        border.color: "#E2E8F0"
                    }
                    contentItem: Item {
                        AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 16; color: "#475569" } // x
                    }
                }
            }
            RowLayout {
                visible: !screen.labelled
                Layout.fillWidth: true
                spacing: 6
                BarButton {
                    objectName: "bulkSelectAllNarrow"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: screen.bulkSelectLabel
                    onClicked: screen.provider.toggleSelectAll()
                }
                BarButton {
                    objectName: "bulkMarkPaidNarrow"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    primary: true
                    iconCode: 0xE077
                    label: qsTr("purchases.markPaid")
                    busy: screen.provider.paying
                    enabled: screen.bulkCanPay
                    onClicked: book.bulkPay()
                }
            }
        }
    }
}
