import QtQuick
import QtQuick.Controls
import Tillora

// A pill with centred text; selected chips are dark with light text.
AbstractButton {
    id: chip

    property bool selected: false

    implicitWidth: chipText.implicitWidth + 28
    implicitHeight: 38
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checked: selected

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? "#0F172A" : (chip.down ? "#E2E8F0" : "#F1F5F9")
        border.width: chip.selected ? 0 : 1
        border.color: AppTheme.outline
    }
    contentItem: Label {
        id: chipText
        text: chip.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: chip.selected ? "white" : "#334155"
    }
}
