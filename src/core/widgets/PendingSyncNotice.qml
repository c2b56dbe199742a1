import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A card above a list of records telling how many writes still wait for delivery and how many
// the server refused for good, with an action that sends them now. It takes no room while
// nothing waits and nothing failed.
Item {
    id: notice
    objectName: "pendingSyncNotice"

    readonly property bool shown: noticeState.shown
    readonly property int count: noticeState.count

    implicitWidth: card.implicitWidth
    implicitHeight: shown ? card.implicitHeight + 16 : 0
    visible: shown

    PendingSyncNoticeState {
        id: noticeState
    }

    Rectangle {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: implicitHeight
        implicitWidth: content.implicitWidth + 32
        implicitHeight: content.implicitHeight + 28
        color: "#FFFBEB"
        border.width: 1
        border.color: "#FDE68A"
        radius: 20

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 14
            anchors.bottomMargin: 14
            spacing: 12

            AppIcon {
                codePoint: 0xE08D // cloud-off
                size: 18
                color: "#B45309"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "pendingSyncTitle"
                    Layout.fillWidth: true
                    visible: noticeState.count > 0
                    text: noticeState.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: 700
                    color: "#92400E"
                }
                // Writes the server kept refusing: they stay until someone sends them again.
                Text {
                    objectName: "pendingSyncFailed"
                    Layout.fillWidth: true
                    visible: noticeState.failedCount > 0
                    text: noticeState.failedTitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: 700
                    color: "#B91C1C"
                }
                Text {
                    objectName: "pendingSyncDesc"
                    Layout.fillWidth: true
                    visible: noticeState.count > 0
                    text: qsTr("sync.pendingDesc")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#64748B"
                }
            }
            AbstractButton {
                id: sendNow
                objectName: "pendingSyncSendNow"
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                text: qsTr("sync.sendNow")
                onClicked: noticeState.sendNow()

                contentItem: Text {
                    text: sendNow.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: 700
                    color: "#B45309"
                }
                background: Rectangle {
                    radius: height / 2
                    color: sendNow.pressed ? "#FEF3C7" : (sendNow.hovered ? "#FEF9E7" : "transparent")
                }
            }
        }
    }
}
