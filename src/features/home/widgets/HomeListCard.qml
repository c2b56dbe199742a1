import QtQuick
import Tillora

// One of the dashboard's lists (recent sales, low stock, top sellers): a header, placeholders
// while the first load runs, the section's own error, "common.noData" when empty, else rows.
HomeCard {
    id: card
    property string title
    property int icon: 0
    property color tone: "#2563EB"
    property string actionLabel
    property var action: null
    property var rows: []
    property bool loading: false
    property var error: undefined
    property bool retrying: false
    signal retry()

    HomeSectionHeader {
        width: parent.width
        title: card.title
        icon: card.icon
        tone: card.tone
        actionLabel: card.actionLabel
        action: card.action
    }
    HomeSkeletonRows {
        visible: card.loading
        width: parent.width
        count: 3
        rowHeight: 48
    }
    QueryErrorState {
        visible: !card.loading && card.error !== undefined && card.error !== null
        width: parent.width
        variant: "banner"
        error: card.error
        retrying: card.retrying
        onRetry: card.retry()
    }
    Text {
        visible: !card.loading && (card.error === undefined || card.error === null) && card.rows.length === 0
        text: qsTr("common.noData")
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: "#94A3B8"
    }
    Repeater {
        model: card.rows
        Item {
            required property var modelData
            width: card.width - 2 * card.padding
            height: 44
            Column {
                anchors.left: parent.left
                anchors.right: amountText.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                Text { width: parent.width; text: modelData.title; textFormat: Text.PlainText; elide: Text.ElideRight; font.pixelSize: 14; font.weight: Font.DemiBold; color: "#1E293B" }
                Text { visible: modelData.detail.length > 0; width: parent.width; text: modelData.detail; textFormat: Text.PlainText; elide: Text.ElideRight; font.pixelSize: 12; color: "#64748B" }
            }
            Text {
                id: amountText
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.amount
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#0F172A"
            }
        }
    }
}
