import QtQuick
import QtQuick.Controls
import Tillora

// The sales-unit chooser of the product form: quick chips for the common units (the current
// unit always among them) and a dashed "more units" chip that opens the sheet of every unit.
// It holds no state: the owner keeps `currentUnit` and follows `changed`.
Flow {
    id: picker
    objectName: "unitPicker"

    property string currentUnit: "pcs"

    // Also for the chip that is already selected.
    signal changed(string code)

    spacing: 6

    Repeater {
        model: UnitPickerRules.chips(picker.currentUnit)

        delegate: Rectangle {
            id: chip
            required property var modelData
            readonly property bool selected: modelData.code === picker.currentUnit

            objectName: "unitChip_" + modelData.code
            height: 34
            width: chipRow.implicitWidth + 28
            radius: height / 2
            color: selected ? "#0F172A" : "#F8FAFC"
            border.width: selected ? 0 : 1
            border.color: "#CBD5E1"
            Accessible.role: Accessible.Button
            Accessible.name: modelData.name
            Accessible.checked: selected

            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon {
                    visible: chip.selected
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE06C // check
                    size: 14
                    color: "#FFFFFF"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.modelData.name
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: chip.selected ? "#FFFFFF" : "#475569"
                }
            }
            TapHandler {
                onTapped: picker.changed(chip.modelData.code)
            }
        }
    }

    Item {
        id: moreChip
        objectName: "moreUnitsChip"
        height: 34
        width: moreRow.implicitWidth + 28
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("product.moreUnits")

        DashedPill {
            anchors.fill: parent
            color: "#CBD5E1"
        }
        Row {
            id: moreRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: UnitPickerRules.moreUnitsIcon
                size: 14
                color: "#64748B"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("product.moreUnits")
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "#64748B"
            }
        }
        TapHandler {
            onTapped: picker.openSheet()
        }
    }

    function openSheet() {
        sheet.currentUnit = picker.currentUnit
        sheet.open()
    }

    UnitPickerSheet {
        id: sheet
        onPicked: code => picker.changed(code)
    }
}
