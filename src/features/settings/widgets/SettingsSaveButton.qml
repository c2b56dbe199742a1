import QtQuick
import QtQuick.Controls
import Tillora

// The save action of an editable card: active only when dirty and not saving, and only then does a tap report
// `pressed`. While saving a small white spinner replaces the label; half opacity whenever inactive.
AbstractButton {
    id: button
    objectName: "settingsSaveButton"

    property bool dirty: false
    property bool saving: false
    signal savePressed()

    readonly property bool active: dirty && !saving
    opacity: active ? 1 : 0.5
    implicitWidth: Math.max(96, label.implicitWidth + 32)
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.save")

    background: Rectangle {
        radius: AppTheme.buttonRadius + 2
        color: button.down && button.active ? "#1D4ED8" : AppTheme.primary
    }
    contentItem: Item {
        Text {
            id: label
            objectName: "settingsSaveLabel"
            anchors.centerIn: parent
            visible: !button.saving
            text: qsTr("common.save").toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.5
            color: "white"
        }
        AppSpinner {
            objectName: "settingsSaveSpinner"
            anchors.centerIn: parent
            visible: button.saving
            width: 16; height: 16
            color: "white"
        }
    }
    onClicked: if (active) savePressed()
}
