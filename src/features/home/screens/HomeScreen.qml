import QtQuick
import Tillora

// "/home": the dashboard body keyed by the active store id. Only a change of that id makes a
// new body (and so a new provider, with skeletons and a fresh load); a refreshed token or an
// edited profile leaves it as it is.
Item {
    id: screen
    objectName: "homeScreen"
    readonly property alias body: loader.item
    // Moves with every new body (tests).
    property int bodyCount: 0

    HomeScreenKey {
        id: key
        onStoreKeyChanged: {
            loader.active = false
            loader.active = true
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: HomeBody {}
        onLoaded: screen.bodyCount += 1
    }
}
