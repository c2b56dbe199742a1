import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/promotions": promo prices edited in a table (from 1024) or cards, products added by picker
// or scan, windows set per row, everything saved at once. PromotionsScreenState holds the rows'
// texts, the price field texts and every action; this view only binds.
Rectangle {
    id: screen
    objectName: "promotionsScreen"

    readonly property alias state: promos
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= promos.wideFrom
    readonly property bool medium: windowWidth >= promos.mediumFrom
    readonly property bool floatingBar: !wide && promos.hasChanges
    readonly property int storeGeneration: AppStateProvider.storeGeneration

    color: AppTheme.background

    PromotionsScreenState {
        id: promos
        view: screen
    }
    RefreshRunner {
        id: refresher
        target: promos
    }
    PageActionBinding {
        actions: ({ newItem: () => promos.add(), save: () => promos.pageSave() })
    }

    Component.onCompleted: Qt.callLater(() => promos.storeGenerationSeen(screen.storeGeneration))
    onStoreGenerationChanged: Qt.callLater(() => promos.storeGenerationSeen(screen.storeGeneration))
    Component.onDestruction: promos.dispose()

    AppRefreshIndicator {
        anchors.fill: parent
        target: screen.wide ? null : promos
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
                readonly property real pad: screen.medium ? 24 : 16
                y: pad
                width: Math.min(1280, page.width - 2 * pad)
                x: (page.width - width) / 2
                spacing: 24

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    PageHeader {
                        Layout.fillWidth: true
                        Layout.preferredWidth: body.width
                        title: qsTr("nav.promotions")
                        subtitle: qsTr("promo.pageDesc")
                        refresh: () => refresher.run()
                    }
                    PromotionsSaveButton {
                        objectName: "promoHeaderSave"
                        visible: screen.wide
                        Layout.alignment: Qt.AlignVCenter
                        hasChanges: promos.hasChanges
                        saving: promos.saving
                        onSave: promos.save()
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: listColumn.implicitHeight + 2 * listColumn.pad
                    radius: 16
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"

                    ColumnLayout {
                        id: listColumn
                        readonly property real pad: 16
                        x: pad
                        y: pad
                        width: parent.width - 2 * pad
                        spacing: 16

                        // ---- toolbar
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            SearchField {
                                Layout.fillWidth: true
                                boxHeight: 52
                                debounce: 300
                                hint: qsTr("common.search")
                                initialValue: promos.provider.search
                                onChanged: text => promos.setSearch(text)
                            }
                            PromotionsAddProductButton {
                                prominent: screen.medium
                                onTapped: promos.add()
                            }
                            AbstractButton {
                                id: cameraToggle
                                objectName: "promoCameraToggle"
                                visible: !screen.medium
                                implicitWidth: 52
                                implicitHeight: 52
                                focusPolicy: Qt.NoFocus
                                Accessible.role: Accessible.Button
                                Accessible.name: qsTr("promo.scan")
                                onClicked: promos.toggleScanner()
                                background: Rectangle {
                                    radius: 14
                                    color: promos.scannerOpen ? AppTheme.primary : "#FFFFFF"
                                    border.color: promos.scannerOpen ? AppTheme.primary : "#E2E8F0"
                                }
                                contentItem: Item {
                                    AppIcon {
                                        anchors.centerIn: parent
                                        codePoint: promos.scannerOpen ? 0xE1B2 : 0xE535 // x, scan-barcode
                                        size: 20
                                        color: promos.scannerOpen ? "#FFFFFF" : "#334155"
                                    }
                                }
                            }
                        }

                        // ---- body, the first that applies
                        Column {
                            objectName: "promoLoading"
                            visible: promos.body === "loading"
                            Layout.fillWidth: true
                            topPadding: 72
                            bottomPadding: 72
                            PageLoader { width: parent.width }
                        }
                        QueryErrorState {
                            objectName: "promoError"
                            visible: promos.body === "error"
                            Layout.fillWidth: true
                            variant: "page"
                            message: promos.provider.error
                            onRetry: promos.provider.reload()
                        }
                        Column {
                            objectName: "promoEmpty"
                            visible: promos.body === "empty"
                            Layout.fillWidth: true
                            topPadding: 48
                            bottomPadding: 48
                            spacing: 12
                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 64; height: 64; radius: 32
                                color: "#FFE4E6"
                                AppIcon { anchors.centerIn: parent; codePoint: 0xE17F; size: 28; color: "#E11D48" } // tag
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("promo.emptyTitle")
                                textFormat: Text.PlainText
                                font.pixelSize: 17
                                font.weight: Font.Bold
                                color: "#0F172A"
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr("promo.emptyDesc")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                            PromotionsAddProductButton {
                                objectName: "promoEmptyAdd"
                                anchors.horizontalCenter: parent.horizontalCenter
                                prominent: true
                                onTapped: promos.add()
                            }
                            Button {
                                id: emptyScan
                                objectName: "promoEmptyScan"
                                visible: !screen.medium
                                anchors.horizontalCenter: parent.horizontalCenter
                                implicitHeight: 48
                                focusPolicy: Qt.NoFocus
                                onClicked: promos.scannerOpen = true
                                background: Rectangle { radius: 14; color: emptyScan.down ? "#F1F5F9" : "#FFFFFF"; border.color: "#CBD5E1" }
                                contentItem: Row {
                                    spacing: 8
                                    AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE535; size: 18; color: "#334155" }
                                    Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("promo.scan"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#334155" }
                                }
                            }
                        }

                        // ---- the table (wide)
                        ColumnLayout {
                            objectName: "promoTable"
                            visible: promos.body === "rows" && screen.wide
                            Layout.fillWidth: true
                            spacing: 0
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 40
                                radius: 8
                                color: "#F8FAFC"
                                RowLayout {
                                    x: 16
                                    width: parent.width - 32
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 12
                                    Repeater {
                                        model: [
                                            { key: qsTr("product.name"), flex: 4, end: false },
                                            { key: qsTr("promo.colRegular"), flex: 2, end: true },
                                            { key: qsTr("promo.colPromo"), flex: 2, end: true },
                                            { key: qsTr("promo.colDiscount"), flex: 2, end: false },
                                            { key: qsTr("promo.schedule"), flex: 3, end: false },
                                            { key: "", flex: 1, end: true }
                                        ]
                                        delegate: Label {
                                            required property var modelData
                                            Layout.fillWidth: true
                                            Layout.preferredWidth: modelData.flex
                                            horizontalAlignment: modelData.end ? Text.AlignRight : Text.AlignLeft
                                            text: modelData.key.toUpperCase()
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 11
                                            font.weight: Font.Bold
                                            font.letterSpacing: 0.5
                                            color: "#64748B"
                                        }
                                    }
                                }
                            }
                            Repeater {
                                model: screen.wide ? promos.rowIds : []
                                delegate: PromoTableRow {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    row: promos.rowRevision >= 0 ? promos.rowFor(modelData) : ({})
                                    state: promos
                                }
                            }
                        }

                        // ---- the cards
                        ColumnLayout {
                            objectName: "promoCards"
                            visible: promos.body === "rows" && !screen.wide
                            Layout.fillWidth: true
                            spacing: 12
                            Repeater {
                                model: !screen.wide ? promos.rowIds : []
                                delegate: PromoCard {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    row: promos.rowRevision >= 0 ? promos.rowFor(modelData) : ({})
                                    state: promos
                                }
                            }
                        }

                        Label {
                            objectName: "promoNoMatch"
                            visible: promos.body === "noMatch"
                            Layout.fillWidth: true
                            topPadding: 48
                            bottomPadding: 48
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("common.noData")
                            textFormat: Text.PlainText
                            color: "#64748B"
                        }
                    }
                }

                // Room under the last card for the floating bar.
                Item { Layout.fillWidth: true; implicitHeight: screen.floatingBar ? 72 : 0 }
            }
        }
    }

    PromoFloatingSaveBar {
        objectName: "promoFloatingSaveBar"
        visible: screen.floatingBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        enabledSave: promos.hasChanges
        saving: promos.saving
        onSave: promos.save()
    }

    ScannerPortal {
        open: promos.scannerOpen
        overlay: Component { PromoScanPage { state: promos } }
        onDetected: code => promos.scanDetected(code)
        onCloseRequested: promos.scannerOpen = false
    }

    ScanningOverlay {
        visible: promos.wedge.wedgeScanning
    }
}
