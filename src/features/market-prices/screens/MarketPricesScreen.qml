import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/market-prices": the loose goods re-priced in bulk, in a table from 1024 or in cards, with
// one save for every typed price. MarketPricesScreenState holds the rows' texts, the fields'
// texts and every action; this view only binds.
Rectangle {
    id: screen
    objectName: "marketPricesScreen"

    readonly property alias state: market
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= market.wideFrom
    readonly property int storeGeneration: AppStateProvider.storeGeneration

    color: AppTheme.background

    MarketPricesScreenState {
        id: market
        view: screen
        onSearchReset: searchBox.showText(market.provider.search)
    }
    RefreshRunner {
        id: refresher
        target: market
    }

    Component.onCompleted: Qt.callLater(() => market.storeGenerationSeen(screen.storeGeneration))
    onStoreGenerationChanged: Qt.callLater(() => market.storeGenerationSeen(screen.storeGeneration))
    Component.onDestruction: market.dispose()

    AppRefreshIndicator {
        anchors.fill: parent
        target: screen.wide ? null : market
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
                readonly property real pad: screen.windowWidth >= 768 ? 24 : 16
                y: pad
                width: Math.min(1280, page.width - 2 * pad)
                x: (page.width - width) / 2
                spacing: 24

                PageHeader {
                    Layout.fillWidth: true
                    title: qsTr("nav.market-prices")
                    subtitle: qsTr("market.pageDesc")
                    refresh: () => refresher.run()
                    actions: MarketPricesSaveButton {
                        objectName: "marketSave"
                        height: 48
                        width: screen.windowWidth < market.fullWidthSaveBelow ? Math.max(0, body.width) : implicitWidth
                        hasChanges: market.hasChanges
                        saving: market.saving
                        onSave: market.save()
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: listColumn.implicitHeight + 2 * listColumn.pad
                    radius: 16
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    clip: true

                    ColumnLayout {
                        id: listColumn
                        readonly property real pad: 16
                        x: pad
                        y: pad
                        width: parent.width - 2 * pad
                        spacing: 16

                        SearchField {
                            id: searchBox
                            objectName: "marketSearch"
                            Layout.fillWidth: true
                            boxHeight: 52
                            debounce: 300
                            hint: qsTr("common.search")
                            initialValue: market.provider.search
                            onChanged: text => market.setSearch(text)
                        }

                        // ---- body, the first that applies
                        Column {
                            objectName: "marketLoading"
                            visible: market.body === "loading"
                            Layout.fillWidth: true
                            topPadding: 72
                            bottomPadding: 72
                            spacing: 16
                            PageLoader { width: parent.width }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("product.loading")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                        }
                        QueryErrorState {
                            objectName: "marketError"
                            visible: market.body === "error"
                            Layout.fillWidth: true
                            variant: "page"
                            message: market.provider.error
                            onRetry: market.provider.reload()
                        }

                        // ---- the table (wide)
                        ColumnLayout {
                            objectName: "marketTable"
                            visible: market.body === "rows" && screen.wide
                            Layout.fillWidth: true
                            Layout.leftMargin: -listColumn.pad
                            Layout.rightMargin: -listColumn.pad
                            spacing: 0
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: 40
                                color: "#F8FAFC"
                                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#E2E8F0" }
                                RowLayout {
                                    x: 16
                                    width: parent.width - 32
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 12
                                    Repeater {
                                        model: [
                                            { key: qsTr("product.name"), flex: 3, end: false },
                                            { key: qsTr("market.colCurrentCost"), flex: 2, end: true },
                                            { key: qsTr("market.colNewCost"), flex: 2, end: true },
                                            { key: qsTr("market.colCurrentSell"), flex: 2, end: true },
                                            { key: qsTr("market.colNewSell"), flex: 2, end: true },
                                            { key: qsTr("market.colMargin"), flex: 2, end: true }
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
                                            font.letterSpacing: 0.6
                                            color: "#64748B"
                                        }
                                    }
                                }
                            }
                            Repeater {
                                model: screen.wide ? market.rowIds : []
                                delegate: MarketPricesTableRow {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    row: market.rowRevision >= 0 ? market.rowFor(modelData) : ({})
                                    state: market
                                }
                            }
                        }

                        // ---- the cards
                        ColumnLayout {
                            objectName: "marketCards"
                            visible: market.body === "rows" && !screen.wide
                            Layout.fillWidth: true
                            spacing: 12
                            Repeater {
                                model: !screen.wide ? market.rowIds : []
                                delegate: MarketPricesCard {
                                    required property string modelData
                                    Layout.fillWidth: true
                                    row: market.rowRevision >= 0 ? market.rowFor(modelData) : ({})
                                    state: market
                                }
                            }
                        }

                        Column {
                            objectName: "marketEmpty"
                            visible: market.body === "empty"
                            Layout.fillWidth: true
                            topPadding: 48
                            bottomPadding: 48
                            spacing: 10
                            AppIcon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                codePoint: 0xE17F // tag
                                size: 40
                                color: "#CBD5E1"
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: qsTr("common.noData")
                                textFormat: Text.PlainText
                                font.pixelSize: 16
                                font.bold: true
                                color: "#0F172A"
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                text: qsTr("market.emptyDesc")
                                textFormat: Text.PlainText
                                color: "#64748B"
                            }
                        }
                    }
                }
            }
        }
    }
}
