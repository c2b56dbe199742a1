import QtQuick
import Tillora

// The pending-sync notice the frame keeps above the lists whose records may wait in the
// outbox, until those screens place it themselves (the sales history, expenses and purchases
// screens do: each shows it once, with its list). No list page is left to the frame now.
Item {
    id: holder
    objectName: "pagePendingNotice"

    // The path of the page shown (without query).
    property string location

    readonly property bool listPage: [].indexOf(location) >= 0

    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        objectName: "shellPendingNotice"
        width: holder.width
        active: holder.listPage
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
