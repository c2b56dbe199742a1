import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// What needs the user now, one tap from where it is settled, in the order the dashboard gives:
// two placeholder rows until its first load has ended (rows that exist before, such as the
// unsynced count, show at once), then the rows or the all-clear box. Never an error.
HomeCard {
    id: list
    objectName: "attentionList"
    // { kind, count, amount } per row (HomeProvider.attention).
    property var rows: []
    property bool loadedOnce: false
    readonly property alias listState: cardState
    // The closeDay row: the dashboard's count-the-drawer action.
    signal countDrawer()

    AttentionListState {
        id: cardState
        rows: list.rows
        loadedOnce: list.loadedOnce
        onCountDrawerRequested: list.countDrawer()
    }

    HomeSectionHeader {
        width: parent.width
        title: qsTr("home.attention")
        icon: 0xE193 // triangle alert
        tone: cardState.tone
        countText: cardState.countText
    }
    HomeSkeletonRows {
        visible: cardState.body === "placeholder"
        width: parent.width
        count: 2
        rowHeight: 64
    }
    Column {
        visible: cardState.body === "rows"
        width: parent.width
        spacing: 10
        Repeater {
            model: cardState.rowViews
            ItemDelegate {
                id: rowView
                required property var modelData
                required property int index
                objectName: "attention_" + modelData.kind
                width: parent ? parent.width : 0
                implicitHeight: Math.max(64, rowContent.implicitHeight + topPadding + bottomPadding)
                padding: 14
                onClicked: cardState.open(index)
                background: Rectangle {
                    radius: 16
                    color: rowView.modelData.fill
                    border.width: 1
                    border.color: rowView.modelData.border
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: "#14000000"
                        visible: rowView.pressed
                    }
                }
                contentItem: RowLayout {
                    id: rowContent
                    spacing: 12
                    HomeBadge {
                        Layout.alignment: Qt.AlignVCenter
                        icon: rowView.modelData.icon
                        color: rowView.modelData.accent
                        size: 36
                    }
                    Text {
                        objectName: "attentionLabel"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        text: rowView.modelData.label
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: "#1E293B"
                    }
                    AppIcon {
                        Layout.alignment: Qt.AlignVCenter
                        codePoint: 0xE06F // chevron right
                        size: 16
                        color: "#94A3B8"
                        transform: Scale {
                            origin.x: 8
                            xScale: Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
                        }
                    }
                }
            }
        }
    }
    // The all-clear box.
    Rectangle {
        objectName: "attentionAllClear"
        visible: cardState.body === "allClear"
        width: parent.width
        implicitHeight: Math.max(72, clearText.implicitHeight + 28)
        radius: 16
        color: "#ECFDF5"
        border.width: 1
        border.color: "#A7F3D0"
        HomeBadge { id: clearBadge; x: 14; anchors.verticalCenter: parent.verticalCenter; icon: 0xE226; color: "#059669"; size: 36 }
        Column {
            id: clearText
            anchors.left: clearBadge.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text { width: parent.width; text: qsTr("home.allClear"); textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 14; font.weight: Font.Bold; color: "#065F46" }
            Text { width: parent.width; text: qsTr("home.allClearDesc"); textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 12; color: "#047857" }
        }
    }
}
