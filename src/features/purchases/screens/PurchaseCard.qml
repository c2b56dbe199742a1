import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One loaded purchase on the purchases page: the icon tile (or, while selecting, the check
// box), the supplier with the payment status, the day, invoice and who recorded it, the amount
// with what is still due, and the note. A tap opens it (or ticks it while selecting); a long
// press starts selecting with it. `info` is PurchasesScreenState.row.
ActiveRowFrame {
    id: card

    property var info: ({})
    property bool wide: false
    property bool selecting: false
    property int rowIndex: -1

    readonly property bool payable: info.payable ?? false
    readonly property bool selected: info.selected ?? false

    signal opened()
    signal longPressed()

    objectName: "purchaseCard" + rowIndex
    radius: 20

    AbstractButton {
        id: face
        objectName: "purchaseCardFace"
        height: implicitHeight
        implicitHeight: content.implicitHeight + 2 * inset
        readonly property int inset: card.wide ? 20 : 16
        // While selecting, a purchase that owes nothing takes no tap at all.
        enabled: !card.selecting || card.payable
        focusPolicy: Qt.NoFocus
        Accessible.role: card.selecting ? Accessible.CheckBox : Accessible.Button
        Accessible.checkable: card.selecting
        Accessible.checked: card.selected
        Accessible.name: card.selecting ? (card.selected ? qsTr("purchases.deselectOne") : qsTr("purchases.selectOne"))
                                        : (card.info.title ?? "")
        onClicked: card.opened()
        onPressAndHold: card.longPressed()

        background: Item {
            // The shared soft shadow: black at 3 %, 2 px down, blurred about 10 px.
            Rectangle {
                x: -2
                y: 2
                width: parent.width + 4
                height: parent.height + 2
                radius: 22
                color: "#08000000"
            }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: card.selected ? "#ECFDF5" : (face.down ? "#F8FAFC" : "#FFFFFF")
                border.width: 1
                border.color: card.selected ? "#34D399" : "#E2E8F0"
            }
        }

        RowLayout {
            id: content
            x: face.inset
            y: face.inset
            width: face.width - 2 * face.inset
            spacing: card.wide ? 16 : 14

            // Selection box while selecting, else the icon tile.
            Rectangle {
                objectName: "purchaseSelectBox"
                visible: card.selecting
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 22
                implicitHeight: 22
                radius: 6
                opacity: card.payable ? 1 : 0.3
                color: card.selected ? "#059669" : "#FFFFFF"
                border.width: card.selected ? 0 : 2
                border.color: card.selected ? "#059669" : "#CBD5E1"
                AppIcon { anchors.centerIn: parent; visible: card.selected; codePoint: 0xE06C; size: 14; color: "#FFFFFF" } // check
            }
            Rectangle {
                objectName: "purchaseIconTile"
                visible: !card.selecting
                Layout.alignment: Qt.AlignTop
                implicitWidth: card.wide ? 48 : 44
                implicitHeight: implicitWidth
                radius: 14
                color: "#FFF7ED"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE194; size: card.wide ? 22 : 20; color: "#EA580C" } // purchases
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    // Texts start at the column's start edge, given explicitly: a Latin supplier or
                    // note would otherwise follow its own script and stand at the far end in
                    // right-to-left layouts (explicit alignments are mirrored).
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                objectName: "purchaseCardTitle"
                                width: Math.min(implicitWidth, parent.width)
                                horizontalAlignment: Text.AlignLeft
                                text: card.info.title ?? ""
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: "#0F172A"
                            }
                            PurchaseStatusBadge {
                                status: card.info.status ?? ""
                            }
                        }
                        Text {
                            objectName: "purchaseCardMeta"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: (card.info.meta ?? []).join("  •  ")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                    }

                    ColumnLayout {
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 2
                        Text {
                            objectName: "purchaseCardAmount"
                            Layout.alignment: Qt.AlignRight
                            text: card.info.amount ?? ""
                            textFormat: Text.PlainText
                            font.family: AppTheme.displayFont // its digits are all one width
                            font.pixelSize: card.wide ? 18 : 16
                            font.weight: Font.Black
                            color: "#EA580C"
                        }
                        RowLayout {
                            objectName: "purchaseCardDue"
                            visible: (card.info.due ?? "") !== ""
                            Layout.alignment: Qt.AlignRight
                            spacing: 3
                            AppIcon { codePoint: 0xE077; size: card.wide ? 11 : 10; color: "#E11D48" } // circle-alert
                            Text {
                                text: card.info.due ?? ""
                                textFormat: Text.PlainText
                                font.family: AppTheme.displayFont
                                font.pixelSize: card.wide ? 11 : 10
                                font.weight: Font.Bold
                                color: "#E11D48"
                            }
                        }
                    }

                    AppIcon {
                        Layout.alignment: Qt.AlignVCenter
                        codePoint: Qt.application.layoutDirection === Qt.RightToLeft ? 0xE06E : 0xE06F // chevron to the reading end
                        mirrorsInRtl: false // the glyph is already picked by direction
                        size: 16
                        color: "#CBD5E1"
                    }
                }

                Item {
                    visible: (card.info.notes ?? "") !== ""
                    Layout.fillWidth: true
                    implicitHeight: notes.implicitHeight
                    // Anchored, so the rule and the notes swap sides when mirrored.
                    Rectangle {
                        objectName: "purchaseCardNotesRule"
                        anchors.left: parent.left
                        width: 2
                        height: parent.height
                        radius: 1
                        color: "#FDBA74"
                    }
                    Text {
                        id: notes
                        objectName: "purchaseCardNotes"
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
                        color: "#64748B"
                    }
                }
            }
        }
    }
}
