import QtQuick
import QtQuick.Controls
import Tillora

// The navigation sliding in from the start edge when the frame has no side panel. It is the
// page scaffold's drawer, not a popup: ModalTracker does not count it.
Drawer {
    id: drawer
    objectName: "navDrawer"

    property string location
    // Narrow windows with the "drawer" mobile layout: the header carries the store switcher.
    property bool mobile: false

    // A drawer is a popup, not an item: the attached Window reads null on it. The window is the
    // one of the item it is declared in.
    readonly property var hostWindow: parent ? parent.Window.window : null
    readonly property real windowWidth: hostWindow ? hostWindow.width : 0
    readonly property real windowHeight: hostWindow ? hostWindow.height : 0
    readonly property var look: ShellLayout.drawerLook(windowWidth, windowHeight)
    readonly property bool compact: look.compact

    width: 288
    height: windowHeight
    edge: Qt.application.layoutDirection === Qt.RightToLeft ? Qt.RightEdge : Qt.LeftEdge
    padding: 0

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.hsla(224 / 360, 0.40, 0.14, 1) }
            GradientStop { position: 1; color: Qt.hsla(224 / 360, 0.42, 0.09, 1) }
        }
    }

    contentItem: Item {
        Item {
            id: header
            width: parent.width
            height: 68
            StoreSwitcher {
                visible: drawer.mobile
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                inDrawer: true
                onSelected: drawer.close()
            }
            Row {
                visible: !drawer.mobile
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                Image {
                    width: 36
                    height: 36
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: 64
                    source: "qrc:/assets/images/logo.png"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#FFFFFF"
                    font.pixelSize: 17
                    font.bold: true
                    text: "TILLORA"
                }
            }
        }
        Rectangle {
            id: rule
            anchors.top: header.bottom
            width: parent.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }
        NavPanelContent {
            anchors.top: rule.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            location: drawer.location
            collapsed: false
            compact: drawer.compact
            showTitles: !drawer.compact
            tileHeight: drawer.look.tileHeight
            beforeAction: () => drawer.close()
        }
    }
}
