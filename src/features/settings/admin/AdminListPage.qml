import QtQuick
import QtQuick.Controls
import Tillora

// The frame of the administration pages: the header, then the body, both as wide as the content, which is at most
// 1280 wide and centred. The page always scrolls, also when short. Below a window width of 1024 it pulls to refresh
// `target`; from 1024 there is no pull (the header's refresh button serves).
Rectangle {
    id: page
    objectName: "adminListPage"

    // The page's PageHeader. It is made once the page is in its window, so it lays itself out for the window's width
    // from the start.
    property Component header
    // The body below the header, at `width: parent.width`.
    default property alias pageContent: content.data
    // The page's holder (a Refreshable): what pull-to-refresh and refresh() reload from the server.
    property QtObject target: null

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool pulls: AdminKit.pullsToRefresh(windowWidth)
    readonly property real margin: AdminKit.pageMargin(windowWidth)
    readonly property alias flickable: flick
    readonly property bool refreshing: runner.busy

    // The header's refresh: every cached answer is marked stale, then the holder reloads.
    function refresh() {
        runner.run()
    }

    color: "#F8FAFC"

    RefreshRunner {
        id: runner
        target: page.target
    }

    Flickable {
        id: flick
        objectName: "adminListScroll"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: Math.max(content.height + 2 * page.margin, height + 1)
        // Scrolls even when the page fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            objectName: "adminListContent"
            width: Math.min(AdminKit.maxContentWidth, flick.width - 2 * page.margin)
            x: (flick.width - width) / 2
            y: page.margin
            spacing: page.windowWidth >= 768 ? 24 : 16

            Loader {
                objectName: "adminListHeader"
                width: content.width
                active: page.Window.window !== null
                sourceComponent: page.header
            }
        }
    }

    Loader {
        objectName: "adminPullToRefresh"
        anchors.fill: parent
        active: page.pulls
        sourceComponent: AppRefreshIndicator {
            target: page.target
            flickable: flick
        }
    }
}
