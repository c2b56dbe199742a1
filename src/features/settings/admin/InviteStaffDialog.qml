import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The invitation dialog, opened by showInviteStaffDialog: the e-mail, the roles and the store. Every decision is its
// InviteStaffDialogState's.
AdminDialogCard {
    id: dialog
    objectName: "inviteStaffDialog"

    required property InviteStaffDialogState state
    readonly property bool wide: windowWidth >= AdminKit.formWideFrom

    icon: 0xE19F // user
    title: qsTr("invite.inviteStaff")
    subtitle: qsTr("invite.inviteDesc")
    maxWidth: AdminKit.inviteMaxWidth
    firstField: emailBlock.field

    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }
    onClosed: state.viewGone()

    AdminFormProblem {
        Layout.fillWidth: true
        message: dialog.state.error
    }

    InviteEmailField {
        id: emailBlock
        Layout.fillWidth: true
        text: dialog.state.email
        onEdited: value => dialog.state.email = value
    }

    GridLayout {
        objectName: "inviteRoleAndStore"
        Layout.fillWidth: true
        columns: dialog.wide ? 2 : 1
        columnSpacing: 16
        rowSpacing: 16

        ColumnLayout {
            objectName: "inviteRoleField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 8
            AdminFieldLabel { Layout.fillWidth: true; label: qsTr("staff.role") + " *" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: dialog.state.roleOptions
                    AbstractButton {
                        id: chip
                        required property var modelData
                        readonly property bool selected: dialog.state.roles.indexOf(modelData.role) >= 0
                        objectName: "inviteRole-" + modelData.role
                        implicitHeight: 34
                        implicitWidth: chipRow.implicitWidth + 24
                        checkable: true
                        checked: selected
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: modelData.label
                        onClicked: dialog.state.toggleRole(modelData.role, !selected)
                        background: Rectangle {
                            radius: 17
                            color: chip.selected ? "#EEF2FF" : "#F8FAFC"
                            border.width: 1
                            border.color: chip.selected ? "#A5B4FC" : "#E2E8F0"
                        }
                        contentItem: Item {
                            Row {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: chip.selected
                                    codePoint: 0xE06C // check
                                    size: 12
                                    color: "#4F46E5"
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.label
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    font.weight: Font.Bold
                                    color: chip.selected ? "#4F46E5" : "#475569"
                                }
                            }
                        }
                    }
                }
            }
        }
        ColumnLayout {
            objectName: "inviteStoreField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 8
            AdminFieldLabel { Layout.fillWidth: true; label: qsTr("staff.branch") + " *" }
            ComboBox {
                id: storeBox
                objectName: "inviteStoreBox"
                Layout.fillWidth: true
                implicitHeight: 44
                model: dialog.state.storeOptions
                textRole: "text"
                valueRole: "value"
                currentIndex: dialog.state.shownStoreIndex
                onActivated: index => dialog.state.setStore(valueAt(index) || "")
                // Store names are shown as plain text, in the list too.
                delegate: ItemDelegate {
                    required property var modelData
                    required property int index
                    width: storeBox.width
                    highlighted: storeBox.highlightedIndex === index
                    contentItem: Text {
                        text: modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 14
                        color: index === 0 ? "#94A3B8" : "#0F172A"
                    }
                }
                background: Rectangle {
                    radius: 12
                    color: "#F8FAFC"
                    border.width: storeBox.activeFocus ? 2 : 1
                    border.color: storeBox.activeFocus ? "#2563EB" : "#E2E8F0"
                }
                contentItem: Text {
                    leftPadding: LayoutMirroring.enabled ? storeBox.indicator.width + 8 : 14
                    rightPadding: LayoutMirroring.enabled ? 14 : storeBox.indicator.width + 8
                    text: storeBox.displayText
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    color: storeBox.currentIndex > 0 ? "#0F172A" : "#94A3B8"
                }
            }
        }
    }

    AdminDialogFooter {
        objectName: "inviteFooter"
        Layout.fillWidth: true
        Layout.topMargin: 4
        submitLabel: qsTr("invite.send")
        busy: dialog.state.busy
        cancelActive: !dialog.state.busy
        submitActive: !dialog.state.busy
        onCancelled: dialog.close()
        onSubmitted: dialog.state.submit()
    }
}
