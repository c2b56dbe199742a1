import QtQuick
import Tillora

// "/settings/users": the pending invitations above the staff members; inviting, resending, revoking and deleting.
AdminListPage {
    id: screen
    objectName: "settingsUsersScreen"

    readonly property SettingsUsersScreenState pageState: book
    readonly property int columns: AdminKit.columnsFor(windowWidth)

    target: book

    SettingsUsersScreenState {
        id: book
        view: screen
    }
    Component.onCompleted: book.load()

    header: PageHeader {
        title: qsTr("nav.users")
        subtitle: qsTr("staff.desc")
        backPath: "/settings"
        refresh: () => screen.refresh()
        actions: AdminAddButton {
            objectName: "usersInviteButton"
            label: qsTr("invite.inviteStaff")
            onClicked: book.openInvite()
        }
    }

    Item {
        width: parent.width
        readonly property bool lists: !book.loading && book.error.length === 0
        implicitHeight: book.loading ? loadingView.implicitHeight
                        : book.error.length > 0 ? errorView.implicitHeight
                        : listsColumn.implicitHeight

        AdminListLoading {
            id: loadingView
            width: parent.width
            visible: book.loading
            text: qsTr("staff.loading")
        }
        QueryErrorState {
            id: errorView
            width: parent.width
            visible: !book.loading && book.error.length > 0
            variant: "page"
            message: book.error
            onRetry: book.load()
        }
        Column {
            id: listsColumn
            width: parent.width
            visible: parent.lists
            spacing: 16

            Row {
                objectName: "pendingHeading"
                visible: book.invitationCards.length > 0
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE10F // mail
                    size: 14
                    color: AdminKit.toneColor("amber")
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("invite.pendingTitle").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 1
                    color: "#64748B"
                }
            }
            AdminCardGrid {
                objectName: "invitationsGrid"
                width: parent.width
                columns: screen.columns
                model: listsColumn.visible ? book.invitationCards : []
                delegate: InvitationCard {
                    required property var modelData
                    width: parent ? parent.width : 0
                    invitation: modelData
                    onResend: book.resend(modelData.id)
                    onRevoke: book.revoke(modelData.id)
                }
            }
            // A gap between the invitations and the staff.
            Item {
                width: 1
                height: 8
                visible: book.invitationCards.length > 0
            }
            AdminEmptyState {
                objectName: "staffEmptyState"
                width: parent.width
                visible: book.userCards.length === 0
                icon: 0xE1A4 // users
                title: qsTr("staff.noStaff")
                description: qsTr("staff.noStaffDesc")
                actionLabel: qsTr("invite.inviteStaff")
                onAction: book.openInvite()
            }
            AdminCardGrid {
                objectName: "staffGrid"
                width: parent.width
                columns: screen.columns
                model: listsColumn.visible ? book.userCards : []
                delegate: UserCard {
                    required property var modelData
                    width: parent ? parent.width : 0
                    member: modelData
                    onRemove: book.confirmDelete(modelData.id)
                }
            }
        }
    }
}
