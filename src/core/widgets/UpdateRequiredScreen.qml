import QtQuick
import QtQuick.Controls
import Tillora

// Shown instead of the whole app while this version may no longer be used. It cannot be
// left: the back key and gesture do nothing. Its texts are fixed English ones.
Rectangle {
    id: screen
    objectName: "updateRequiredPage"
    color: "#F8FAFC"
    focus: true

    // Back and Escape go nowhere.
    Keys.onBackPressed: event => event.accepted = true
    Keys.onEscapePressed: event => event.accepted = true

    UpdateRequiredState {
        id: updateState
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(parent.width - 64, 440)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(32, (parent.height - implicitHeight) / 2)
            spacing: 0

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: badge.width
                height: badge.height

                // A soft blue shadow under the badge: two faint rings, a little lower.
                Repeater {
                    model: 2
                    Rectangle {
                        required property int index
                        y: 4 + index * 2
                        width: badge.width + 8 + index * 8
                        height: width
                        x: (badge.width - width) / 2
                        radius: width / 2
                        color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.08 - index * 0.03)
                    }
                }
                Rectangle {
                    id: badge
                    width: 64 + 2 * 24 + 2 * 2
                    height: width
                    radius: width / 2
                    color: "white"
                    border.width: 2
                    border.color: "#2563EB"

                    AppIcon {
                        objectName: "updateRequiredIcon"
                        anchors.centerIn: parent
                        codePoint: 0xE421 // monitor-down
                        size: 64
                        color: "#2563EB"
                    }
                }
            }
            Item { width: 1; height: 32 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("update.requiredTitle")
                font.pixelSize: 24
                font.weight: 700
                color: "#0F172A"
            }
            Item { width: 1; height: 16 }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.5
                text: qsTr("update.requiredDesc")
                font.pixelSize: 15
                color: "#64748B"
            }
            Item { width: 1; height: 48 }
            Button {
                id: updateButton
                objectName: "updateRequiredUpdate"
                width: parent.width
                height: 52
                enabled: !updateState.updating
                onClicked: updateState.update()
                background: Rectangle {
                    radius: 12
                    color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, updateButton.enabled ? 1 : 0.5)
                }
                contentItem: Item {
                    Text {
                        anchors.centerIn: parent
                        visible: !updateState.updating
                        text: qsTr("update.now")
                        font.pixelSize: 16
                        font.weight: 600
                        color: "white"
                    }
                    AppSpinner {
                        objectName: "updateRequiredSpinner"
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        visible: updateState.updating
                        strokeWidth: 2.5
                        color: "white"
                    }
                }
            }
            Item { width: 1; height: 16 }
            Button {
                objectName: "updateRequiredExit"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: qsTr("update.exit")
                font.pixelSize: 14
                font.weight: 500
                palette.buttonText: "#64748B"
                onClicked: AppExit.request()
            }
        }
    }
}
