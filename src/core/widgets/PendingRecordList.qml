import QtQuick
import Tillora

// The writes of one kind that wait in the outbox for the active store, newest first, one
// card each (the feature's delegate, which receives "row" (OutboxData) and "payload"). While
// nothing waits it shows the empty view, or nothing when there is none.
//
// Above a list of server records: no empty view. In place of an empty or error state: that
// state as the empty view, so waiting rows replace it.
Item {
    id: list
    objectName: "pendingRecordList"

    // "sale", "expense" or "purchase".
    property alias kind: records.kind
    // The rows the server refused for good instead of the waiting ones.
    property alias failed: records.failed
    // The card of one row; it should take the list's width (PendingCard does).
    property Component delegate
    property Component emptyView
    readonly property int count: records.count

    implicitHeight: records.count > 0 ? column.implicitHeight : (empty.item ? empty.height : 0)
    implicitWidth: records.count > 0 ? column.implicitWidth : (empty.item ? empty.item.implicitWidth : 0)

    PendingRecordModel {
        id: records
    }

    Column {
        id: column
        objectName: "pendingRecordColumn"
        width: list.width
        visible: records.count > 0

        Repeater {
            model: records
            delegate: list.delegate
        }
    }

    Loader {
        id: empty
        objectName: "pendingRecordEmpty"
        width: list.width
        active: records.count === 0 && list.emptyView !== null
        sourceComponent: list.emptyView
    }
}
