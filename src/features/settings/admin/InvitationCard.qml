import QtQuick
import QtQuick.Layouts
import Tillora

// One pending invitation: an amber strip and icon; the name (or the e-mail) and the e-mail under a name; the role,
// store and expiry pills; resend and revoke. `invitation` is one of SettingsUsersScreenState.invitationCards.
Rectangle {
    id: root
    objectName: "invitationCard-" + (invitation.id || "")

    property var invitation: ({})
    signal resend()
    signal revoke()

    readonly property color amber: AdminKit.toneColor("amber")

    implicitHeight: column.implicitHeight + 36
    radius: 20
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"
    clip: true

    Rectangle {
        width: 4
        height: parent.height
        color: root.amber
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 22
        anchors.rightMargin: 18
        anchors.topMargin: 18
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 40
                implicitHeight: 40
                radius: 12
                color: Qt.rgba(root.amber.r, root.amber.g, root.amber.b, 0.12)
                AppIcon { anchors.centerIn: parent; codePoint: 0xE10F; size: 18; color: root.amber } // mail
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "invitationTitle"
                    Layout.fillWidth: true
                    text: root.invitation.title || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Text {
                    objectName: "invitationEmail"
                    Layout.fillWidth: true
                    visible: root.invitation.named === true
                    text: root.invitation.email || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: "#64748B"
                }
                Flow {
                    objectName: "invitationPills"
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: root.invitation.pills || []
                        InvitationPill {
                            required property var modelData
                            text: modelData.text
                            tone: modelData.tone
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            InvitationAction {
                objectName: "invitationResend"
                iconCode: 0xE148 // rotate-ccw
                label: qsTr("invite.resend")
                busy: root.invitation.resending === true
                onTriggered: root.resend()
            }
            InvitationAction {
                objectName: "invitationRevoke"
                iconCode: 0xE1B2 // x
                label: qsTr("invite.revoke")
                onTriggered: root.revoke()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
