import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The twelve keys of the counter's numpads, three to a row, each twice as wide as high. A tap
// hands the key's text to `pressed` ("BACK" is drawn as a backspace icon).
GridLayout {
    id: grid

    signal keyPressed(string key)

    columns: 3
    rowSpacing: 8
    columnSpacing: 8

    Repeater {
        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "BACK"]
        delegate: Button {
            id: key
            required property string modelData
            objectName: "numpadKey_" + modelData
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(40, Math.min(56, width / 2))
            focusPolicy: Qt.NoFocus
            Accessible.name: modelData === "BACK" ? qsTr("common.delete") : modelData
            background: Rectangle {
                radius: 12
                color: key.down ? "#E2E8F0" : "#F1F5F9"
            }
            contentItem: Item {
                Label {
                    anchors.centerIn: parent
                    visible: key.modelData !== "BACK"
                    text: key.modelData
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                    color: "#0F172A"
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: key.modelData === "BACK"
                    codePoint: 0xE0AE // delete
                    size: 22
                    color: "#0F172A"
                }
            }
            onClicked: grid.keyPressed(modelData)
        }
    }
}
