import QtQuick
import Tillora

// The shell route: every signed-in page is shown in here, with the shell's own page motions;
// the app frame (navigation, top bar) is built around this page area.
Rectangle {
    objectName: "shellRoute"
    color: "#F8FAFC"

    ShellStatus {
        id: shellStatus
        anchors.left: parent.left
        anchors.right: parent.right
        location: AppRouter.matchedLocation
    }

    RouteHost {
        objectName: "shellHost"
        anchors.fill: parent
        anchors.topMargin: shellStatus.height
        scrollMemory: true
        page: AppRouter.shellPage
    }
}
