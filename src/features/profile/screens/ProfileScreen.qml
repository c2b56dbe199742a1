import QtQuick
import QtQuick.Controls
import Tillora

// "/profile", the account page of admins, cashiers and stock managers: the profile card (name, e-mail, access level,
// with the profile and e-mail dialogs) beside the language and sound cards from 768 wide, stacked below that.
Rectangle {
    id: screen
    objectName: "profileScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= SettingsKit.wideFrom
    readonly property var user: AuthProvider ? AuthProvider.user : undefined
    readonly property bool hasUser: user !== undefined && user !== null
    readonly property bool owner: hasUser && SettingsKit.userRoles(user).indexOf("OWNER") >= 0
    readonly property alias sound: soundSetting
    SoundSetting { id: soundSetting }

    color: AppTheme.background

    Flickable {
        id: page
        objectName: "profilePage"
        anchors.fill: parent
        // The page scrolls under the shell's top bar, never over it.
        clip: true
        contentWidth: width
        contentHeight: content.height + 2 * margin
        readonly property real margin: SettingsPages.pageMargin(screen.windowWidth)
        // Scrolls even when the page fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(1152, page.width - 2 * page.margin)
            x: (page.width - width) / 2
            y: page.margin
            spacing: screen.wide ? 24 : 16

            // Header: the user icon, the title and the description when wide; the smaller title alone when narrow.
            Column {
                width: content.width
                spacing: 6
                Row {
                    width: parent.width
                    spacing: 12
                    AppIcon {
                        visible: screen.wide
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE19F // user
                        size: 26
                        color: AppTheme.primary
                    }
                    Text {
                        objectName: "profileTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - (screen.wide ? 38 : 0)
                        text: qsTr("nav.profile")
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: screen.wide ? 26 : 20
                        font.weight: Font.Black
                        color: "#0F172A"
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                Text {
                    objectName: "profileDescription"
                    visible: screen.wide
                    width: parent.width
                    text: qsTr("settings.profileDesc")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: "#64748B"
                    wrapMode: Text.Wrap
                }
            }

            // The profile card and the preference column: side by side, equally wide and top-aligned when wide.
            Item {
                id: cards
                objectName: "profileCards"
                width: content.width
                readonly property real gap: screen.wide ? 24 : 16
                readonly property real half: (width - gap) / 2
                height: screen.wide ? Math.max(profileCard.height, preferences.height)
                                    : profileCard.height + gap + preferences.height

                SettingsSurface {
                    id: profileCard
                    objectName: "profileCard"
                    wide: screen.wide
                    x: screen.wide && cards.LayoutMirroring.enabled ? cards.half + cards.gap : 0
                    width: screen.wide ? cards.half : cards.width
                    height: implicitHeight
                    Column {
                        width: profileCard.width - 2 * profileCard.inset
                        spacing: 0
                        Item {
                            width: parent.width
                            height: Math.max(profileIcon.height, editButton.height)
                            SettingsIconBox {
                                id: profileIcon
                                anchors.left: parent.left
                                anchors.verticalCenter: parent.verticalCenter
                                icon: 0xE19F // user
                                iconColor: AppTheme.primary
                                size: 48
                            }
                            SettingsCardTitle {
                                anchors.left: profileIcon.right
                                anchors.leftMargin: 14
                                anchors.right: editButton.left
                                anchors.rightMargin: 12
                                anchors.verticalCenter: parent.verticalCenter
                                title: qsTr("settings.profile")
                                fontSize: 17
                            }
                            ProfileScreenIconButton {
                                id: editButton
                                objectName: "profileEditButton"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                side: 40
                                iconSize: 18
                                bordered: true
                                onClicked: AccountDialogs.editProfile(screen)
                            }
                        }
                        Item { width: 1; height: screen.wide ? 20 : 14 }
                        SettingsInfoRow {
                            width: parent.width
                            label: qsTr("auth.name")
                            divider: true
                            value: Text {
                                objectName: "profileName"
                                text: screen.hasUser ? screen.user.name : "User"
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: AppTheme.onSurface
                            }
                        }
                        SettingsInfoRow {
                            width: parent.width
                            label: qsTr("auth.email")
                            divider: true
                            value: Row {
                                spacing: 8
                                Text {
                                    objectName: "profileEmail"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, 260)
                                    text: screen.hasUser ? screen.user.email : ""
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: 14
                                    color: AppTheme.onSurface
                                }
                                // Owners keep their address in the settings area; everyone else changes it here.
                                ProfileScreenIconButton {
                                    objectName: "changeEmailButton"
                                    visible: !screen.owner
                                    anchors.verticalCenter: parent.verticalCenter
                                    side: 28
                                    iconSize: 14
                                    bordered: false
                                    onClicked: AccountDialogs.changeEmail(screen)
                                }
                            }
                        }
                        SettingsInfoRow {
                            width: parent.width
                            label: qsTr("settings.accessLevel")
                            value: RoleBadge {
                                objectName: "profileRoles"
                                roles: SettingsKit.userRoles(screen.user)
                            }
                        }
                    }
                }
                Column {
                    id: preferences
                    objectName: "profilePreferences"
                    x: screen.wide ? (cards.LayoutMirroring.enabled ? 0 : cards.half + cards.gap) : 0
                    y: screen.wide ? 0 : profileCard.height + cards.gap
                    width: screen.wide ? cards.half : cards.width
                    spacing: cards.gap
                    LanguageCard { width: preferences.width; wide: screen.wide }
                    SoundCard {
                        width: preferences.width
                        wide: screen.wide
                        soundEnabled: soundSetting.enabled
                        onChanged: value => soundSetting.setEnabled(value)
                    }
                }
            }

            SettingsCopyright { width: content.width }
        }
    }
}
