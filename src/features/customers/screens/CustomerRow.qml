import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One customer of the directory: avatar, name and phone, the due, and for a customer who owes
// the receive and remind actions. One line from 768; below, the actions take a second line.
Item {
    id: row

    property int rowIndex: 0
    property var info: ({})
    property bool wide: true

    signal opened()
    signal receive()
    signal remind()

    objectName: "customerRow" + rowIndex
    property bool active: false
    implicitHeight: content.implicitHeight + 1

    readonly property color avatarTone: info.tone === "rose" ? "#F43F5E" : info.tone === "green" ? "#10B981" : "#2563EB"
    readonly property color dueColor: info.dueTone === "rose" ? "#E11D48" : info.dueTone === "green" ? "#059669" : "#94A3B8"

    component ActionButton: Button {
        id: action
        property bool filled: true
        implicitHeight: 40
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 12
            color: action.filled ? (action.down ? "#047857" : "#059669") : (action.down ? "#ECFDF5" : "#FFFFFF")
            border.width: action.filled ? 0 : 1
            border.color: "#059669"
        }
        contentItem: Label {
            text: action.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 13
            font.weight: Font.Bold
            color: action.filled ? "#FFFFFF" : "#059669"
        }
    }

    ActiveRowFrame {
        anchors.fill: parent
        active: row.active
        Item {
            height: row.height
            Rectangle {
                anchors.fill: parent
                color: tap.pressed ? "#F8FAFC" : "transparent"
            }
            TapHandler {
                id: tap
                onTapped: row.opened()
            }

            ColumnLayout {
                id: content
                width: parent.width
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: row.wide ? 20 : 12
                    Layout.rightMargin: row.wide ? 20 : 12
                    Layout.topMargin: 14
                    Layout.bottomMargin: row.wide || !row.info.hasDue ? 14 : 0
                    spacing: 12

                    Rectangle {
                        objectName: "customerAvatar"
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 14
                        color: Qt.rgba(row.avatarTone.r, row.avatarTone.g, row.avatarTone.b, 0.12)
                        Label {
                            anchors.centerIn: parent
                            text: row.info.initial || ""
                            textFormat: Text.PlainText
                            font.pixelSize: 18
                            font.weight: Font.Black
                            color: row.avatarTone
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "customerName"
                            Layout.fillWidth: true
                            // Set, so that it follows the layout: a Latin name in a mirrored row starts
                            // beside the avatar, not at the far side of the row.
                            horizontalAlignment: Text.AlignLeft
                            text: row.info.name || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: "#0F172A"
                        }
                        RowLayout {
                            visible: (row.info.phone || "") !== ""
                            spacing: 4
                            AppIcon { codePoint: 0xE133; size: 12; color: "#94A3B8" } // phone
                            Label {
                                text: row.info.phone || ""
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: "#64748B"
                            }
                        }
                    }
                    ColumnLayout {
                        spacing: 2
                        Label {
                            Layout.alignment: Qt.AlignRight
                            text: qsTr("customers.due").toUpperCase()
                            font.pixelSize: 10
                            font.weight: Font.Bold
                            color: "#94A3B8"
                        }
                        Label {
                            objectName: "customerDue"
                            Layout.alignment: Qt.AlignRight
                            text: row.info.due || ""
                            font.pixelSize: 15
                            font.weight: Font.Black
                            color: row.dueColor
                        }
                    }
                    RowLayout {
                        visible: row.wide && row.info.hasDue === true
                        spacing: 8
                        ActionButton {
                            objectName: "customerReceive"
                            text: qsTr("customers.receive_payment")
                            onClicked: row.receive()
                        }
                        ActionButton {
                            objectName: "customerRemind"
                            filled: false
                            text: qsTr("customers.remind")
                            onClicked: row.remind()
                        }
                    }
                    AppIcon {
                        visible: row.wide
                        codePoint: 0xE06F // chevron-right
                        size: 18
                        color: "#CBD5E1"
                        transform: Scale { origin.x: 9; xScale: row.LayoutMirroring.enabled ? -1 : 1 }
                    }
                }

                RowLayout {
                    visible: !row.wide && row.info.hasDue === true
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.bottomMargin: 14
                    spacing: 8
                    ActionButton {
                        objectName: "customerReceiveNarrow"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: qsTr("customers.receive_payment")
                        onClicked: row.receive()
                    }
                    ActionButton {
                        objectName: "customerRemindNarrow"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        filled: false
                        text: qsTr("customers.remind")
                        onClicked: row.remind()
                    }
                }
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: "#F1F5F9"
            }

        }
    }
}
