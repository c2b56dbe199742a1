import QtQuick
import QtQuick.Layouts
import Tillora

// The stock state as a pill: a dot ringed in white and the state's label, in the state's hue.
Rectangle {
    id: pill

    // "ok", "low" or "out".
    property string status: "ok"
    property string label: qsTr(InventoryRules.statusLabelKey(status))

    readonly property var tone: InventoryRules.statusStyle(status)

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    radius: height / 2
    color: tone.background

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Rectangle {
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: pill.tone.dot
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.6)
        }
        Text {
            objectName: "statusPillLabel"
            text: pill.label
            textFormat: Text.PlainText
            color: pill.tone.text
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }
}
