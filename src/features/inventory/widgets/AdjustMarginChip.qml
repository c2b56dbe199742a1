import QtQuick
import QtQuick.Layouts
import Tillora

// This modal's margin chip: the whole percent; a loss in light red with red text, otherwise
// light green with green text after a small icon.
Rectangle {
    id: chip
    objectName: "adjustMarginChip"

    property string text
    property bool loss: false

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    radius: height / 2
    color: loss ? "#FEE2E2" : "#DCFCE7"

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            visible: !chip.loss
            codePoint: 0xE04A // arrow up
            size: 11
            color: "#15803D"
        }
        Text {
            objectName: "adjustMarginChipText"
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Bold
            color: chip.loss ? "#B91C1C" : "#15803D"
        }
    }
}
