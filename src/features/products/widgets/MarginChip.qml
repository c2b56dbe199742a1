import QtQuick
import QtQuick.Controls
import Tillora

// The margin on cost as a coloured pill: "+25%" green, "0%" amber, "-20%" red. The owner
// leaves it out when there is no margin.
Rectangle {
    id: chip
    objectName: "marginChip"

    // A map made by PriceRules.margin().
    property var margin: ({})
    readonly property color tone: PriceRules.chipColor(margin)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)

    Label {
        id: label
        objectName: "marginChipText"
        anchors.centerIn: parent
        text: PriceRules.chipText(chip.margin)
        textFormat: Text.PlainText
        // Monospaced digits keep the figures from jumping while a price is typed.
        font.family: "DejaVu Sans Mono"
        font.pixelSize: 12
        font.bold: true
        color: chip.tone
    }
}
