import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One staff member: a strip (indigo active, rose disabled), the member avatar, the name with a delete button for
// anyone but an owner, the e-mail and the role, store and status chips. `member` is one of
// SettingsUsersScreenState.userCards.
Rectangle {
    id: root
    objectName: "userCard-" + (member.id || "")

    property var member: ({})
    signal remove()

    readonly property color indigo: AdminKit.toneColor("indigo")

    implicitHeight: column.implicitHeight + 36
    radius: 20
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"
    clip: true

    Rectangle {
        objectName: "userCardStrip"
        width: 4
        height: parent.height
        color: AdminKit.toneColor(root.member.active === false ? "rose" : "indigo")
    }

    RowLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 22
        anchors.rightMargin: 18
        anchors.topMargin: 18
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 44
            implicitHeight: 44
            radius: 14
            color: Qt.rgba(root.indigo.r, root.indigo.g, root.indigo.b, 0.1)
            AppIcon { anchors.centerIn: parent; codePoint: 0xE19F; size: 20; color: root.indigo } // user
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                // As high with the delete button as without it (the owner has none), so cards of one
                // row that differ only in it are equally high.
                Layout.preferredHeight: 32
                spacing: 8
                Text {
                    objectName: "userName"
                    Layout.fillWidth: true
                    text: root.member.name || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                AbstractButton {
                    id: deleteButton
                    objectName: "userDelete"
                    visible: root.member.deletable === true
                    implicitWidth: 32
                    implicitHeight: 32
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("common.delete")
                    onClicked: root.remove()
                    background: Rectangle {
                        radius: 16
                        color: deleteButton.hovered || deleteButton.down ? "#FFF1F2" : "transparent"
                    }
                    contentItem: Item {
                        AppIcon {
                            anchors.centerIn: parent
                            codePoint: 0xE18E // trash
                            size: 15
                            color: deleteButton.hovered || deleteButton.down ? "#E11D48" : "#94A3B8"
                        }
                    }
                }
            }
            Text {
                objectName: "userEmail"
                Layout.fillWidth: true
                text: root.member.email || ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: "#64748B"
            }
            Flow {
                objectName: "userChips"
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 6
                Repeater {
                    model: root.member.chips || []
                    StaffChip {
                        required property var modelData
                        text: modelData.text
                        tone: modelData.tone
                    }
                }
            }
        }
    }
}
