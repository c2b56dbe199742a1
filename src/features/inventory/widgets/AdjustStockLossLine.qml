import QtQuick
import QtQuick.Layouts
import Tillora

// Selling below cost: a small red dot and the warning.
RowLayout {
    objectName: "adjustLossLine"
    spacing: 6
    Rectangle { implicitWidth: 6; implicitHeight: 6; radius: 3; color: "#DC2626" }
    Text {
        Layout.fillWidth: true
        text: qsTr("product.negativeMargin")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "#DC2626"
    }
}
