import QtQml.Models
import QtQuick
import QtQuick.Controls
import Tillora

// The root view. Every page of the router, the shell with its pages included, passes through
// the same wrappers; from the outside in: the text scale, the store-switch splash, a tap that
// ends editing, the key-claim barrier and the version gate.
Item {
    id: root
    objectName: "tilloraApp"
    implicitWidth: 1280
    implicitHeight: 800

    // While this build may no longer be used, nothing of the app is kept: its pages (and the
    // key handlers they hold) go, and come back fresh for the current location when the gate
    // opens again.
    readonly property bool updateRequired: UpdateProvider ? UpdateProvider.updateRequired : false

    // The application menu the runner hands in, above everything else; the pages start below
    // it. It lives in the window itself, so focus and the app-wide key filter are unchanged.
    MenuBar {
        id: appMenuBar
        objectName: "appMenuBar"
        visible: AppMenuBar.shown
        height: visible ? implicitHeight : 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top

        Menu {
            id: appMenu
            objectName: "appMenu"
            title: AppMenuBar.title

            Instantiator {
                model: AppMenuBar.items
                delegate: MenuItem {
                    objectName: "appMenuItem" + index
                    text: modelData
                    onTriggered: AppMenuBar.trigger(index)
                }
                onObjectAdded: (index, object) => appMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => appMenu.removeItem(object)
            }
        }
    }

    // What a menu item has to say (about, updates): one message and OK.
    AppPopup {
        id: menuMessage
        objectName: "appMenuMessage"
        property string title: ""
        property string text: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 32 : 400, 400)
        padding: 24

        Connections {
            target: AppMenuBar
            function onMessageRequested(title, text) {
                menuMessage.title = title
                menuMessage.text = text
                menuMessage.open()
            }
        }

        contentItem: Column {
            spacing: 16

            Label {
                width: parent.width
                text: menuMessage.title
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "#0F172A"
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "appMenuMessageText"
                width: parent.width
                text: menuMessage.text
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: "#475569"
                wrapMode: Text.WordWrap
            }
            Button {
                anchors.right: parent.right
                text: qsTr("common.ok")
                onClicked: menuMessage.close()
            }
        }
    }

    // Text scale. Qt passes no text-size factor of the platform to the app, so text has the
    // size the views give it, which stays within the 1.3 limit; a factor would be clamped here.
    Item {
        objectName: "textScaling"
        anchors.top: appMenuBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // The store-switch splash: its card lies over every page and every open dialog.
        ShopSplash {
            anchors.fill: parent

            TapClearsFocus {
                objectName: "tapClearsFocus"
                anchors.fill: parent

                // Key-claim barrier: a claimed key is consumed by the application's key filter
                // before it reaches any view of any window, so nothing is wrapped here for it.
                Item {
                    objectName: "keyClaimBarrier"
                    anchors.fill: parent

                    Loader {
                        objectName: "updateGate"
                        anchors.fill: parent
                        // A focus scope: the keyboard reaches the routed page only through it.
                        focus: true
                        sourceComponent: root.updateRequired ? updateRequiredPage : routedPages
                    }
                }
            }
        }
    }

    Component {
        id: routedPages

        RouteHost {
            objectName: "rootHost"
            page: AppRouter ? AppRouter.rootPage : ({})
        }
    }

    Component {
        id: updateRequiredPage

        UpdateRequiredScreen {}
    }

    // The one toast stack, above every popup, so a toast shown from a dialog is seen over it. It is a sibling of the
    // window's popup overlay stacked just above it, not a child of it: the overlay hands every press on its own
    // children to an open modal popup (which blocks it, or closes as for a press beside it), so a toast's close
    // button could not be pressed over a dialog. It takes no input beside its cards. The view has no window while
    // this file is built, so the stack waits in the root until the window is there.
    ToastStack {
        parent: root.Window.window ? root.Window.window.contentItem : root
        anchors.fill: parent
        z: root.Window.window ? root.Overlay.overlay.z + 1 : 1000000
    }

    // The one snack bar, in the overlay for the same reason as the toast stack.
    SnackBarHost {
        parent: root.Window.window ? root.Overlay.overlay : root
        anchors.fill: parent
        z: 999999
    }
}
