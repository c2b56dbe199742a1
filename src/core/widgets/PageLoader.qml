import QtQuick
import Tillora

// The loading view of lists and pages: a glowing blue ring and an upper-cased line below.
// With `fill` it takes the room it is given (at least 150 high); without, it is a box of 60 %
// of the window's height. The window is wide from 768.
Item {
    id: loader
    objectName: "pageLoader"

    property string message: ""
    property bool fill: false

    readonly property bool wide: Window.width >= AppTheme.shellNarrowBelow
    readonly property int spinnerSize: wide ? 56 : 44

    implicitWidth: content.implicitWidth
    implicitHeight: fill ? Math.max(150, content.implicitHeight) : Window.height * 0.6

    Column {
        id: content
        anchors.centerIn: parent
        spacing: 18

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: loader.spinnerSize
            height: loader.spinnerSize

            // The soft glow behind the ring.
            Rectangle {
                anchors.centerIn: parent
                width: parent.width + 12
                height: width
                radius: width / 2
                color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.08)
            }
            Rectangle {
                anchors.centerIn: parent
                width: parent.width + 2
                height: width
                radius: width / 2
                color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.10)
            }
            AppSpinner {
                objectName: "pageLoaderSpinner"
                anchors.fill: parent
                strokeWidth: 3
                color: "#2563EB"
                trackColor: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.15)
            }
        }
        Text {
            objectName: "pageLoaderMessage"
            anchors.horizontalCenter: parent.horizontalCenter
            text: (loader.message !== "" ? loader.message : qsTr("common.loading")).toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: loader.wide ? 11 : 10
            font.weight: 800
            font.letterSpacing: 2
            color: "#64748B"
        }
    }
}
