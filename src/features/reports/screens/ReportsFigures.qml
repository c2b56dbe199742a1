import QtQuick
import Tillora

// The reports page's five figure cells, laid out by the width they are given (not the
// window's): from 1152 one row of equal height, the hero at twice a card's width; from 768 the
// hero beside the two-by-two summary grid, both as wide and as tall as each other; below that
// the hero above the grid. The gap is 16 from a window width of 640, else 12.
Item {
    id: figures
    objectName: "reportsFigures"

    // { icon, label, value, pill, chips } and [{ key, icon, label, value, tone, tint, caption, tappable }].
    property var hero: ({})
    property var cards: []
    property real windowWidth: Window.window ? Window.window.width : width
    readonly property string layout: ReportRules.figureLayout(width)
    readonly property real gap: ReportRules.gridGap(windowWidth)

    signal heroTapped()
    signal cardTapped(string key)

    implicitWidth: 600
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    component Hero: StatHero {
        objectName: "reportsHero"
        windowWidth: figures.windowWidth
        iconCode: figures.hero.icon || 0
        label: figures.hero.label || ""
        value: figures.hero.value || ""
        pill: figures.hero.pill || ""
        chips: figures.hero.chips || []
        tapAction: () => figures.heroTapped()
    }
    component Card: StatCard {
        required property var modelData
        objectName: "reportsCard_" + modelData.key
        windowWidth: figures.windowWidth
        iconCode: modelData.icon
        label: modelData.label
        value: modelData.value
        tone: modelData.tone
        tintValue: modelData.tint
        caption: modelData.caption
        tapAction: modelData.tappable ? (() => figures.cardTapped(modelData.key)) : null
    }

    Loader {
        id: loader
        width: parent.width
        sourceComponent: figures.layout === "row" ? rowLayout : gridLayout
    }

    Component {
        id: rowLayout
        Item {
            id: line
            objectName: "reportsFiguresRow"
            readonly property real unit: (width - 4 * figures.gap) / 6
            readonly property real tallest: {
                let h = hero.implicitHeight
                for (let i = 0; i < cardRepeater.count; ++i) {
                    const item = cardRepeater.itemAt(i)
                    if (item)
                        h = Math.max(h, item.implicitHeight)
                }
                return h
            }
            implicitHeight: tallest
            Row {
                spacing: figures.gap
                Hero {
                    id: hero
                    width: 2 * line.unit
                    height: line.tallest
                }
                Repeater {
                    id: cardRepeater
                    model: figures.cards
                    delegate: Card {
                        width: line.unit
                        height: line.tallest
                    }
                }
            }
        }
    }

    Component {
        id: gridLayout
        Item {
            id: box
            objectName: figures.layout === "side" ? "reportsFiguresSide" : "reportsFiguresStacked"
            readonly property bool side: figures.layout === "side"
            readonly property real half: (width - figures.gap) / 2
            readonly property real sideHeight: Math.max(hero.implicitHeight, grid.implicitHeight)
            implicitHeight: side ? sideHeight : hero.implicitHeight + figures.gap + grid.implicitHeight
            Hero {
                id: hero
                x: box.side && LayoutMirroring.enabled ? box.width - width : 0
                width: box.side ? box.half : box.width
                height: box.side ? box.sideHeight : implicitHeight
            }
            ReportsSummaryGrid {
                id: grid
                x: box.side && !LayoutMirroring.enabled ? box.half + figures.gap : 0
                y: box.side ? 0 : hero.height + figures.gap
                width: box.side ? box.half : box.width
                height: box.side ? box.sideHeight : implicitHeight
                gap: figures.gap
                Card { modelData: figures.cards[0] }
                Card { modelData: figures.cards[1] }
                Card { modelData: figures.cards[2] }
                Card { modelData: figures.cards[3] }
            }
        }
    }
}
