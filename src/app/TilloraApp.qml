import QtQuick
import QtQuick.Controls
import Tillora

// The root view: the page of the current location fills the window.
Item {
    id: root
    objectName: "tilloraApp"
    implicitWidth: 1280
    implicitHeight: 800

    StartScreen {
        objectName: "startScreen"
        anchors.fill: parent
    }
}
