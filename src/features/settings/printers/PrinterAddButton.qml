import QtQuick
import QtQuick.Controls
import Tillora

// The filled blue button that opens the set-up wizard for a new printer.
AbstractButton {
    id: button

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 40
    text: qsTr("printers.addPrinter")
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        radius: AppTheme.buttonRadius + 2
        color: button.down ? "#1D4ED8" : AppTheme.primary
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xE13D // plus
                size: 16
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
