import QtQuick
import Tillora

// The shell route: every signed-in page is shown in here, inside the app frame (navigation,
// header, back chain, global keys), with the shell's own page motions.
Item {
    objectName: "shellRoute"

    AppLayout {
        anchors.fill: parent
        location: AppRouter.matchedLocation
        uri: AppRouter.location

        RouteHost {
            objectName: "shellHost"
            anchors.fill: parent
            scrollMemory: true
            page: AppRouter.shellPage
        }
    }
}
