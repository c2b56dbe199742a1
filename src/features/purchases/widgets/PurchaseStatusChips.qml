import QtQuick
import QtQuick.Controls
import Tillora

// The payment-status chips of the purchase filters, wrapping: "all", then "PAID", "PARTIAL",
// "UNPAID" with a dot in the status colour. A tap filters at once. The sheet's chips (8 apart)
// are filled blue when chosen; the wide panel's (`panelLook`, 6 apart, 36 px) are tinted.
Item {
    id: chips

    required property PurchasesFilterState filterState
    // Names the chips in tests: "<prefix><status>".
    property string namePrefix: "statusChip_"
    property bool panelLook: false

    implicitWidth: flow.implicitWidth
    implicitHeight: flow.implicitHeight

    Flow {
        id: flow
        width: chips.width
        spacing: chips.panelLook ? 6 : 8

        Repeater {
            model: chips.filterState.chips
            delegate: AbstractButton {
                id: chip
                required property var modelData
                readonly property bool selected: chips.filterState.statusFilter === modelData.id
                readonly property string label: qsTr(modelData.labelKey).toUpperCase()
                objectName: chips.namePrefix + modelData.id
                implicitHeight: 36
                implicitWidth: chipRow.implicitWidth + 28
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.checked: selected
                onClicked: chips.filterState.chooseStatus(modelData.id)

                background: Rectangle {
                    radius: 12
                    color: chip.selected ? (chips.panelLook ? "#EFF6FF" : "#2563EB")
                                         : (chip.down ? "#F1F5F9" : (chips.panelLook ? "#FFFFFF" : "#F8FAFC"))
                    border.width: 1
                    border.color: chip.selected ? (chips.panelLook ? "#93C5FD" : "#2563EB") : "#E2E8F0"
                }
                contentItem: Item {
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            visible: chip.modelData.color !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: chip.selected && !chips.panelLook ? "#FFFFFF" : chip.modelData.color
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.label
                            textFormat: Text.PlainText
                            font.pixelSize: chips.panelLook ? 11 : 10
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: chip.selected ? (chips.panelLook ? "#2563EB" : "#FFFFFF") : "#64748B"
                        }
                    }
                }
            }
        }
    }
}
