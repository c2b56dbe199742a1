import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The footer's save: near-black with white text when there is something to save, light grey
// otherwise; dimmed without changes or while invalid; a small spinner replaces its icon while
// the save runs. It acts only with changes, valid and not saving.
Button {
    id: button
    objectName: "adjustSave"

    property bool hasChanges: false
    property bool invalid: false
    property bool saving: false
    property string labelKey: "inventory.noChanges"

    signal saveRequested()

    enabled: hasChanges && !invalid && !saving
    opacity: !hasChanges || invalid ? 0.9 : 1
    implicitHeight: 44
    leftPadding: 18
    rightPadding: 18

    background: Rectangle {
        radius: 12
        color: button.hasChanges ? "#0F172A" : "#E2E8F0"
    }
    contentItem: RowLayout {
        spacing: 8
        Item {
            implicitWidth: 16
            implicitHeight: 16
            AppIcon {
                anchors.centerIn: parent
                visible: !button.saving
                codePoint: 0xE06C // check
                size: 16
                color: button.hasChanges ? "#FFFFFF" : "#64748B"
            }
            AppSpinner {
                anchors.centerIn: parent
                visible: button.saving
                running: button.saving
                width: 14
                height: 14
                color: "#FFFFFF"
            }
        }
        Text {
            objectName: "adjustSaveLabel"
            text: qsTr(button.labelKey)
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: button.hasChanges ? "#FFFFFF" : "#64748B"
        }
    }
    onClicked: saveRequested()
}
