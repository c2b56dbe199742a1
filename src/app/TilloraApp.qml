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

    // Text scale. Qt passes no text-size factor of the platform to the app, so text has the
    // size the views give it, which stays within the 1.3 limit; a factor would be clamped here.
    Item {
        objectName: "textScaling"
        anchors.fill: parent

        // The store-switch splash goes over everything below, once it is built.
        Item {
            objectName: "shopSplash"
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

    // Stands in for the full update-required screen: it says why the app cannot be used and
    // offers the way out. Its texts are fixed English ones.
    Component {
        id: updateRequiredPage

        Rectangle {
            objectName: "updateRequiredPage"
            color: "#F8FAFC"

            Column {
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 440)
                spacing: 16

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Update Required"
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    lineHeight: 1.5
                    text: "A new version of Tillora is required to continue. Please update to gain access to new features and security enhancements."
                    font.pixelSize: 15
                    color: "#64748B"
                }
                Button {
                    objectName: "updateRequiredExit"
                    anchors.horizontalCenter: parent.horizontalCenter
                    flat: true
                    text: "Exit App"
                    onClicked: AppExit.request()
                }
            }
        }
    }

    // The one toast stack, in the window's overlay above every popup, so a toast shown from a dialog is seen over
    // it. It takes no input beside its cards.
    ToastStack {
        parent: Overlay.overlay
        anchors.fill: parent
        z: 1000000
    }
}
