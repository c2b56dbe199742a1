import QtQuick
import QtQuick.Layouts
import Tillora

// The dashboard of one store (HomeScreen makes a new one per store): the greeting header with
// the pending chip, then the sections HomeBodyState.sections() names for the role and width,
// one column below 1024, two (3 : 2) from it. Pull-to-refresh below 1024, the header's refresh
// from it; both reach the server past the response cache.
Rectangle {
    id: body
    objectName: "homeBody"
    color: "#F8FAFC"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: home.isWide(windowWidth)
    readonly property real gap: wide ? 24 : 20
    readonly property alias bodyState: home
    readonly property HomeProvider provider: home.provider

    HomeBodyState {
        id: home
        view: body
        storeGeneration: AppStateProvider ? AppStateProvider.storeGeneration : 0
    }
    Component.onDestruction: home.dispose()
    // The header's greeting: the moment is taken whenever the dashboard notifies.
    HomeGreetingState {
        id: greetingState
        provider: body.provider
    }

    component Section: Loader {
        id: section
        property string name
        Layout.fillWidth: true
        sourceComponent: name === "todayHero" ? heroComponent
                       : name === "todayHeroLite" ? liteComponent
                       : name === "demo" ? demoComponent
                       : name === "quickActions" ? quickComponent
                       : name === "attention" ? attentionComponent
                       : name === "recent" ? recentComponent
                       : name === "lowStock" ? lowStockComponent
                       : name === "topSellers" ? topComponent : null
    }

    Component {
        id: heroComponent
        TodayHero {
            provider: body.provider
            canSell: home.canPos
            onCountDrawer: home.countDrawer()
        }
    }
    Component {
        id: liteComponent
        TodayHeroLite { provider: body.provider }
    }
    Component {
        id: demoComponent
        // The card keeps the section gap below itself; the column's own gap is taken back.
        Item {
            implicitHeight: demoCard.cardState.shown ? demoCard.implicitHeight - body.gap : 0
            visible: demoCard.cardState.shown
            DemoShopCard { id: demoCard; width: parent.width; gap: body.gap }
        }
    }
    Component {
        id: quickComponent
        QuickActions {
            provider: body.provider
            onCloseDay: home.countDrawer()
        }
    }
    Component {
        id: attentionComponent
        AttentionList {
            rows: body.provider ? body.provider.attention : []
            loadedOnce: body.provider ? body.provider.loaded : false
            onCountDrawer: home.countDrawer()
        }
    }
    Component {
        id: recentComponent
        RecentSales { provider: body.provider }
    }
    Component {
        id: lowStockComponent
        LowStockList { provider: body.provider }
    }
    Component {
        id: topComponent
        TopSellers { provider: body.provider }
    }

    AppRefreshIndicator {
        id: refresher
        anchors.fill: parent
        target: home
        flickable: body.wide ? null : flick

        Flickable {
            id: flick
            objectName: "homeFlick"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: page.implicitHeight + 2 * page.y
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: page
                width: Math.min(1280, flick.width - 2 * x0)
                readonly property real x0: body.wide ? 24 : 16
                x: (flick.width - width) / 2
                y: body.wide ? 24 : 16
                spacing: body.gap

                PageHeader {
                    Layout.fillWidth: true
                    compact: true
                    title: ""
                    refresh: body.wide ? (() => refresher.run()) : null
                    titleView: Component {
                        Column {
                            spacing: 8
                            HomeGreetingTitle { greeting: greetingState }
                            HomeGreetingSubtitle { greeting: greetingState }
                        }
                    }
                    actions: PendingSalesChip {
                        count: body.provider ? body.provider.pendingCount : 0
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 24
                    Repeater {
                        // Follows every change of the provider (the demo card follows the recent sales).
                        model: home.revision >= 0 ? home.sections(body.windowWidth) : []
                        ColumnLayout {
                            id: column
                            required property var modelData
                            required property int index
                            Layout.alignment: Qt.AlignTop
                            Layout.fillWidth: true
                            Layout.preferredWidth: body.wide ? (index === 0 ? 3 : 2) : 1
                            spacing: body.gap
                            Repeater {
                                model: column.modelData
                                Section {
                                    required property var modelData
                                    name: modelData
                                    objectName: "homeSection_" + modelData
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
