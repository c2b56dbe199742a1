import QtQuick
import QtQuick.Controls
import Tillora

// The tender buttons of a purchase payment, two to a row. The grid keeps no state: the owner
// stores the choice and hands it back as `selected`. A tap reports the code, also on the
// button already selected.
Column {
    id: grid
    objectName: "paymentMethodGrid"

    property var codes: []
    property string selected: ""

    signal chosen(string code)

    spacing: 8

    Repeater {
        model: Math.ceil(grid.codes.length / 2)

        Row {
            id: row
            objectName: "paymentMethodRow"
            required property int index
            readonly property real cellWidth: (grid.width - spacing) / 2

            width: grid.width
            spacing: 8

            Repeater {
                model: Math.min(2, grid.codes.length - row.index * 2)

                AbstractButton {
                    id: button
                    required property int index
                    readonly property string code: grid.codes[row.index * 2 + index]
                    readonly property bool isSelected: code === grid.selected

                    objectName: "paymentMethod_" + code
                    width: row.cellWidth
                    height: 44
                    leftPadding: 12
                    rightPadding: 12
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: isSelected
                    Accessible.name: label.text
                    onClicked: grid.chosen(code)

                    background: Rectangle {
                        radius: 12
                        color: button.isSelected ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
                                                 : "#FFFFFF"
                        border.width: button.isSelected ? 2 : 1
                        border.color: button.isSelected ? AppTheme.primary : "#E2E8F0"
                        Behavior on color {
                            ColorAnimation { duration: AppMotion.duration(200) }
                        }
                    }
                    contentItem: Label {
                        id: label
                        text: qsTr(PurchaseFormRules.paymentMethodLabelKey(button.code))
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: button.isSelected ? AppTheme.primary : "#64748B"
                    }
                }
            }
        }
    }
}
