import QtQuick
import QtQuick.Controls
import Tillora

// A rate of the tax card's list: filled in the accent when it is the default rate, light otherwise; inert while
// `interactive` is off.
AbstractButton {
    id: chip
    property string label
    property bool selected: false
    property bool interactive: true

    enabled: interactive
    implicitWidth: text.implicitWidth + 28
    implicitHeight: 32
    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected
    Accessible.name: label

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? AppTheme.primary : "#F1F5F9"
        border.width: chip.selected ? 0 : 1
        border.color: AppTheme.outline
    }
    contentItem: Text {
        id: text
        text: chip.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: chip.selected ? "white" : "#334155"
    }
}
