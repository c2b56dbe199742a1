import QtQuick
import Tillora

// The signed-in user's name, e-mail and access level, with the edit button of the profile dialog. No e-mail change
// here: that is the profile screen's.
SettingsCard {
    id: card
    objectName: "settingsProfileCard"

    // A UserInfo, or undefined without a user.
    property var user
    readonly property bool hasUser: user !== undefined && user !== null

    icon: 0xE19F // user
    accent: AppTheme.primary
    title: qsTr("settings.profile")
    description: qsTr("settings.profileDesc")
    trailing: SettingsProfileIconButton {
        objectName: "profileEditButton"
        tint: card.accent
        onClicked: AccountDialogs.editProfile(card)
    }
    body: Rectangle {
        implicitHeight: rows.implicitHeight + 4
        radius: AppTheme.buttonRadius + 2
        color: "#F8FAFC"
        Column {
            id: rows
            x: 12
            y: 2
            width: parent.width - 24
            SettingsInfoRow {
                width: rows.width
                label: qsTr("auth.name")
                divider: true
                value: Text {
                    objectName: "profileNameValue"
                    text: card.hasUser ? card.user.name : "\u2014"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppTheme.onSurface
                }
            }
            SettingsInfoRow {
                width: rows.width
                label: qsTr("auth.email")
                divider: true
                value: Text {
                    objectName: "profileEmailValue"
                    text: card.hasUser ? card.user.email : "\u2014"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignRight
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    color: AppTheme.onSurface
                }
            }
            SettingsInfoRow {
                width: rows.width
                label: qsTr("settings.accessLevel")
                value: RoleBadge {
                    objectName: "profileRoleBadge"
                    roles: SettingsKit.userRoles(card.user)
                }
            }
        }
    }
}
