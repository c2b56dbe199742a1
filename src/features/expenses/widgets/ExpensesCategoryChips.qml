import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The category chips of the expense filters, wrapping: "all" first, then the active
// categories with their colour dot. A tap chooses the category (the provider reloads); the
// chosen one is filled blue. Shared by the wide screen's panel (6 apart) and the sheet (8).
Item {
    id: chips

    required property ExpensesFilterState filterState
    // Names the chips in tests: "<prefix><category id>".
    property string namePrefix: "expenseChip_"
    property real gap: 8

    implicitWidth: flow.implicitWidth
    implicitHeight: flow.implicitHeight

    // A Flow around the Repeater: its model changes with every notification.
    Flow {
        id: flow
        width: chips.width
        spacing: chips.gap

        Repeater {
            model: chips.filterState.chips
            delegate: AbstractButton {
                id: chip
                required property var modelData
                readonly property bool selected: modelData.selected
                objectName: chips.namePrefix + modelData.id
                implicitHeight: 36
                implicitWidth: chipRow.implicitWidth + 28
                focusPolicy: Qt.NoFocus
                Accessible.name: modelData.label
                onClicked: chips.filterState.chooseCategory(modelData.id)

                background: Rectangle {
                    radius: 12
                    color: chip.selected ? "#2563EB" : (chip.down ? "#F1F5F9" : "#FFFFFF")
                    border.width: 1
                    border.color: chip.selected ? "#2563EB" : "#E2E8F0"
                }
                contentItem: Item {
                    RowLayout {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 6
                        Rectangle {
                            visible: chip.modelData.color !== ""
                            implicitWidth: 8
                            implicitHeight: 8
                            radius: 4
                            color: chip.selected ? "#FFFFFF" : chip.modelData.color
                        }
                        Text {
                            text: chip.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: chip.selected ? "#FFFFFF" : "#64748B"
                        }
                    }
                }
            }
        }
    }
}
