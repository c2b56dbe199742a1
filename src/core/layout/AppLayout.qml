import QtQuick
import QtQuick.Controls
import Tillora

// The frame around every signed-in page: the navigation the width and the layout preferences
// ask for (sidebar, rail, bottom bar or drawer), the header above the page, the back chain and
// the app-wide keys.
Item {
    id: frame
    objectName: "appLayout"

    // The page's path without query, and its full address.
    property string location
    property string uri
    // The routed page.
    default property alias page: pageScope.data

    readonly property var shell: ShellLayout.frame(width, PosLayoutPrefs ? PosLayoutPrefs.layout : "grid",
                                                   PosLayoutPrefs ? PosLayoutPrefs.mobileLayout : "bar")
    readonly property var mobileSpec: PosLayouts.mobileSpec(PosLayoutPrefs ? PosLayoutPrefs.mobileLayout : "bar")

    function handleBack() {
        chain.handleBack()
    }

    ShellBackChain {
        id: chain
        location: frame.location
        fullLocation: frame.uri
    }

    GlobalShortcuts {
        id: shortcuts
        location: frame.location
        onBackRequested: chain.handleBack()
        // Neither opens over another popup.
        onPaletteRequested: if (ModalTracker.openCount === 0) commandPalette.open()
        onHelpRequested: posVariant => {
            if (ModalTracker.openCount > 0)
                return
            helpSheet.forPos = posVariant
            helpSheet.open()
        }
    }
    CommandPalette { id: commandPalette }
    ShortcutHelpSheet { id: helpSheet }

    SessionRefresh {}

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    // The mouse's Back button goes through the chain; other buttons pass.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onPressed: frame.handleBack()
    }

    Item {
        id: column
        objectName: "pageColumn"
        readonly property real side: sidebarLoader.item ? sidebarLoader.item.occupied : 0
        x: LayoutMirroring.enabled ? 0 : side
        width: frame.width - side
        anchors.top: parent.top
        anchors.bottom: bottomLoader.active ? bottomLoader.top : parent.bottom

        // Laid out first, so the header is painted over it where the two meet.
        Item {
            id: pageArea
            objectName: "pageArea"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width

            PagePendingNotice {
                id: pendingNotice
                width: parent.width
                height: implicitHeight
                location: frame.location
            }

            DirtyFormScope {
                objectName: "dirtyFormScope"
                registry: chain.dirtyForms
                anchors.top: pendingNotice.bottom
                anchors.bottom: parent.bottom
                width: parent.width
                BackInterceptorScope {
                    id: pageScope
                    objectName: "backInterceptorScope"
                    registry: chain.interceptors
                    anchors.fill: parent
                }
            }
        }

        Column {
            id: header
            objectName: "shellHeader"
            width: parent.width
            Topbar {
                width: header.width
                location: frame.location
                variant: frame.shell.topbarVariant
                mobileDrawer: frame.mobileSpec.drawer
                mobileSupportLabel: frame.mobileSpec.showSupportLabel
                onMenuRequested: drawer.open()
            }
            OfflineBar {
                width: header.width
            }
            MaintenanceBar {
                width: header.width
            }
        }
    }

    Loader {
        id: sidebarLoader
        objectName: "sidebarLoader"
        anchors.fill: parent
        active: frame.shell.sidebar
        // One component per style: a change of style builds a fresh sidebar with its own
        // starting look.
        sourceComponent: frame.shell.navStyle === "rail" ? railSidebar : fullSidebar
    }
    Component {
        id: fullSidebar
        Sidebar { location: frame.location; rail: false }
    }
    Component {
        id: railSidebar
        Sidebar { location: frame.location; rail: true }
    }

    Loader {
        id: bottomLoader
        objectName: "bottomLoader"
        active: frame.shell.bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: active ? 64 : 0
        sourceComponent: BottomNav { location: frame.location }
    }

    NavDrawer {
        id: drawer
        location: frame.location
        mobile: frame.shell.drawerMobile
        interactive: frame.shell.drawer
    }

    Connections {
        target: frame
        function onShellChanged() {
            if (!frame.shell.drawer)
                drawer.close()
        }
    }
}
