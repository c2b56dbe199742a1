import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Shown for a location no route matches. Its button goes to the sale screen (the redirect
// then sends users without it on to their own page); a signed-in user whose roles reach no
// page of the app can only sign out here.
Rectangle {
    id: screen
    objectName: "routeErrorScreen"

    property bool signOut: false

    color: "#F8FAFC"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        spacing: 16

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 72
            height: 72
            radius: 36
            color: "#FEE2E2"

            Label {
                anchors.centerIn: parent
                text: "\u26A0"
                font.pixelSize: 32
                color: "#EF4444"
            }
        }
        Label {
            objectName: "routeErrorTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("routeError.title")
            font.pixelSize: 20
            font.bold: true
            color: "#0F172A"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 320
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("routeError.desc")
            font.pixelSize: 14
            color: "#64748B"
        }
        Button {
            id: action
            objectName: "routeErrorButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: screen.signOut ? qsTr("auth.logout") : qsTr("routeError.backToPos")
            leftPadding: 24
            rightPadding: 24
            topPadding: 12
            bottomPadding: 12
            font.weight: Font.DemiBold
            contentItem: Label {
                text: action.text
                font: action.font
                color: "#FFFFFF"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: action.down ? "#1D4ED8" : "#2563EB"
            }
            onClicked: {
                if (screen.signOut)
                    AppRouter.signOut()
                else
                    AppRouter.go("/pos")
            }
        }
    }
}
