import QtQuick
import Tillora

// What sits under a list card's header, first match: the card's error as a banner (retry
// reloads the dashboard), placeholder rows until the list first arrives, the empty line, the
// rows (`rows`, a Column the card fills).
Column {
    id: listBody
    property HomeListState listState
    property string emptyText
    default property alias rows: rowColumn.data
    width: parent ? parent.width : implicitWidth
    spacing: 0

    QueryErrorState {
        objectName: "homeListError"
        visible: listBody.listState.body === "error"
        width: parent.width
        variant: "banner"
        error: listBody.listState.error
        retrying: listBody.listState.refreshing
        onRetry: listBody.listState.retry()
    }
    HomeSkeletonRows {
        visible: listBody.listState.body === "loading"
        width: parent.width
        count: 3
        rowHeight: 48
    }
    HomeEmptyLine {
        visible: listBody.listState.body === "empty"
        text: listBody.emptyText
    }
    Column {
        id: rowColumn
        objectName: "homeListRows"
        visible: listBody.listState.body === "rows"
        width: parent.width
        spacing: 4
    }
}
