import QtQuick
import QtQuick.Controls
import Tillora

// The bar that floats over the cards while a row is changed: a rose dot and
// "inventory.saveChanges" at the left, a 42 px "common.save" (a 16 px white spinner while
// saving) at the right. No tap reaches the save while one runs.
Rectangle {
    id: bar
    objectName: "promoFloatingSaveBar"

    property bool enabledSave: true
    property bool saving: false
    readonly property bool active: enabledSave && !saving

    signal save()

    implicitHeight: 66
    radius: 18
    color: "#FFFFFF"
    border.color: "#E2E8F0"

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        radius: parent.radius
        color: "#1A0F172A"
    }
    // Taps on the bar itself stay on it.
    MouseArea { anchors.fill: parent }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle { width: 10; height: 10; radius: 5; color: "#E11D48"; anchors.verticalCenter: parent.verticalCenter }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("inventory.saveChanges")
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.ExtraBold
            color: "#0F172A"
        }
    }
    AbstractButton {
        id: save
        objectName: "promoFloatingSave"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 42
        implicitWidth: saveRow.implicitWidth + 32
        enabled: bar.active
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("common.save")
        onClicked: if (bar.active) bar.save()
        background: Item {
            Rectangle {
                anchors.fill: parent
                radius: 12
                visible: !bar.active
                color: "#CBD5E1"
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                visible: bar.active
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#2563EB" }
                    GradientStop { position: 1; color: "#4F46E5" }
                }
            }
        }
        contentItem: Item {
            Row {
                id: saveRow
                anchors.centerIn: parent
                spacing: 6
                AppSpinner {
                    objectName: "promoFloatingSpinner"
                    visible: bar.saving
                    width: 16; height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    color: "#FFFFFF"
                }
                AppIcon { visible: !bar.saving; anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE06C; size: 16; color: "#FFFFFF" }
                Label {
                    visible: !bar.saving
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("common.save")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "#FFFFFF"
                }
            }
        }
    }
}
