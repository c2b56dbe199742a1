import QtQuick
import QtQuick.Controls
import Tillora

// The only way to remove a promotion: red "promo.remove", or on a removed row grey
// "promo.restore".
RoundButton {
    id: button

    required property var row
    signal remove()
    signal restore()

    objectName: "promoRemove_" + row.id
    implicitWidth: 36
    implicitHeight: 36
    flat: true
    focusPolicy: Qt.NoFocus
    Accessible.name: row.removed ? qsTr("promo.restore") : qsTr("promo.remove")
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    background: Rectangle { radius: 18; color: button.row.removed ? "#F1F5F9" : "#FFF1F2" }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            codePoint: button.row.removed ? 0xE148 : 0xE18E // rotate-ccw, trash
            size: 16
            color: button.row.removed ? "#64748B" : "#DC2626"
        }
    }
    onClicked: row.removed ? restore() : remove()
}
