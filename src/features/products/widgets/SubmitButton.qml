import QtQuick
import QtQuick.Controls
import Tillora

// The product form's submit: a check mark and the label on a blue gradient with a shadow.
// While busy it shows a spinner, loses the shadow, fades to 60 % and ignores taps.
Item {
    id: button
    objectName: "formSubmit"

    property string label
    property bool busy: false

    signal clicked()

    implicitWidth: content.implicitWidth + 48
    implicitHeight: 48
    height: 48
    opacity: busy ? 0.6 : 1
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        visible: !button.busy
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: 14
        color: "#332563EB"
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "#2563EB" }
            GradientStop { position: 1.0; color: "#1D4ED8" }
        }
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 10
        AppIcon {
            visible: !button.busy
            anchors.verticalCenter: parent.verticalCenter
            codePoint: 0xE06C // check
            size: 18
            color: "#FFFFFF"
        }
        AppSpinner {
            objectName: "formSubmitSpinner"
            visible: button.busy
            color: "#FFFFFF"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.bold: true
            color: "#FFFFFF"
        }
    }
    TapHandler {
        enabled: !button.busy
        onTapped: button.clicked()
    }
}
