import QtQuick
import Tillora

// A chord string drawn as keyboard keys: alternatives side by side, split by a small "/".
//   KeyCaps { keys: "mod+k"; size: "sm" }
Row {
    id: caps

    property string keys
    // "xs": 16 px caps on a pale fill (the sale screen's bar); "sm": 28 px keys (the help sheet).
    property string size: "xs"
    readonly property bool small: size === "xs"

    spacing: 4

    Repeater {
        model: KeyCapTexts.of(caps.keys)

        Row {
            id: alternative
            required property var modelData
            required property int index
            spacing: 4

            Text {
                visible: alternative.index > 0
                anchors.verticalCenter: parent.verticalCenter
                text: "/"
                font.pointSize: 10
                color: "#94A3B8"
            }
            Repeater {
                model: alternative.modelData

                Rectangle {
                    required property string modelData
                    height: caps.small ? 16 : 28
                    width: Math.max(height, label.implicitWidth + (caps.small ? 8 : 14))
                    radius: caps.small ? 4 : 6
                    color: caps.small ? "#F1F5F9" : "#FFFFFF"
                    border.color: "#CBD5E1"
                    // A heavier lower edge, like a key.
                    Rectangle {
                        visible: !caps.small
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 1
                        anchors.rightMargin: 1
                        height: 2
                        radius: 1
                        color: "#CBD5E1"
                    }
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: parent.modelData
                        textFormat: Text.PlainText
                        font.family: caps.small ? "monospace" : Qt.application.font.family
                        font.pointSize: caps.small ? 9 : 12
                        font.weight: Font.DemiBold
                        color: "#334155"
                    }
                }
            }
        }
    }
}
