import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A payment split over the purchase's lines: a hint above one bordered box with a row per line.
// A line that still owes has an amount box and a pay-full button; a settled one only says so.
// The rows are the allocation controller's; each amount box is bound both ways to its row's
// text, and a row that asks for more than its due says so under its box.
ColumnLayout {
    id: list
    objectName: "paymentAllocationList"

    property var rows: []
    // Receives a purchase line id; fills that line with its full due.
    property var payFull: null

    spacing: 0

    Label {
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        leftPadding: 4
        text: qsTr("purchases.allocateHint")
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: "#64748B"
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: rowColumn.implicitHeight
        radius: 16
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        clip: true

        Column {
            id: rowColumn
            width: parent.width

            Repeater {
                model: list.rows
                delegate: Column {
                    id: tile
                    required property var modelData
                    required property int index
                    readonly property var row: modelData
                    width: rowColumn.width

                    Rectangle {
                        visible: tile.index > 0
                        width: parent.width
                        height: 1
                        color: "#F1F5F9"
                    }

                    ColumnLayout {
                        objectName: "allocationRow" + tile.index
                        x: 12
                        width: parent.width - 24
                        spacing: 0

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 12
                            Layout.bottomMargin: tile.row.settled ? 12 : 0
                            spacing: 8
                            Label {
                                Layout.fillWidth: true
                                text: tile.row.productName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: "#0F172A"
                            }
                            Label {
                                objectName: "allocationDue" + tile.index
                                text: tile.row.dueText
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                color: tile.row.settled ? "#059669" : "#E11D48"
                            }
                        }

                        RowLayout {
                            visible: !tile.row.settled
                            Layout.fillWidth: true
                            Layout.topMargin: 8
                            Layout.bottomMargin: tile.row.exceedsDue ? 0 : 12
                            spacing: 8

                            Rectangle {
                                id: box
                                Layout.fillWidth: true
                                implicitHeight: 48
                                radius: 12
                                color: "#F8FAFC"
                                border.width: tile.row.exceedsDue ? 1.5 : 1
                                border.color: tile.row.exceedsDue ? "#E11D48" : amountField.activeFocus ? AppTheme.primary : "#E2E8F0"
                                BareTextField {
                                    id: amountField
                                    objectName: "allocationAmount" + tile.index
                                    anchors.fill: parent
                                    anchors.leftMargin: 14
                                    anchors.rightMargin: 14
                                    verticalAlignment: TextInput.AlignVCenter
                                    placeholderText: "0"
                                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                                    validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                                    font.pixelSize: 16
                                    font.weight: Font.Bold
                                    text: tile.row.controller ? tile.row.controller.text : ""
                                    onTextEdited: if (tile.row.controller) tile.row.controller.text = text
                                }
                                Connections {
                                    target: tile.row
                                    // A filled row: no selection left behind and nothing half-composed.
                                    function onFilled() {
                                        if (amountField.activeFocus)
                                            Qt.inputMethod.reset()
                                        amountField.deselect()
                                    }
                                }
                            }
                            BounceTap {
                                id: full
                                objectName: "allocationPayFull" + tile.index
                                implicitHeight: 48
                                implicitWidth: fullLabel.implicitWidth + 28
                                onTapped: if (typeof list.payFull === "function") list.payFull(tile.row.purchaseItemId)
                                Accessible.role: Accessible.Button
                                Accessible.name: qsTr("purchases.payFull")
                                Rectangle {
                                    width: full.width
                                    height: 48
                                    radius: 12
                                    color: full.pressed ? "#EFF6FF" : "#FFFFFF"
                                    border.width: 1
                                    border.color: AppTheme.primary
                                    Label {
                                        id: fullLabel
                                        anchors.centerIn: parent
                                        text: qsTr("purchases.payFull")
                                        font.pixelSize: 13
                                        font.weight: Font.Bold
                                        color: AppTheme.primary
                                    }
                                }
                            }
                        }

                        Label {
                            objectName: "allocationExceeds" + tile.index
                            visible: !tile.row.settled && tile.row.exceedsDue
                            Layout.fillWidth: true
                            Layout.topMargin: 6
                            Layout.bottomMargin: 12
                            leftPadding: 4
                            text: qsTr("purchases.allocationExceedsItem")
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: "#E11D48"
                        }
                    }
                }
            }
        }
    }
}
