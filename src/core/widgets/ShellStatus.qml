import QtQuick
import Tillora

// The status strips above the signed-in page: the offline bar on every page, and the
// pending-sync notice on the lists whose records may wait in the outbox (sales history,
// expenses, purchases) until those screens place it above their lists themselves.
Column {
    id: status
    objectName: "shellStatus"

    // The path of the page shown (without query).
    property string location

    readonly property bool listPage: ["/sales", "/expenses", "/purchases"].indexOf(location) >= 0

    OfflineBar {
        width: status.width
    }

    Loader {
        objectName: "shellPendingNotice"
        width: status.width
        active: status.listPage
        sourceComponent: Item {
            implicitHeight: notice.shown ? notice.implicitHeight + 16 : 0
            PendingSyncNotice {
                id: notice
                x: 16
                y: 16
                width: parent.width - 32
            }
        }
    }
}
