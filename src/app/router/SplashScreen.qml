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

            // A fixed height keeps the logo where the window's start frame drew it
            // (showStartFrame in runner/start_frame.cpp): the column is 96 + 24 + 30 + 16 + 24 high.
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                height: 30
                verticalAlignment: Text.AlignVCenter
                text: qsTr("app.name")
                font.pixelSize: 22
                font.bold: true
                color: "#0F172A"
            }
            // A small busy ring: a dot running round a light track.
            Item {
                objectName: "splashSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 24
                height: 24

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 3
                    border.color: "#E2E8F0"
                }
                Item {
                    id: orbit
                    anchors.fill: parent

                    Rectangle {
                        x: (parent.width - width) / 2
                        y: -2
                        width: 7
                        height: 7
                        radius: 3.5
                        color: "#2563EB"
                    }
                    RotationAnimator on rotation {
                        objectName: "splashSpin"
                        from: 0
                        to: 360
                        duration: 900
                        loops: Animation.Infinite
                        // Not while the page leaves: it fades out with the ring as it is.
                        running: !AppMotion.off && splash.enabled
                    }
                }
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
