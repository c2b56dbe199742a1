import QtQuick
import QtQuick.Controls
import Tillora

// The promotions screen's add button: prominent, a filled blue button with a plus and
// "promo.addProduct"; else a 52 × 52 blue square with a white plus, announced by the same text.
AbstractButton {
    id: button
    objectName: "promoAddProduct"

    property bool prominent: true

    signal tapped()

    implicitHeight: 52
    implicitWidth: prominent ? row.implicitWidth + 40 : 52
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("promo.addProduct")
    ToolTip.visible: !prominent && hovered
    ToolTip.text: qsTr("promo.addProduct")
    onClicked: tapped()

    background: Rectangle {
        radius: 14
        color: button.down ? "#1D4ED8" : AppTheme.primary
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE13D; size: 20; color: "#FFFFFF" } // plus
            Label {
                visible: button.prominent
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("promo.addProduct")
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#FFFFFF"
            }
        }
    }
}
