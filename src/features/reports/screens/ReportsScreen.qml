import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/reports": the figures of one period (today, the last 7 or 30 days, or a custom range):
// revenue with sales and cash out, profits, expenses and purchases, quick sales and tax, the
// daily trend, the best sellers and the tax per rate, with the period toggle and keys, the way
// to the product table and the day close. Its data is its own ReportsProvider (created by
// ReportsScreenState with the route's period).
Rectangle {
    id: screen
    objectName: "reportsScreen"

    // The route's query values (null when absent).
    property var period: null
    property var customFrom: null
    property var customTo: null
    property var dayClose: null

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= 1024
    readonly property bool medium: windowWidth >= 640
    readonly property alias pageState: book
    readonly property ReportsProvider provider: book.provider

    color: "#F8FAFC"

    ReportsScreenState {
        id: book
        view: screen
        routePeriod: screen.period
        routeCustomFrom: screen.customFrom
        routeCustomTo: screen.customTo
        routeDayClose: screen.dayClose
        storeGeneration: AppStateProvider ? AppStateProvider.storeGeneration : 0
    }
    Component.onDestruction: book.dispose()

    Loader {
        anchors.fill: parent
        active: book.provider !== null
        sourceComponent: page
    }

    Component {
        id: page

        Item {
            id: body
            readonly property ReportsProvider provider: book.provider
            readonly property bool hasError: provider.error !== undefined && provider.error !== null
            readonly property real gap: screen.medium ? 24 : 16
            // Every notification of the provider, the tax settings or the language.
            readonly property var hero: { book.revision; Translations.locale; return book.hero() }
            readonly property var cards: { book.revision; Translations.locale; return book.statCards() }
            readonly property var strip: { book.revision; Translations.locale; return book.stripCells() }

            PageActionBinding {
                actions: ({
                    periodPrev: () => book.stepPeriod(-1),
                    periodNext: () => book.stepPeriod(1)
                })
            }

            AppRefreshIndicator {
                id: refresher
                anchors.fill: parent
                target: book
                // Pull-to-refresh below 1024; the header's button from there.
                flickable: screen.wide ? null : flick

                Flickable {
                    id: flick
                    objectName: "reportsFlick"
                    anchors.fill: parent
                    clip: true
                    contentWidth: width
                    contentHeight: column.implicitHeight + 2 * column.y
                    boundsBehavior: Flickable.DragOverBounds
                    // Always scrollable, also when short.
                    flickableDirection: Flickable.VerticalFlick

                    ColumnLayout {
                        id: column
                        objectName: "reportsContent"
                        width: Math.min(1280, flick.width - 2 * (screen.medium ? 24 : 16))
                        x: (flick.width - width) / 2
                        y: screen.medium ? 24 : 16
                        spacing: 0

                        PageHeader {
                            id: header
                            Layout.fillWidth: true
                            title: qsTr("reports.title")
                            subtitle: qsTr("reports.desc")
                            refresh: () => refresher.run()
                            actions: Item {
                                id: toggleBox
                                objectName: "reportsToggleBox"
                                // From 640 beside the title, scrolling sideways from its end when
                                // short of room; below 640 on a row of its own, the buttons filling it.
                                width: screen.medium
                                       ? Math.min(toggle.implicitWidth, Math.max(0, header.width / 2 - (screen.wide ? 48 : 0)))
                                       : header.width
                                height: toggle.implicitHeight

                                Flickable {
                                    id: toggleScroll
                                    anchors.fill: parent
                                    clip: true
                                    contentWidth: toggle.width
                                    contentHeight: height
                                    interactive: contentWidth > width
                                    flickableDirection: Flickable.HorizontalFlick
                                    boundsBehavior: Flickable.StopAtBounds
                                    function toEnd() { contentX = Math.max(0, contentWidth - width) }
                                    onWidthChanged: toEnd()
                                    onContentWidthChanged: toEnd()
                                    Component.onCompleted: toEnd()

                                    ReportPeriodToggle {
                                        id: toggle
                                        reports: body.provider
                                        fill: !screen.medium
                                        width: screen.medium ? implicitWidth : toggleBox.width
                                    }
                                }
                            }
                        }

                        Button {
                            id: dayCloseButton
                            objectName: "reportsDayClose"
                            Layout.topMargin: 16
                            Layout.fillWidth: !screen.medium
                            Layout.alignment: screen.medium ? Qt.AlignLeft : Qt.AlignHCenter
                            Layout.preferredHeight: 40
                            leftPadding: 16
                            rightPadding: 16
                            onClicked: book.openDayClose()
                            background: Rectangle {
                                radius: 12
                                color: dayCloseButton.pressed ? "#E2E8F0" : "#FFFFFF"
                                border.width: 1
                                border.color: "#E2E8F0"
                            }
                            contentItem: Item {
                                implicitWidth: dayCloseRow.implicitWidth
                                implicitHeight: dayCloseRow.implicitHeight
                                Row {
                                    id: dayCloseRow
                                    anchors.centerIn: parent
                                    spacing: 8
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        codePoint: 0xE052 // banknote
                                        size: 16
                                        color: "#047857"
                                    }
                                    Label {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: qsTr("dayClose.title").toUpperCase()
                                        textFormat: Text.PlainText
                                        font.pixelSize: 12
                                        font.weight: Font.Black
                                        font.letterSpacing: 0.8
                                        color: "#0F172A"
                                    }
                                }
                            }
                        }

                        // ---- one of: loading, the error, the figures
                        ColumnLayout {
                            objectName: "reportsLoading"
                            visible: body.provider.loading
                            Layout.fillWidth: true
                            Layout.topMargin: body.gap
                            spacing: 8
                            PageLoader {
                                Layout.fillWidth: true
                                fill: true
                            }
                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                text: qsTr("reports.loading").toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.Black
                                font.letterSpacing: 1.5
                                color: "#94A3B8"
                            }
                        }

                        QueryErrorState {
                            objectName: "reportsError"
                            visible: !body.provider.loading && body.hasError
                            Layout.fillWidth: true
                            Layout.topMargin: body.gap
                            variant: "page"
                            message: body.hasError ? body.provider.error : ""
                            onRetry: body.provider.refresh()
                        }

                        ColumnLayout {
                            objectName: "reportsSummary"
                            visible: !body.provider.loading && !body.hasError
                            Layout.fillWidth: true
                            Layout.topMargin: body.gap
                            spacing: ReportRules.gridGap(screen.windowWidth)

                            ReportsFigures {
                                Layout.fillWidth: true
                                windowWidth: screen.windowWidth
                                hero: body.hero
                                cards: body.cards
                                onHeroTapped: book.goToProductSales()
                                onCardTapped: key => book.tapCard(key)
                            }
                            StatStrip {
                                objectName: "reportsStrip"
                                Layout.fillWidth: true
                                windowWidth: screen.windowWidth
                                cells: body.strip
                            }
                        }

                        // ---- the cards, also while a load runs
                        Grid {
                            id: cardsBox
                            objectName: "reportsCards"
                            visible: !body.hasError
                            Layout.fillWidth: true
                            Layout.topMargin: 24
                            // Side by side (3 : 2) from 1024, else one above the other.
                            columns: screen.wide ? 2 : 1
                            columnSpacing: 24
                            rowSpacing: 24
                            readonly property real available: column.width
                            readonly property real trendWidth: screen.wide ? (available - 24) * 3 / 5 : available

                            SalesTrendChart {
                                width: cardsBox.trendWidth
                                days: body.provider.trend
                                period: body.provider.period
                            }
                            TopProductsCard {
                                width: screen.wide ? cardsBox.available - 24 - cardsBox.trendWidth : cardsBox.available
                                products: body.provider.topProducts
                                loading: body.provider.topProductsLoading
                            }
                        }
                        TaxBreakdownCard {
                            visible: !body.hasError && book.taxEnabled && shown
                            Layout.fillWidth: true
                            Layout.topMargin: visible ? 24 : 0
                            label: book.taxLabel
                            report: body.provider.taxReport
                        }
                    }
                }
            }
        }
    }
}
