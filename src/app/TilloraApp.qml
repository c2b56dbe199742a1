import QtQuick
import QtQuick.Controls
import Tillora

// The root view: the page of the router's current location fills the window.
Item {
    id: root
    objectName: "tilloraApp"
    implicitWidth: 1280
    implicitHeight: 800

    RouteHost {
        objectName: "rootHost"
        anchors.fill: parent
        page: AppRouter ? AppRouter.rootPage : ({})
    }
}
