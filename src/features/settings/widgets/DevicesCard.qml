import QtQuick
import QtQuick.Controls
import Tillora

// Signs out every other device with one tap; this device stays signed in.
SettingsCard {
    id: card
    objectName: "devicesCard"

    readonly property alias cardState: devices
    DevicesCardState { id: devices }
    Component.onDestruction: devices.viewGone()

    icon: 0xE3A2 // monitor-smartphone
    title: qsTr("settings.devices")
    description: qsTr("settings.devicesDesc")
    footnote: qsTr("settings.revokeHint")
    trailing: AbstractButton {
        id: revokeButton
        objectName: "revokeButton"
        implicitWidth: devices.busy ? 44 : revokeLabel.implicitWidth + 24
        implicitHeight: 32
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("settings.revokeBtn")
        background: Rectangle {
            radius: AppTheme.buttonRadius
            color: Qt.rgba(0.94, 0.27, 0.27, revokeButton.down ? 0.18 : 0.1)
            border.width: 1
            border.color: Qt.rgba(0.94, 0.27, 0.27, 0.35)
        }
        contentItem: Item {
            Text {
                id: revokeLabel
                anchors.centerIn: parent
                visible: !devices.busy
                text: qsTr("settings.revokeBtn").toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Bold
                color: "#DC2626"
            }
            AppSpinner {
                objectName: "revokeSpinner"
                anchors.centerIn: parent
                visible: devices.busy
                width: 14; height: 14
                color: "#DC2626"
            }
        }
        onClicked: devices.revoke()
    }
}
