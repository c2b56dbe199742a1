import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/suppliers": the supplier book with its three figures, a search by name or phone, and one row
// per supplier. SuppliersScreenState loads, filters and decides; this view lays it out. The
// rows are a list view, so only the rows in sight are built: a book of thousands filters at
// every keystroke without building them all.
Rectangle {
    id: screen
    objectName: "suppliersScreen"

    // "open" (from the command palette's new-supplier action) opens the add dialog once.
    property var addSupplier: null
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= 768
    readonly property real inset: wide ? 24 : 16
    readonly property real contentWidth: Math.min(1280, width - 2 * inset)
    readonly property real panelRadius: wide ? 32 : 24
    readonly property alias pageState: page
    readonly property bool bodyShown: page.loading || page.hasError || page.visibleCount === 0

    color: "#F8FAFC"

    SuppliersScreenState {
        id: page
        view: screen
    }
    RowCursor {
        id: cursor
        rowCount: page.visibleCount
        onOpenRow: index => page.openRow(index)
        onActiveRowChanged: if (activeRow >= 0) list.positionViewAtIndex(activeRow, ListView.Contain)
    }
    Connections {
        target: page
        function onRowsReset() { cursor.resetActiveRow() }
    }
    PageActionBinding {
        actions: Object.assign({ newItem: () => page.add() }, cursor.rowActions)
    }
    Component.onDestruction: page.viewGone()

    // The palette's "new supplier" opens the dialog after the first frame, once.
    property bool _addPending: addSupplier === "open"
    Connections {
        target: screen.Window.window
        enabled: screen._addPending
        function onFrameSwapped() {
            screen._addPending = false
            page.add()
        }
    }

    component AddButton: Button {
        id: add
        objectName: "suppliersAdd"
        implicitHeight: 44
        focusPolicy: Qt.NoFocus
        onClicked: page.add()
        background: Rectangle { radius: 14; color: add.down ? "#115E59" : "#0F766E" }
        contentItem: RowLayout {
            spacing: 8
            AppIcon { codePoint: 0xE13D; size: 18; color: "#FFFFFF" } // plus
            Label { text: qsTr("suppliers.add"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#FFFFFF" }
        }
    }

    // One stretch of the list panel: the panel is drawn in pieces (top, rows, bottom), each
    // cut from one rounded, bordered rectangle, so the rows can be built only when seen.
    component PanelPiece: Item {
        property bool roundTop: false
        property bool roundBottom: false
        clip: true
        Rectangle {
            x: 0
            y: parent.roundTop ? 0 : -radius
            width: parent.width
            height: parent.height + (parent.roundTop ? 0 : radius) + (parent.roundBottom ? 0 : radius)
            radius: screen.panelRadius
            color: "#E6FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
    }

    AppRefreshIndicator {
        id: refresher
        anchors.fill: parent
        target: page
        flickable: list

        ListView {
            id: list
            objectName: "suppliersList"
            // The page scrolls under the shell's top bar, never over it.
            clip: true
            anchors.fill: parent
            boundsBehavior: Flickable.DragOverBounds
            // Always pullable, also when short.
            flickableDirection: Flickable.VerticalFlick
            reuseItems: true
            model: page.rows

            header: Item {
                width: list.width
                implicitHeight: top.implicitHeight + screen.inset

                ColumnLayout {
                    id: top
                    x: (parent.width - width) / 2
                    y: screen.inset
                    width: screen.contentWidth
                    spacing: 0

                    PageHeader {
                        Layout.fillWidth: true
                        title: qsTr("nav.suppliers")
                        subtitle: qsTr("suppliers.desc")
                        refresh: () => page.reload()
                        actions: AddButton {}
                    }

                    GridLayout {
                        objectName: "suppliersFigures"
                        Layout.fillWidth: true
                        Layout.topMargin: 20
                        Layout.bottomMargin: 20
                        columns: screen.wide ? 3 : 2
                        columnSpacing: screen.wide ? 16 : 12
                        rowSpacing: 12
                        readonly property var figures: page.figures

                        StatCard {
                            objectName: "figureSuppliers"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            iconCode: 0xE290 // building
                            tone: "teal"
                            label: qsTr("suppliers.totalSuppliers")
                            value: parent.figures.count
                            hint: qsTr("customers.badgeDirectory")
                            reserveMeterSpace: screen.wide
                        }
                        StatCard {
                            objectName: "figureOwed"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            iconCode: 0xE204 // wallet
                            tone: parent.figures.owedTone
                            tintValue: parent.figures.owedTinted
                            label: qsTr("suppliers.totalOwed")
                            value: parent.figures.owed
                            hint: qsTr("suppliers.badgePayables")
                            reserveMeterSpace: screen.wide
                        }
                        StatCard {
                            objectName: "figureWithDue"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.columnSpan: screen.wide ? 1 : 2
                            iconCode: parent.figures.withDueCheck ? 0xE226 /* circle-check */ : 0xE077 /* circle-alert */
                            tone: parent.figures.withDueTone
                            label: qsTr("suppliers.withDue")
                            value: parent.figures.withDue
                            valueSuffix: parent.figures.withDueSuffix
                            hint: parent.figures.withDueHint
                            meterValue: parent.figures.meterValue
                            meterMax: parent.figures.meterMax
                            tintValue: true
                        }
                    }

                    PanelPiece {
                        objectName: "suppliersPanel"
                        roundTop: true
                        roundBottom: screen.bodyShown
                        Layout.fillWidth: true
                        implicitHeight: panelTop.implicitHeight

                        ColumnLayout {
                            id: panelTop
                            width: parent.width
                            spacing: 0

                            TextField {
                                id: search
                                objectName: "suppliersSearch"
                                Layout.fillWidth: true
                                Layout.margins: screen.wide ? 16 : 10
                                implicitHeight: screen.wide ? 56 : 48
                                leftPadding: LayoutMirroring.enabled ? 10 : 44
                                rightPadding: LayoutMirroring.enabled ? 44 : 10
                                placeholderText: qsTr("suppliers.search")
                                text: page.search
                                onTextChanged: page.search = text
                                background: Rectangle {
                                    radius: 20
                                    color: "#F8FAFC"
                                    border.width: 1
                                    border.color: search.activeFocus ? "#0F766E" : "#E2E8F0"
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
                            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }

                            // ---- the body, first match wins
                            PageLoader {
                                objectName: "suppliersLoader"
                                visible: page.loading
                                Layout.fillWidth: true
                                Layout.topMargin: 80
                                Layout.bottomMargin: 80
                                fill: true
                            }
                            QueryErrorState {
                                objectName: "suppliersError"
                                visible: !page.loading && page.hasError
                                Layout.fillWidth: true
                                Layout.margins: 16
                                variant: "page"
                                message: page.errorText
                                onRetry: page.retry()
                            }
                            Label {
                                objectName: "suppliersNoMatches"
                                visible: !page.loading && !page.hasError && page.visibleCount === 0 && page.searching
                                Layout.fillWidth: true
                                Layout.margins: 48
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr("suppliers.noMatches")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                            ColumnLayout {
                                objectName: "suppliersEmpty"
                                visible: !page.loading && !page.hasError && page.visibleCount === 0 && !page.searching
                                Layout.fillWidth: true
                                Layout.margins: 48
                                spacing: 12
                                Rectangle {
                                    Layout.alignment: Qt.AlignHCenter
                                    implicitWidth: 72
                                    implicitHeight: 72
                                    radius: 22
                                    color: "#F0FDFA"
                                    AppIcon { anchors.centerIn: parent; codePoint: 0xE290; size: 32; color: "#0F766E" } // building
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: qsTr("suppliers.empty")
                                    textFormat: Text.PlainText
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
                                    text: qsTr("suppliers.emptyDesc")
                                    textFormat: Text.PlainText
                                    color: "#64748B"
                                }
                                AddButton { objectName: "suppliersEmptyAdd"; Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 8 }
                            }
                        }
                    }
                }
            }

            delegate: Item {
                id: slot
                required property int index
                required property string name
                required property string initial
                required property string phone
                required property bool owed
                required property string owedText
                required property string meta
                required property string metaWide

                objectName: "supplierRow" + index
                width: list.width
                height: piece.height

                PanelPiece {
                    id: piece
                    x: (parent.width - width) / 2
                    width: screen.contentWidth
                    height: frame.height + (slot.index > 0 ? 1 : 0)

                    Rectangle {
                        visible: slot.index > 0
                        width: parent.width
                        height: 1
                        color: "#F1F5F9"
                    }
                    ActiveRowFrame {
                        id: frame
                        y: slot.index > 0 ? 1 : 0
                        width: parent.width
                        active: cursor.activeRow === slot.index
                        SupplierRow {
                            name: slot.name
                            initial: slot.initial
                            phone: slot.phone
                            owed: slot.owed
                            owedText: slot.owedText
                            meta: screen.wide ? slot.metaWide : slot.meta
                            wide: screen.wide
                            onOpened: page.openRow(slot.index)
                            onCalled: page.call(slot.index)
                        }
                    }
                }
            }

            footer: Item {
                width: list.width
                height: screen.bodyShown ? screen.inset : screen.panelRadius + screen.inset
                PanelPiece {
                    visible: !screen.bodyShown
                    roundBottom: true
                    x: (parent.width - width) / 2
                    width: screen.contentWidth
                    height: screen.panelRadius
                }
            }
        }
    }
}
