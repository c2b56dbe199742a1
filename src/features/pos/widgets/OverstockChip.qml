import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// More sold than the known stock: a warning with the excess, and the stock-fix link when the
// host offers one for this line's product.
Rectangle {
    id: chip

    property string text: ""
    property bool showFix: false
    property bool compact: false

    signal fixStock()

    objectName: "overstockChip"
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 8
    radius: 8
    color: "#FFFBEB"
    border.color: "#FDE68A"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6
        AppIcon { codePoint: 0xE193; size: 14; color: "#B45309" }
        Label {
            text: chip.text
            textFormat: Text.PlainText
            color: "#92400E"
            font.pixelSize: 12
            elide: Text.ElideRight
            Layout.fillWidth: !chip.compact
        }
        Label {
            objectName: "fixStockLink"
            visible: chip.showFix
            text: qsTr("pos.fixStock")
            font.underline: true
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "#1D4ED8"
            Accessible.role: Accessible.Button
            Accessible.name: text
            TapHandler { onTapped: chip.fixStock() }
        }
    }
}
