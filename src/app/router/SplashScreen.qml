import QtQuick
import QtQuick.Controls
import Tillora

// Shown while the stored session is read; the router leaves it as soon as that is done.
Rectangle {
    id: splash
    objectName: "splashScreen"
    color: "#FFFFFF"

    Column {
        anchors.centerIn: parent
        spacing: 24

        Image {
            objectName: "splashLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/images/logo.png"
            height: 96
            width: 96
            sourceSize.height: 192
            fillMode: Image.PreserveAspectFit
        }

        Column {
            id: block
            objectName: "splashBlock"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            opacity: 0

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("app.name")
                font.pixelSize: 22
                font.bold: true
                color: "#0F172A"
            }
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 28
                height: 28
                running: true
            }
        }
    }

    NumberAnimation {
        id: fadeIn
        target: block
        property: "opacity"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
    }

    Component.onCompleted: {
        if (AppMotion.off)
            block.opacity = 1
        else
            fadeIn.start()
    }
}
