import QtQuick
import Tillora

// The shell route: every signed-in page is shown in here, with the shell's own page motions;
// the app frame (navigation, top bar) is built around this page area.
Rectangle {
    objectName: "shellRoute"
    color: "#F8FAFC"

    RouteHost {
        objectName: "shellHost"
        anchors.fill: parent
        scrollMemory: true
        page: AppRouter.shellPage
    }
}
