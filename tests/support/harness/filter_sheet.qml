import QtQuick
import QtQuick.Controls
import Tillora

// A filter sheet with a multi-select list inside, its checks and its add bar.
Rectangle {
    color: "#F8FAFC"
    AppFilterSheet {
        id: sheet
        title: "Filter purchases"
        content: Component {
            Column {
                spacing: 8
                Repeater {
                    model: ["Rice 5 kg", "Lentils 1 kg", "Soybean oil 2 L", "Sugar 1 kg"]
                    Rectangle {
                        required property string modelData
                        required property int index
                        width: parent.width
                        height: 52
                        radius: 12
                        color: "#FFFFFF"
                        PickerCheck {
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            checked: index % 2 === 0
                        }
                        Text {
                            x: 48
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData
                            font.pixelSize: 15
                        }
                    }
                }
                PickerAddFooter { width: parent.width; count: 2; addAction: () => sheet.finish(2) }
                PickerAddFooter { width: parent.width; count: 0 }
            }
        }
    }
    Component.onCompleted: sheet.open()
}
