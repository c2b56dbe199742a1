import QtQuick
import QtQuick.Controls
import Tillora

// The bar under a multi-select picker that adds the selected items. Without an action (the
// pickers pass none while nothing is selected) the button is disabled.
Rectangle {
    id: footer

    property int count: 0
    // A function, or null when there is nothing to add.
    property var addAction: null

    implicitHeight: 48 + 24
    color: "#FFFFFF"

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 1
        color: "#E2E8F0"
    }

    Button {
        id: add
        objectName: "pickerAddButton"
        anchors.fill: parent
        anchors.margins: 12
        height: 48
        enabled: typeof footer.addAction === "function"
        text: PickerRules.addSelectedLabel(footer.count)
        onClicked: footer.addAction()

        background: Rectangle {
            radius: 12
            color: add.enabled ? (add.pressed ? "#1D4ED8" : AppTheme.primary) : "#CBD5E1"
        }
        contentItem: Item {
            implicitHeight: 48

            Row {
                anchors.centerIn: parent
                spacing: 8

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE13D // plus
                    size: 18
                    color: "#FFFFFF"
                }
                Label {
                    objectName: "pickerAddLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: add.text
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    font.letterSpacing: 0.5
                    color: "#FFFFFF"
                }
            }
        }
    }
}
