import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/customers": the customer accounts with their figures, the search, one page of rows with
// their dues and the pager. The directory's state is its CustomersProvider; texts and actions
// come from CustomersScreenState. From a row the user opens the account, receives a payment or
// sends a due reminder.
Rectangle {
    id: screen
    objectName: "customersScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool labelled: windowWidth >= 640
    readonly property bool wide: windowWidth >= 768
    readonly property bool desk: windowWidth >= 1024
    readonly property alias provider: directory
    readonly property alias pageState: page
    property int seenGeneration: 0

    color: "#F8FAFC"

    CustomersProvider { id: directory }
    CustomersScreenState {
        id: page
        provider: directory
        view: screen
    }
    RowCursor {
        id: cursor
        rowCount: directory.rowCount
        onOpenRow: index => screen.openRow(index)
    }
    Connections {
        target: directory
        function onChanged() { cursor.resetActiveRow() }
    }
    PageActionBinding {
        actions: Object.assign({ newItem: () => page.openCreate() }, cursor.rowActions)
    }

    function openRow(index) {
        const target = page.rowLocation(index)
        if (target !== "" && AppRouter)
            AppRouter.goWithReturn(target)
    }
    // A store switched since this page last looked (0 at start): reset after the frame.
    function checkStore() {
        const generation = AppStateProvider ? AppStateProvider.storeGeneration : 0
        if (generation === seenGeneration)
            return
        seenGeneration = generation
        Qt.callLater(() => {
            if (!screen.visible)
                return
            search.text = ""
            directory.resetForStoreSwitch()
        })
    }
    Connections {
        target: AppStateProvider
        function onChanged() { screen.checkStore() }
    }
    Component.onCompleted: checkStore()
    Component.onDestruction: directory.dispose()

    component Pill: AbstractButton {
        id: pill
        property int iconCode: 0
        property string label
        implicitHeight: screen.wide ? 56 : 48
        implicitWidth: screen.labelled ? pillRow.implicitWidth + 28 : implicitHeight
        // The filter and export pills have no action yet: drawn in their disabled look.
        enabled: false
        opacity: 0.5
        focusPolicy: Qt.NoFocus
        background: Rectangle { radius: 22; color: "#FFFFFF"; border.width: 1; border.color: "#E2E8F0" }
        contentItem: Item {
            RowLayout {
                id: pillRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: pill.iconCode; size: 18; color: "#475569" }
                Label {
                    visible: screen.labelled
                    text: pill.label.toUpperCase()
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: "#475569"
                }
            }
        }
    }

    component AddButton: Button {
        id: add
        objectName: "customersAdd"
        implicitHeight: 44
        focusPolicy: Qt.NoFocus
        onClicked: page.openCreate()
        background: Rectangle { radius: 14; color: add.down ? "#1D4ED8" : "#2563EB" }
        contentItem: RowLayout {
            spacing: 8
            AppIcon { codePoint: 0xE1A2; size: 18; color: "#FFFFFF" } // user-plus
            Label { text: qsTr("customers.add_new"); font.weight: Font.Bold; color: "#FFFFFF" }
        }
    }

    AppRefreshIndicator {
        id: refresher
        anchors.fill: parent
        target: page
        // Pull-to-refresh below 1024; the header's refresh button from there.
        flickable: screen.desk ? null : flick

        Flickable {
            id: flick
            // The page scrolls under the shell's top bar, never over it.
            clip: true
            objectName: "customersFlick"
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.implicitHeight + 48
            boundsBehavior: Flickable.DragOverBounds
            // Always pullable, also when short.
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(1280, flick.width - (screen.wide ? 48 : 32))
                x: (flick.width - width) / 2
                y: 24
                spacing: screen.wide ? 24 : 16

                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("customers.title")
                    subtitle: qsTr("customers.subtitle")
                    refresh: () => page.reloadFromServer()
                    actions: AddButton {}
                }

                GridLayout {
                    objectName: "customersFigures"
                    Layout.fillWidth: true
                    columns: screen.wide ? 3 : 2
                    columnSpacing: 16
                    rowSpacing: 16
                    // The figures are the screen's reading of the directory's stats: the stats are
                    // read into a value, so the binding follows them (a bare mention is compiled away).
                    readonly property var figures: {
                        const stats = directory.stats
                        const language = Translations ? Translations.locale : "" // and the language the figures are written in
                        return stats === undefined || language === undefined ? page.figures() : page.figures()
                    }

                    StatCard {
                        objectName: "figureCustomers"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconCode: 0xE1A4 // users
                        tone: "blue"
                        label: qsTr("customers.total_customers")
                        value: parent.figures.customers
                        hint: qsTr("customers.badgeDirectory")
                        reserveMeterSpace: screen.wide
                    }
                    StatCard {
                        objectName: "figureDue"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        iconCode: 0xE204 // wallet
                        // The stat cards' green is their "emerald" tone (an unknown name draws slate).
                        tone: "emerald"
                        label: qsTr("customers.total_baki")
                        value: parent.figures.due
                        hint: qsTr("customers.badgeReceivables")
                        reserveMeterSpace: screen.wide
                    }
                    StatCard {
                        objectName: "figureWithDue"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.columnSpan: screen.wide ? 1 : 2
                        iconCode: 0xE077 // circle-alert
                        tone: parent.figures.withDueTone
                        label: qsTr("customers.due")
                        value: parent.figures.withDue
                        valueSuffix: parent.figures.withDueSuffix
                        hint: parent.figures.withDueHint
                        meterValue: parent.figures.meterValue
                        meterMax: parent.figures.meterMax
                        tintValue: true
                    }
                }

                Rectangle {
                    objectName: "customersPanel"
                    Layout.fillWidth: true
                    implicitHeight: panel.implicitHeight
                    radius: 24
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"

                    ColumnLayout {
                        id: panel
                        width: parent.width
                        spacing: 0

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.margins: screen.wide ? 20 : 12
                            spacing: 10
                            TextField {
                                id: search
                                objectName: "customersSearch"
                                Layout.fillWidth: true
                                implicitHeight: screen.wide ? 56 : 48
                                leftPadding: LayoutMirroring.enabled ? 12 : 44
                                rightPadding: LayoutMirroring.enabled ? 44 : 12
                                placeholderText: qsTr("common.search") + "..."
                                onTextChanged: directory.setSearch(text)
                                background: Rectangle {
                                    radius: 22
                                    color: "#F8FAFC"
                                    border.width: 1
                                    border.color: search.activeFocus ? "#2563EB" : "#E2E8F0"
                                }
                                AppIcon {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    codePoint: 0xE151 // search
                                    size: 18
                                    color: "#94A3B8"
                                }
                            }
                            Pill { objectName: "customersFilter"; iconCode: 0xE0DC; label: qsTr("common.filter") }
                            Pill { objectName: "customersExport"; iconCode: 0xE0B2; label: qsTr("common.export") }
                        }

                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }

                        // ---- the list, first match wins
                        PageLoader {
                            objectName: "customersLoader"
                            visible: directory.loading
                            Layout.fillWidth: true
                            Layout.topMargin: 80
                            Layout.bottomMargin: 80
                            fill: true
                        }
                        QueryErrorState {
                            objectName: "customersError"
                            visible: !directory.loading && directory.error !== undefined && directory.error !== null
                                     && directory.rowCount === 0
                            Layout.fillWidth: true
                            Layout.margins: 24
                            variant: "page"
                            message: directory.error ? directory.error : ""
                            onRetry: directory.refresh()
                        }
                        Label {
                            objectName: "customersNoMatches"
                            visible: !directory.loading && !directory.error && directory.rowCount === 0 && directory.isSearching
                            Layout.fillWidth: true
                            Layout.margins: 48
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: qsTr("customers.noMatches")
                            color: "#64748B"
                        }
                        ColumnLayout {
                            objectName: "customersEmpty"
                            visible: !directory.loading && !directory.error && directory.rowCount === 0 && !directory.isSearching
                            Layout.fillWidth: true
                            Layout.margins: 48
                            spacing: 12
                            Rectangle {
                                Layout.alignment: Qt.AlignHCenter
                                implicitWidth: 64
                                implicitHeight: 64
                                radius: 20
                                color: "#EFF6FF"
                                AppIcon { anchors.centerIn: parent; codePoint: 0xE1A4; size: 28; color: "#2563EB" }
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTr("customers.empty_title")
                                font.pixelSize: 18
                                font.weight: Font.Black
                                color: "#0F172A"
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                Layout.maximumWidth: 320
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr("customers.empty_desc")
                                color: "#64748B"
                            }
                            AddButton { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 8 }
                        }

                        // A plain Column holds the rows: a Repeater whose model changes must not sit
                        // directly in a layout.
                        Column {
                            Layout.fillWidth: true
                            Repeater {
                                id: rows
                                model: directory.loading ? 0 : directory.rowCount
                                delegate: CustomerRow {
                                    required property int index
                                    width: parent ? parent.width : 0
                                    rowIndex: index
                                    // Read into a value so the row follows the directory (a bare mention is compiled away).
                                    info: {
                                        const customers = directory.customers
                                        const language = Translations ? Translations.locale : ""
                                        return customers === undefined || language === undefined ? page.row(index) : page.row(index)
                                    }
                                    wide: screen.wide
                                    active: cursor.activeRow === index
                                    onOpened: screen.openRow(index)
                                    onReceive: page.receive(index)
                                    onRemind: page.remind(index)
                                }
                            }
                        }

                        // ---- the footer
                        Rectangle {
                            visible: !directory.loading && directory.rowCount > 0
                            Layout.fillWidth: true
                            implicitHeight: 1
                            color: "#E2E8F0"
                        }
                        RowLayout {
                            objectName: "customersFooter"
                            visible: !directory.loading && directory.rowCount > 0
                            Layout.fillWidth: true
                            Layout.margins: screen.wide ? 20 : 12
                            spacing: 12
                            Label {
                                objectName: "customersCaption"
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                textFormat: Text.StyledText
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                color: "#64748B"
                                // The numbers come from our own formatters; nothing from the server.
                                text: {
                                    directory.rowCount; directory.total; Translations ? Translations.locale : ""
                                    return page.captionParts().map(p => p.strong ? "<font color='#0F172A'>" + p.text + "</font>" : p.text).join(" ")
                                }
                            }
                            RowLayout {
                                objectName: "customersPager"
                                visible: directory.totalPages > 1
                                spacing: 8
                                component PagerButton: AbstractButton {
                                    id: pb
                                    property int iconCode: 0
                                    implicitWidth: 36
                                    implicitHeight: 36
                                    opacity: enabled ? 1 : 0.4
                                    focusPolicy: Qt.NoFocus
                                    background: Rectangle { radius: 12; color: pb.down ? "#E2E8F0" : "#F1F5F9" }
                                    contentItem: Item {
                                        AppIcon { anchors.centerIn: parent; codePoint: pb.iconCode; size: 16; color: "#334155" }
                                    }
                                }
                                PagerButton {
                                    objectName: "customersPrev"
                                    iconCode: 0xE06E
                                    enabled: directory.page > 1
                                    onClicked: directory.setPage(directory.page - 1)
                                }
                                Label {
                                    objectName: "customersPageLabel"
                                    text: { directory.page; directory.totalPages; Translations ? Translations.locale : ""; return page.pagerLabel() }
                                    font.pixelSize: 12
                                    font.weight: Font.Bold
                                    color: "#334155"
                                }
                                PagerButton {
                                    objectName: "customersNext"
                                    iconCode: 0xE06F
                                    enabled: directory.page < directory.totalPages
                                    onClicked: directory.setPage(directory.page + 1)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
