import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One recorded expense on the expenses page: the category's tile and name, the day, tender and
// who recorded it, the notes, and the amount; a tap edits it, the trash (owners and admins)
// asks before deleting it. `info` is ExpensesScreenState.row.
ActiveRowFrame {
    id: card

    property var info: ({})
    property bool wide: false
    property bool canManage: false
    property int rowIndex: -1

    signal opened()
    signal deleteRequested()

    objectName: "expenseCard" + rowIndex
    radius: 20

    AbstractButton {
        id: face
        objectName: "expenseCardFace"
        height: implicitHeight
        implicitHeight: content.implicitHeight + 2 * inset
        readonly property int inset: card.wide ? 20 : 16
        focusPolicy: Qt.NoFocus
        Accessible.name: card.info.title ?? ""
        onClicked: card.opened()

        background: Rectangle {
            radius: 20
            color: face.down ? "#F8FAFC" : "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }

        RowLayout {
            id: content
            x: face.inset
            y: face.inset
            width: face.width - 2 * face.inset
            spacing: card.wide ? 16 : 12

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: card.wide ? 48 : 44
                implicitHeight: implicitWidth
                radius: 14
                color: card.info.tile ?? "#F8FAFC"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE0CC; size: card.wide ? 22 : 20; color: card.info.icon ?? "#475569" }
            }

            // Texts start at the column's start edge, given explicitly: a Latin category or note would
            // otherwise follow its own script and stand at the far end in right-to-left layouts
            // (explicit alignments are mirrored).
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "expenseCardTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.info.title ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: card.wide ? 16 : 15
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Text {
                    objectName: "expenseCardMeta"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: (card.info.meta ?? []).join("  •  ")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#64748B"
                }
                Item {
                    visible: (card.info.notes ?? "") !== ""
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    implicitHeight: notes.implicitHeight
                    // Anchored, so the rule and the notes swap sides when mirrored.
                    Rectangle {
                        objectName: "expenseCardNotesRule"
                        anchors.left: parent.left
                        width: 2
                        height: parent.height
                        radius: 1
                        color: card.info.rule ?? "#E2E8F0"
                    }
                    Text {
                        id: notes
                        objectName: "expenseCardNotes"
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        horizontalAlignment: Text.AlignLeft
                        text: card.info.notes ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.italic: true
                        font.pixelSize: 12
                        color: "#475569"
                    }
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 8
                Text {
                    objectName: "expenseCardAmount"
                    Layout.alignment: Qt.AlignRight
                    text: card.info.amount ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: card.wide ? 18 : 16
                    font.weight: Font.Black
                    font.family: AppTheme.displayFont // its digits are all one width
                    color: "#E11D48"
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 4
                    // A hint that the card opens for editing, not a button of its own.
                    AppIcon { codePoint: 0xE1F9; size: 14; color: "#94A3B8" } // pencil
                    AbstractButton {
                        id: remove
                        objectName: "expenseDelete"
                        visible: card.canManage
                        implicitWidth: 32
                        implicitHeight: 32
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("common.delete")
                        onClicked: card.deleteRequested()
                        background: Rectangle { radius: 10; color: remove.down ? "#FFE4E6" : (remove.hovered ? "#FFF1F2" : "transparent") }
                        contentItem: Item {
                            AppIcon { anchors.centerIn: parent; codePoint: 0xE18E; size: 16; color: "#E11D48" } // trash
                        }
                    }
                }
            }
        }
    }
}
