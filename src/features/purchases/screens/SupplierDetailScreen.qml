import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/suppliers/:id": one supplier's account. The book column (what is owed, the figures, the
// contacts, a new purchase, the notes) beside three tabs: the dues to tick and pay, the
// purchase history page by page, and the products bought here to buy again. Its
// SupplierDetailState loads and decides; this view lays it out.
Rectangle {
    id: screen
    objectName: "supplierDetailScreen"

    property var supplierId: null
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= 768
    readonly property real inset: wide ? 24 : 16
    readonly property alias detail: account
    readonly property var s: account.supplier

    color: "#F8FAFC"

    SupplierDetailState {
        id: account
        view: screen
        supplierId: screen.supplierId ? String(screen.supplierId) : ""
    }
    Component.onDestruction: account.viewGone()

    // ---- small pieces

    component EmptyLine: ColumnLayout {
        property int icon: 0
        property string text
        spacing: 10
        AppIcon { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 32; codePoint: parent.icon; size: 32; color: "#CBD5E1" }
        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: parent.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#94A3B8"
        }
    }

    component SmallOutlined: Button {
        id: small
        property string label
        implicitHeight: 32
        leftPadding: 12
        rightPadding: 12
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 10
            color: small.down ? "#F1F5F9" : "#FFFFFF"
            border.width: 1
            border.color: "#CBD5E1"
        }
        contentItem: Label {
            text: small.label.toUpperCase()
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 11
            font.weight: Font.Black
            color: "#334155"
        }
    }

    component TickBox: Rectangle {
        property bool ticked: false
        implicitWidth: 20
        implicitHeight: 20
        radius: 6
        color: ticked ? tickColor : "#FFFFFF"
        border.width: ticked ? 0 : 2
        border.color: "#CBD5E1"
        property color tickColor: "#059669"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(150) } }
        AppIcon {
            anchors.centerIn: parent
            visible: parent.ticked
            codePoint: 0xE06C // check
            size: 13
            color: "#FFFFFF"
        }
    }

    component ContactButton: Button {
        id: contact
        property int glyph: 0
        property color iconColor: "#334155"
        property string label
        property bool leftToRight: false
        property int trailingIcon: 0
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 48
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 14
            color: contact.down ? "#F1F5F9" : "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: Item {
            RowLayout {
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                spacing: 8
                LayoutMirroring.enabled: contact.leftToRight ? false : Qt.application.layoutDirection === Qt.RightToLeft
                LayoutMirroring.childrenInherit: true
                AppIcon { codePoint: contact.glyph; size: 16; color: contact.iconColor }
                Label {
                    Layout.fillWidth: true
                    text: contact.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: "#334155"
                }
                AppIcon { visible: contact.trailingIcon !== 0; codePoint: contact.trailingIcon; size: 14; color: "#94A3B8" }
            }
        }
    }

    component Stat: ColumnLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: parent.label.toUpperCase()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 10
            font.weight: Font.Black
            color: "#94A3B8"
        }
        Label {
            id: statValue
            Layout.fillWidth: true
            text: parent.value
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Black
            color: "#0F172A"
            elide: Text.ElideRight
        }
    }

    // ---- the page

    PageLoader {
        objectName: "supplierDetailLoader"
        visible: account.loadingSupplier
        anchors.centerIn: parent
        width: parent.width - 96
        fill: true
    }

    ColumnLayout {
        objectName: "supplierDetailFailed"
        visible: !account.loadingSupplier && !account.hasSupplier
        x: (parent.width - width) / 2
        y: screen.inset
        width: Math.min(1280, parent.width - 2 * screen.inset)
        spacing: 24
        PageHeader {
            Layout.fillWidth: true
            title: qsTr("nav.suppliers")
            backPath: "/suppliers"
        }
        QueryErrorState {
            objectName: "supplierDetailError"
            Layout.fillWidth: true
            variant: "page"
            message: account.errorText
            onRetry: account.retry()
        }
    }

    AppRefreshIndicator {
        visible: !account.loadingSupplier && account.hasSupplier
        anchors.fill: parent
        target: account
        flickable: flick

        Flickable {
            id: flick
            objectName: "supplierDetailFlick"
            clip: true
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.implicitHeight + 2 * screen.inset + account.bottomRoom
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(1280, flick.width - 2 * screen.inset)
                x: (flick.width - width) / 2
                y: screen.inset
                spacing: 24

                PageHeader {
                    Layout.fillWidth: true
                    compact: true
                    title: screen.s.name !== undefined ? screen.s.name : ""
                    backPath: "/suppliers"
                    refresh: () => account.reload()
                    titleView: Component {
                        RowLayout {
                            spacing: 12
                            SupplierInitial {
                                objectName: "supplierDetailInitial"
                                size: 56
                                initial: screen.s.initial !== undefined ? screen.s.initial : "?"
                                owed: false
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    objectName: "supplierDetailName"
                                    Layout.fillWidth: true
                                    text: screen.s.name !== undefined ? screen.s.name : ""
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: screen.wide ? 24 : 19
                                    font.weight: Font.Black
                                    color: "#0F172A"
                                }
                                Label {
                                    objectName: "supplierDetailSubtitle"
                                    Layout.fillWidth: true
                                    text: screen.s.hasPhone ? screen.s.phone : qsTr("nav.suppliers")
                                    textFormat: Text.PlainText
                                    // A number reads left to right in every language.
                                    horizontalAlignment: screen.s.hasPhone ? Text.AlignLeft : Text.AlignLeading
                                    LayoutMirroring.enabled: screen.s.hasPhone ? false : Qt.application.layoutDirection === Qt.RightToLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: "#64748B"
                                }
                            }
                        }
                    }
                    actions: RoundButton {
                        id: editButton
                        objectName: "supplierEdit"
                        implicitWidth: 44
                        implicitHeight: 44
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("common.edit")
                        Accessible.name: qsTr("common.edit")
                        onClicked: account.edit()
                        background: Rectangle {
                            radius: 14
                            color: editButton.down ? "#F1F5F9" : "#FFFFFF"
                            border.width: 1
                            border.color: "#E2E8F0"
                        }
                        contentItem: Item {
                            AppIcon { anchors.centerIn: parent; codePoint: 0xE1F9; size: 18; color: "#334155" } // pencil
                        }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: screen.wide ? 2 : 1
                    columnSpacing: 24
                    rowSpacing: 24

                    // ---- the book column
                    ColumnLayout {
                        objectName: "supplierBook"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 5
                        Layout.alignment: Qt.AlignTop
                        spacing: 16

                        Rectangle {
                            objectName: "supplierOwedCard"
                            Layout.fillWidth: true
                            implicitHeight: owedColumn.implicitHeight + 40
                            radius: 28
                            color: "#FFFFFF"
                            border.width: 1
                            border.color: "#E2E8F0"
                            ColumnLayout {
                                id: owedColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 10
                                RowLayout {
                                    spacing: 6
                                    AppIcon { codePoint: 0xE204; size: 14; color: "#94A3B8" } // wallet
                                    Label {
                                        text: qsTr("suppliers.owed").toUpperCase()
                                        textFormat: Text.PlainText
                                        font.pixelSize: 11
                                        font.weight: Font.Black
                                        font.letterSpacing: 0.5
                                        color: "#64748B"
                                    }
                                }
                                Label {
                                    objectName: "supplierOwedAmount"
                                    visible: screen.s.owes === true
                                    Layout.fillWidth: true
                                    text: screen.s.owedText !== undefined ? screen.s.owedText : ""
                                    textFormat: Text.PlainText
                                    font.pixelSize: 34
                                    font.weight: Font.Black
                                    color: "#B45309"
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: 14
                                }
                                RowLayout {
                                    objectName: "supplierSettled"
                                    visible: screen.s.owes !== true
                                    spacing: 8
                                    AppIcon { codePoint: 0xE226; size: 24; color: "#059669" } // circle-check
                                    Label {
                                        text: qsTr("suppliers.settled")
                                        textFormat: Text.PlainText
                                        font.pixelSize: 24
                                        font.weight: Font.Black
                                        color: "#059669"
                                    }
                                }
                                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#F1F5F9" }
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 12
                                    Stat { label: qsTr("suppliers.totalBought"); value: screen.s.totalBought !== undefined ? screen.s.totalBought : "" }
                                    Stat { label: qsTr("suppliers.totalPaid"); value: screen.s.totalPaid !== undefined ? screen.s.totalPaid : "" }
                                    Stat { label: qsTr("suppliers.tabPurchases"); value: screen.s.purchases !== undefined ? screen.s.purchases : "" }
                                }
                            }
                        }

                        RowLayout {
                            objectName: "supplierContacts"
                            visible: screen.s.hasPhone === true
                            Layout.fillWidth: true
                            spacing: 8
                            ContactButton {
                                objectName: "supplierCopyPhone"
                                visible: screen.wide
                                glyph: 0xE133 // phone
                                iconColor: "#0F766E"
                                label: screen.s.phone !== undefined ? screen.s.phone : ""
                                leftToRight: true
                                trailingIcon: 0xE09E // copy
                                ToolTip.visible: hovered
                                ToolTip.text: qsTr("pay.copyNumber")
                                onClicked: account.copyPhone()
                            }
                            ContactButton {
                                objectName: "supplierCall"
                                visible: !screen.wide
                                glyph: 0xE133 // phone
                                iconColor: "#0F766E"
                                label: qsTr("suppliers.call")
                                onClicked: account.call()
                            }
                            ContactButton {
                                objectName: "supplierMessage"
                                glyph: 0xE152 // send
                                iconColor: "#059669"
                                label: qsTr("suppliers.whatsapp")
                                onClicked: account.message()
                            }
                        }
                        ContactButton {
                            objectName: "supplierAddPhone"
                            visible: screen.s.hasPhone !== true
                            glyph: 0xE133 // phone
                            iconColor: "#94A3B8"
                            label: qsTr("suppliers.addPhone")
                            onClicked: account.edit()
                        }

                        Button {
                            id: newPurchase
                            objectName: "supplierNewPurchase"
                            Layout.fillWidth: true
                            implicitHeight: 48
                            focusPolicy: Qt.NoFocus
                            onClicked: account.newPurchase()
                            background: Rectangle { radius: 14; color: newPurchase.down ? "#115E59" : "#0F766E" }
                            contentItem: RowLayout {
                                spacing: 8
                                Item { Layout.fillWidth: true }
                                AppIcon { codePoint: 0xE13D; size: 18; color: "#FFFFFF" } // plus
                                Label { text: qsTr("suppliers.newPurchase"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#FFFFFF" }
                                Item { Layout.fillWidth: true }
                            }
                        }

                        Rectangle {
                            objectName: "supplierNotes"
                            visible: screen.s.notes !== undefined && screen.s.notes.length > 0
                            Layout.fillWidth: true
                            implicitHeight: notesText.implicitHeight + 28
                            radius: 16
                            color: "#FFFBEB"
                            border.width: 1
                            border.color: "#FEF3C7"
                            Label {
                                id: notesText
                                anchors.fill: parent
                                anchors.margins: 14
                                text: screen.s.notes !== undefined ? screen.s.notes : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: "#78350F"
                            }
                        }
                    }

                    // ---- the tabs column
                    ColumnLayout {
                        objectName: "supplierTabs"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 7
                        Layout.alignment: Qt.AlignTop
                        spacing: 16

                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 48
                            radius: 16
                            color: "#F1F5F9"
                            RowLayout {
                                anchors.fill: parent
                                anchors.margins: 4
                                spacing: 4
                                Repeater {
                                    model: account.tabs
                                    delegate: AbstractButton {
                                        id: tabButton
                                        required property var modelData
                                        objectName: "supplierTab_" + modelData.key
                                        readonly property bool current: account.tab === modelData.key
                                        Layout.fillWidth: true
                                        Layout.preferredWidth: 1
                                        Layout.fillHeight: true
                                        focusPolicy: Qt.NoFocus
                                        onClicked: account.tab = modelData.key
                                        background: Rectangle {
                                            radius: 12
                                            color: tabButton.current ? "#FFFFFF" : "transparent"
                                            border.width: tabButton.current ? 1 : 0
                                            border.color: "#E2E8F0"
                                        }
                                        contentItem: Label {
                                            text: tabButton.modelData.label
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignHCenter
                                            verticalAlignment: Text.AlignVCenter
                                            elide: Text.ElideRight
                                            font.pixelSize: screen.wide ? 12 : 11
                                            font.weight: Font.Black
                                            color: tabButton.current ? "#0F172A" : "#64748B"
                                        }
                                    }
                                }
                            }
                        }

                        // A new tab content at each switch: the products' search starts empty.
                        Loader {
                            id: tabContent
                            Layout.fillWidth: true
                            sourceComponent: account.tab === "products" ? productsTab
                                           : account.tab === "purchases" ? historyTab : dueTab
                        }
                    }
                }
            }
        }
    }

    // ---- the due tab

    Component {
        id: dueTab
        ColumnLayout {
            objectName: "supplierDueTab"
            spacing: 8
            PageLoader {
                objectName: "supplierDueLoader"
                visible: account.loadingDue
                Layout.fillWidth: true
                fill: true
            }
            RowLayout {
                visible: !account.loadingDue && account.dueCount > 0
                Layout.fillWidth: true
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    text: qsTr("suppliers.payHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "#64748B"
                }
                SmallOutlined {
                    objectName: "supplierDueSelectAll"
                    label: account.allDueTicked ? qsTr("purchases.selectNone") : qsTr("purchases.selectAll")
                    onClicked: account.selectAllDue()
                }
            }
            Repeater {
                model: account.loadingDue ? [] : account.dueRows
                delegate: Rectangle {
                    id: dueRow
                    required property var modelData
                    required property int index
                    objectName: "supplierDueRow" + index
                    Layout.fillWidth: true
                    implicitHeight: dueContent.implicitHeight + 28
                    radius: 18
                    color: modelData.ticked ? "#ECFDF5" : "#FFFFFF"
                    border.width: 1
                    border.color: modelData.ticked ? "#34D399" : "#E2E8F0"

                    MouseArea {
                        objectName: "supplierDueRowTap"
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: account.toggleDue(dueRow.modelData.id)
                    }
                    RowLayout {
                        id: dueContent
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 12
                        TickBox {
                            objectName: "supplierDueTick"
                            ticked: dueRow.modelData.ticked
                            Accessible.role: Accessible.CheckBox
                            Accessible.checkable: true
                            Accessible.checked: dueRow.modelData.ticked
                            Accessible.name: dueRow.modelData.ticked ? qsTr("purchases.deselectOne") : qsTr("purchases.selectOne")
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Flow {
                                Layout.fillWidth: true
                                spacing: 8
                                Label {
                                    text: dueRow.modelData.date
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                    font.weight: Font.Black
                                    color: "#0F172A"
                                }
                                PurchaseStatusBadge { status: dueRow.modelData.status }
                            }
                            Label {
                                Layout.fillWidth: true
                                text: dueRow.modelData.meta
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: "#64748B"
                            }
                        }
                        ColumnLayout {
                            spacing: 0
                            Label {
                                Layout.alignment: Qt.AlignRight
                                text: qsTr("purchases.due").toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.weight: Font.Black
                                color: "#94A3B8"
                            }
                            Label {
                                objectName: "supplierDueAmount"
                                Layout.alignment: Qt.AlignRight
                                text: dueRow.modelData.dueText
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                font.weight: Font.Black
                                color: "#B45309"
                            }
                        }
                        RoundButton {
                            id: openDue
                            objectName: "supplierDueOpen"
                            implicitWidth: 36
                            implicitHeight: 36
                            focusPolicy: Qt.NoFocus
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("suppliers.openPurchase")
                            Accessible.name: qsTr("suppliers.openPurchase")
                            onClicked: account.openPurchase(dueRow.modelData.id)
                            background: Rectangle { radius: 18; color: openDue.down ? "#E2E8F0" : "#F8FAFC" }
                            contentItem: Item {
                                AppIcon {
                                    anchors.centerIn: parent
                                    codePoint: Qt.application.layoutDirection === Qt.RightToLeft ? 0xE06E : 0xE06F
                                    mirrorsInRtl: false // the glyph is already picked by direction
                                    size: 16
                                    color: "#64748B"
                                }
                            }
                        }
                    }
                }
            }
            EmptyLine {
                objectName: "supplierNoDue"
                visible: !account.loadingDue && account.dueCount === 0
                Layout.fillWidth: true
                icon: 0xE226 // circle-check
                text: qsTr("suppliers.noDue")
            }
        }
    }

    // ---- the history tab

    Component {
        id: historyTab
        ColumnLayout {
            objectName: "supplierHistoryTab"
            spacing: 8
            readonly property var rows: account.historyRows
            PageLoader {
                visible: account.loadingHistory && parent.rows.length === 0
                Layout.fillWidth: true
                fill: true
            }
            EmptyLine {
                objectName: "supplierNoHistory"
                visible: !account.loadingHistory && parent.rows.length === 0
                Layout.fillWidth: true
                icon: 0xE3D3 // receipt
                text: qsTr("purchases.empty")
            }
            Repeater {
                model: parent.rows
                delegate: Rectangle {
                    id: historyRow
                    required property var modelData
                    required property int index
                    objectName: "supplierHistoryRow" + index
                    Layout.fillWidth: true
                    implicitHeight: historyContent.implicitHeight + 28
                    radius: 18
                    color: historyTap.containsMouse ? "#F8FAFC" : "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    MouseArea {
                        id: historyTap
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: account.openPurchase(historyRow.modelData.id)
                    }
                    RowLayout {
                        id: historyContent
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Flow {
                                Layout.fillWidth: true
                                spacing: 8
                                Label {
                                    text: historyRow.modelData.date
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                    font.weight: Font.Black
                                    color: "#0F172A"
                                }
                                PurchaseStatusBadge { status: historyRow.modelData.status }
                            }
                            Label {
                                visible: historyRow.modelData.invoice.length > 0
                                Layout.fillWidth: true
                                text: historyRow.modelData.invoice
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: "#64748B"
                            }
                        }
                        ColumnLayout {
                            spacing: 2
                            Label {
                                Layout.alignment: Qt.AlignRight
                                text: historyRow.modelData.total
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                font.weight: Font.Black
                                color: "#0F172A"
                            }
                            Label {
                                visible: historyRow.modelData.dueLine.length > 0
                                Layout.alignment: Qt.AlignRight
                                text: historyRow.modelData.dueLine
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                color: "#B45309"
                            }
                        }
                        AppIcon {
                            codePoint: Qt.application.layoutDirection === Qt.RightToLeft ? 0xE06E : 0xE06F
                            mirrorsInRtl: false // the glyph is already picked by direction
                            size: 16
                            color: "#94A3B8"
                        }
                    }
                }
            }
            PaginationBar {
                objectName: "supplierHistoryPager"
                visible: account.historyPages > 1 && parent.rows.length > 0
                Layout.fillWidth: true
                Layout.topMargin: 8
                page: account.historyPage
                totalPages: account.historyPages
                disabled: account.loadingHistory
                onPageRequested: page => account.goToHistoryPage(page)
            }
        }
    }

    // ---- the products tab

    Component {
        id: productsTab
        ColumnLayout {
            objectName: "supplierProductsTab"
            spacing: 8
            readonly property var rows: account.productRows
            PageLoader {
                visible: account.loadingProducts && account.productCount === 0
                Layout.fillWidth: true
                fill: true
            }
            EmptyLine {
                objectName: "supplierNoProducts"
                visible: !account.loadingProducts && account.productCount === 0
                Layout.fillWidth: true
                icon: 0xE129 // package
                text: qsTr("suppliers.noProducts")
            }
            SearchField {
                objectName: "supplierProductSearch"
                visible: account.productSearchShown
                Layout.fillWidth: true
                hint: qsTr("common.search")
                debounce: 300
                boxHeight: 44
                onChanged: text => account.productSearch = text
            }
            RowLayout {
                visible: account.productCount > 0
                Layout.fillWidth: true
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    text: qsTr("suppliers.reorderHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "#64748B"
                }
                SmallOutlined {
                    objectName: "supplierProductsSelectAll"
                    visible: parent.parent.rows.length > 0
                    label: account.allShownPicked ? qsTr("purchases.selectNone") : qsTr("purchases.selectAll")
                    onClicked: account.selectAllProducts()
                }
            }
            EmptyLine {
                objectName: "supplierNoProductMatch"
                visible: account.productCount > 0 && parent.rows.length === 0
                Layout.fillWidth: true
                icon: 0xE151 // search
                text: qsTr("common.noData")
            }
            Repeater {
                model: parent.rows
                delegate: Rectangle {
                    id: productRow
                    required property var modelData
                    required property int index
                    objectName: "supplierProductRow" + index
                    Layout.fillWidth: true
                    implicitHeight: productContent.implicitHeight + 24
                    radius: 18
                    color: modelData.picked ? "#F0FDFA" : "#FFFFFF"
                    border.width: 1
                    border.color: modelData.picked ? "#2DD4BF" : "#E2E8F0"
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: account.toggleProduct(productRow.modelData.id)
                    }
                    RowLayout {
                        id: productContent
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        TickBox {
                            ticked: productRow.modelData.picked
                            tickColor: "#0F766E"
                            Accessible.role: Accessible.CheckBox
                            Accessible.checkable: true
                            Accessible.checked: productRow.modelData.picked
                            Accessible.name: productRow.modelData.name
                        }
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 12
                            color: "#F1F5F9"
                            AppIcon { anchors.centerIn: parent; codePoint: 0xE129; size: 18; color: "#94A3B8" } // package
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: productRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 14
                                font.weight: Font.Black
                                color: "#0F172A"
                            }
                            Label {
                                Layout.fillWidth: true
                                text: productRow.modelData.meta
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: "#64748B"
                            }
                        }
                        ColumnLayout {
                            spacing: 0
                            Label {
                                Layout.alignment: Qt.AlignRight
                                text: qsTr("suppliers.lastCost").toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.weight: Font.Black
                                color: "#94A3B8"
                            }
                            Label {
                                Layout.alignment: Qt.AlignRight
                                text: productRow.modelData.cost
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                font.weight: Font.Black
                                color: "#0F172A"
                            }
                        }
                    }
                }
            }
        }
    }

    // ---- the bottom bars

    component BottomBar: Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 76
        color: "#FFFFFF"
        // The raised edge.
        Rectangle {
            anchors.bottom: parent.top
            width: parent.width
            height: 12
            gradient: Gradient {
                GradientStop { position: 0; color: "#000F172A" }
                GradientStop { position: 1; color: "#140F172A" }
            }
        }
        Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
    }

    BottomBar {
        objectName: "supplierPayBar"
        visible: account.payBarShown
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: screen.inset
            anchors.rightMargin: screen.inset
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: "supplierPayCount"
                    Layout.fillWidth: true
                    text: account.payCountText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: "#64748B"
                }
                Label {
                    objectName: "supplierPayTotal"
                    Layout.fillWidth: true
                    text: account.payTotalText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.weight: Font.Black
                    color: "#059669"
                }
            }
            Button {
                id: markPaid
                objectName: "supplierMarkPaid"
                implicitHeight: 44
                enabled: account.canPay
                focusPolicy: Qt.NoFocus
                onClicked: account.pay()
                background: Rectangle { radius: 14; color: markPaid.down ? "#047857" : "#059669"; opacity: markPaid.enabled || account.paying ? 1 : 0.5 }
                contentItem: RowLayout {
                    spacing: 8
                    AppSpinner {
                        visible: account.paying
                        color: "#FFFFFF"
                        implicitWidth: 16
                        implicitHeight: 16
                    }
                    AppIcon { visible: !account.paying; codePoint: 0xE06C; size: 16; color: "#FFFFFF" } // check
                    Label { text: qsTr("purchases.markPaid"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#FFFFFF" }
                }
            }
        }
    }

    BottomBar {
        objectName: "supplierBuyBar"
        visible: account.buyBarShown
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: screen.inset
            anchors.rightMargin: screen.inset
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    Layout.fillWidth: true
                    text: screen.s.name !== undefined ? screen.s.name : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: "#64748B"
                }
                Label {
                    objectName: "supplierBuyCount"
                    Layout.fillWidth: true
                    text: account.buyCountText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.weight: Font.Black
                    color: "#0F172A"
                }
            }
            Button {
                id: buy
                objectName: "supplierBuySelected"
                implicitHeight: 44
                focusPolicy: Qt.NoFocus
                onClicked: account.buySelected()
                background: Rectangle { radius: 14; color: buy.down ? "#115E59" : "#0F766E" }
                contentItem: RowLayout {
                    spacing: 8
                    AppIcon { codePoint: 0xE15C; size: 16; color: "#FFFFFF" } // shopping-cart
                    Label { text: qsTr("suppliers.buySelected"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#FFFFFF" }
                }
            }
        }
    }
}
