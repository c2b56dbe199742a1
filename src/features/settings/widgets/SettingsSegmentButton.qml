import QtQuick
import QtQuick.Controls
import Tillora

// One choice of a segmented control. Selected: tinted with the option's colour, border, label and icon in it; else a
// neutral light fill with the label in secondary grey. A compact button is lower and shows its label unchanged; a
// full one upper-cases it. A tap reports itself, also when already selected.
AbstractButton {
    id: button
    objectName: "settingsSegmentButton"

    property string label
    property int iconCode: 0
    property color tint: AppTheme.primary
    property bool selected: false
    property bool compact: false

    readonly property color ink: selected ? tint : "#64748B"
    implicitHeight: compact ? 36 : 44
    checkable: false
    Accessible.role: Accessible.RadioButton
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: label

    background: Rectangle {
        radius: AppTheme.buttonRadius + 2
        color: button.selected ? Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.1)
                               : (button.down ? "#E2E8F0" : "#F8FAFC")
        border.width: button.selected ? 1.5 : 1
        border.color: button.selected ? button.tint : AppTheme.outline
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 8)
            spacing: 6
            AppIcon {
                visible: button.iconCode > 0
                anchors.verticalCenter: parent.verticalCenter
                codePoint: button.iconCode
                size: 16
                color: button.ink
            }
            Text {
                objectName: "settingsSegmentLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, button.width - 16 - (button.iconCode > 0 ? 22 : 0))
                text: button.compact ? button.label : button.label.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: button.compact ? 13 : 12
                font.weight: Font.Bold
                color: button.ink
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
