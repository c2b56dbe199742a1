import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Today's takings for owners and admins: the server's figures plus the sales still queued on
// this device, the count, profit and expenses, the seven-day bars, the sell-now button while
// the day has no sales, and the count-drawer button after closing time. Its three layouts
// (error banner, compact below 768, wide) and every figure come from TodayHeroState.
HeroCard {
    id: card
    objectName: "todayHero"
    property HomeProvider provider
    property bool canSell: false
    property real windowWidth: Window.window ? Window.window.width : width
    signal countDrawer()
    readonly property alias heroState: hero

    compact: hero.compact

    TodayHeroState {
        id: hero
        provider: card.provider
        canSell: card.canSell
        windowWidth: card.windowWidth
    }

    component GlassPill: AbstractButton {
        id: gp
        property string label
        height: 28
        implicitWidth: gpRow.implicitWidth + 20
        background: Rectangle { radius: 14; color: gp.pressed ? "#40FFFFFF" : "#26FFFFFF"; border.width: 1; border.color: "#33FFFFFF" }
        contentItem: Item {
            Row {
                id: gpRow
                anchors.centerIn: parent
                spacing: 4
                Text { text: gp.label; textFormat: Text.PlainText; font.pixelSize: 12; font.weight: Font.Bold; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                AppIcon {
                    codePoint: 0xE06F
                    size: 14
                    color: "#FFFFFF"
                    anchors.verticalCenter: parent.verticalCenter
                    transform: Scale { origin.x: 7; xScale: Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1 }
                }
            }
        }
    }
    component WhiteButton: AbstractButton {
        id: wb
        property int iconCode: 0
        property string label
        property bool small: false
        implicitHeight: small ? 40 : 48
        implicitWidth: wbRow.implicitWidth + 32
        background: Rectangle { radius: wb.small ? 14 : 16; color: wb.pressed ? "#E0E7FF" : "#FFFFFF" }
        contentItem: Item {
            Row {
                id: wbRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: wb.iconCode; size: 16; color: "#4338CA"; anchors.verticalCenter: parent.verticalCenter }
                Text { text: wb.label; textFormat: Text.PlainText; font.pixelSize: 14; font.weight: Font.Black; color: "#4338CA"; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }
    component Figure: Item {
        id: fig
        property real maxWidth: 400
        implicitHeight: hero.compact ? 40 : 52
        implicitWidth: hero.figuresLoading ? (hero.compact ? 140 : 200) : Math.min(maxWidth, figText.implicitWidth)
        HomeSkeletonPulsing {
            visible: hero.figuresLoading
            anchors.verticalCenter: parent.verticalCenter
            boxWidth: hero.compact ? 140 : 200
            boxHeight: hero.compact ? 30 : 40
            radius: 10
        }
        Text {
            id: figText
            objectName: "todayHeroTakings"
            visible: !hero.figuresLoading
            width: Math.min(fig.maxWidth, implicitWidth)
            anchors.verticalCenter: parent.verticalCenter
            text: hero.takingsText
            textFormat: Text.PlainText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            font.pixelSize: hero.compact ? 34 : 44
            font.weight: Font.Black
            color: "#FFFFFF"
        }
        TapHandler { onTapped: hero.openReports() }
    }
    component Note: Text {
        visible: hero.noteText.length > 0
        width: parent ? parent.width : 0
        text: hero.noteText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "#FCD34D"
    }
    component CountDrawerButton: WhiteButton {
        objectName: "todayHeroCountDrawer"
        visible: hero.showsCountDrawer
        width: parent ? parent.width : implicitWidth
        small: hero.compact
        iconCode: 0xE052 // banknote: the cash drawer
        label: hero.countDrawerText
        onClicked: card.countDrawer()
    }

    // ---- header row (every layout)
    Item {
        width: parent.width
        height: 28
        Text {
            objectName: "todayHeroHeader"
            anchors.left: parent.left
            anchors.right: reportsPill.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: hero.headerText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 1
            color: "#D9FFFFFF"
        }
        GlassPill {
            id: reportsPill
            objectName: "todayHeroReports"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: qsTr("nav.reports")
            onClicked: hero.openReports()
        }
    }

    // ---- layout 1: the first summary never came
    QueryErrorState {
        objectName: "todayHeroError"
        visible: hero.layout === "error"
        width: parent.width
        variant: "banner"
        onDark: true
        error: hero.summaryError
        retrying: hero.refreshing
        onRetry: hero.retry()
    }

    // ---- layout 2: compact
    Column {
        objectName: "todayHeroCompact"
        visible: hero.layout === "compact"
        width: parent.width
        spacing: 12
        RowLayout {
            width: parent.width
            spacing: 12
            Figure {
                Layout.alignment: Qt.AlignBottom
                Layout.fillWidth: true
                maxWidth: parent.width - 12 - (compactTrend.visible ? compactTrend.implicitWidth : 0)
            }
            MiniTrend {
                id: compactTrend
                visible: hero.hasWeek
                Layout.alignment: Qt.AlignBottom
                compact: true
                bars: hero.hasWeek ? hero.trendBars(true) : []
            }
            HomeSkeletonPulsing {
                visible: !hero.hasWeek && hero.trendLoading
                Layout.alignment: Qt.AlignBottom
                boxWidth: 7 * 10 + 6 * 6
                boxHeight: 48
            }
        }
        Note {}
        Text {
            visible: hero.noSalesYet
            text: qsTr("home.noSalesYet")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: "#D9FFFFFF"
        }
        WhiteButton {
            objectName: "todayHeroSellNowCompact"
            visible: hero.showsSellNow
            small: true
            iconCode: 0xE15C
            label: qsTr("home.sellNow")
            onClicked: hero.sellNow()
        }
        Rectangle {
            objectName: "todayHeroStrip"
            width: parent.width
            height: 62
            radius: 16
            color: "#1AFFFFFF"
            border.width: 1
            border.color: "#1FFFFFFF"
            Row {
                anchors.fill: parent
                Repeater {
                    model: hero.stripCells
                    Item {
                        required property var modelData
                        required property int index
                        width: parent.width / hero.stripCells.length
                        height: parent.height
                        Rectangle { visible: index > 0; width: 1; height: parent.height - 20; y: 10; color: "#26FFFFFF" }
                        Column {
                            x: 12
                            width: parent.width - 24
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Row {
                                spacing: 4
                                width: parent.width
                                AppIcon { codePoint: modelData.icon; size: 11; color: "#B3FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                                Text {
                                    width: parent.width - 15
                                    text: modelData.label
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 9
                                    font.weight: Font.Black
                                    color: "#B3FFFFFF"
                                }
                            }
                            HomeSkeletonPulsing { visible: modelData.loading; boxWidth: 50; boxHeight: 14 }
                            Text {
                                visible: !modelData.loading
                                width: parent.width
                                text: modelData.value
                                textFormat: Text.PlainText
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 9
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: modelData.negative ? "#FDA4AF" : "#FFFFFF"
                            }
                        }
                    }
                }
            }
        }
        CountDrawerButton {}
    }

    // ---- layout 3: wide
    Column {
        objectName: "todayHeroWide"
        visible: hero.layout === "wide"
        width: parent.width
        spacing: 12
        Row {
            visible: hero.noSalesYet
            width: parent.width
            spacing: 24
            Column {
                spacing: 6
                Figure {}
                Text {
                    text: qsTr("home.noSalesYet")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#D9FFFFFF"
                }
            }
            WhiteButton {
                objectName: "todayHeroSellNow"
                visible: hero.showsSellNow
                anchors.verticalCenter: parent.verticalCenter
                iconCode: 0xE15C
                label: qsTr("home.sellNow")
                onClicked: hero.sellNow()
            }
        }
        // The figure with the chips at the far end of its line, or the chips on a line of their
        // own when both do not fit. Decided from the widths alone, never from where an item
        // landed, so the first layout at a width is the one every later pass gives.
        Item {
            id: figureRow
            objectName: "todayHeroFigureRow"
            readonly property real gap: 12
            readonly property bool oneLine: figure.implicitWidth + gap + chips.implicitWidth <= width
            readonly property bool mirrored: LayoutMirroring.enabled
            visible: !hero.noSalesYet
            width: parent.width
            height: oneLine ? Math.max(figure.implicitHeight, chips.implicitHeight)
                            : figure.implicitHeight + gap + chips.implicitHeight
            Figure {
                id: figure
                maxWidth: figureRow.width
                width: implicitWidth
                height: implicitHeight
                x: figureRow.mirrored ? figureRow.width - width : 0
                y: figureRow.oneLine ? (figureRow.height - height) / 2 : 0
            }
            Row {
                id: chips
                objectName: "todayHeroChips"
                // At the far end beside the figure; at the start on a line of its own.
                x: figureRow.oneLine !== figureRow.mirrored ? figureRow.width - implicitWidth : 0
                y: figureRow.oneLine ? (figureRow.height - implicitHeight) / 2
                                     : figure.implicitHeight + figureRow.gap
                spacing: 10
                TodayHeroChip {
                    objectName: "todayHeroProfit"
                    icon: 0xE191
                    label: qsTr("home.profit").toUpperCase()
                    value: hero.profitText
                    negative: hero.profitNegative
                    loading: hero.figuresLoading
                }
                TodayHeroChip {
                    objectName: "todayHeroExpenses"
                    icon: 0xE190
                    label: qsTr("home.expenses").toUpperCase()
                    value: hero.expensesText
                    loading: hero.figuresLoading
                }
            }
        }
        Note {}
        Rectangle {
            visible: hero.hasWeek || hero.trendLoading
            width: parent.width
            height: 1
            color: "#26FFFFFF"
        }
        MiniTrend {
            visible: hero.hasWeek
            width: parent.width
            compact: false
            bars: hero.hasWeek ? hero.trendBars(false) : []
            yesterday: hero.hasWeek ? hero.trendYesterday(false) : ({ shown: false })
        }
        SkeletonPulse {
            visible: !hero.hasWeek && hero.trendLoading
            width: parent.width
            height: 64
            Row {
                spacing: 8
                Repeater {
                    model: 7
                    Column {
                        spacing: 4
                        HomeSkeletonBox { width: 30; height: 44; onDark: true }
                        HomeSkeletonBox { width: 30; height: 10; onDark: true; radius: 4 }
                    }
                }
            }
        }
        CountDrawerButton {}
    }
}
