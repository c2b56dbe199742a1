import QtQuick
import Tillora

// The payment status of a purchase as a pill: its translated name in capitals on a 10 % tint
// of the status colour with a 30 % border. A status outside the table shows its own key in
// the "UNPAID" colours.
Rectangle {
    id: badge
    objectName: "purchaseStatusBadge"

    property string status

    readonly property color accent: PurchaseStatusRules.accent(status)
    readonly property string label: qsTr(PurchaseStatusRules.labelKey(status)).toUpperCase()

    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(accent.r, accent.g, accent.b, 0.1)
    border.width: 1
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.3)

    Text {
        id: text
        objectName: "purchaseStatusText"
        anchors.centerIn: parent
        text: badge.label
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: 10
        font.weight: Font.Black
        font.letterSpacing: 0.3
        color: PurchaseStatusRules.textColor(badge.status)
    }
}
