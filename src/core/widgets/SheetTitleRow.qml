import QtQuick
import QtQuick.Controls
import Tillora

// A sheet's title on one line with a round close button at its end.
Item {
    id: titleRow

    property string title
    signal closeRequested()

    implicitHeight: 36

    Label {
        objectName: "sheetTitle"
        anchors.left: parent.left
        anchors.right: closeButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: titleRow.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 18
        font.weight: Font.Bold
        color: AppTheme.onSurface
    }

    AbstractButton {
        id: closeButton
        objectName: "sheetClose"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("common.close")
        onClicked: titleRow.closeRequested()

        background: Rectangle {
            radius: 18
            color: closeButton.pressed ? "#F1F5F9" : "#FFFFFF"
            // A light shadow under the button.
            Rectangle {
                z: -1
                anchors.fill: parent
                anchors.topMargin: 1
                anchors.bottomMargin: -1
                radius: 18
                color: "#140F172A"
            }
        }
        contentItem: AppIcon {
            codePoint: 0xE1B2 // x
            size: 18
            color: "#475569"
        }
    }
}
