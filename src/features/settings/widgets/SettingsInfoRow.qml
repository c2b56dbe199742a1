import QtQuick
import Tillora

// A label and value row: the label upper-cased at the start holds its width, the value at the end gives way (it
// shrinks and may cut); a hairline below when `divider` is set.
Item {
    id: row
    objectName: "settingsInfoRow"

    property string label
    property Item value: null
    property bool divider: false

    implicitHeight: Math.max(labelText.implicitHeight, value ? value.implicitHeight : 0) + 20 + (divider ? 1 : 0)

    Text {
        id: labelText
        objectName: "settingsInfoRowLabel"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: row.divider ? -0.5 : 0
        text: row.label.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.4
        color: "#64748B"
    }
    Item {
        id: valueHolder
        anchors.left: labelText.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: labelText.verticalCenter
        height: row.value ? row.value.implicitHeight : 0
        clip: true
        children: row.value ? [row.value] : []
        onWidthChanged: row.place()
    }
    onValueChanged: place()
    Component.onCompleted: place()
    function place() {
        if (!value)
            return
        // The value may be placed before the holder's children follow it: anchors only reach a parent or sibling.
        const shown = value
        shown.parent = valueHolder
        // Bound, not set once: a value that grows or shrinks later (a changed name or e-mail) keeps to the end.
        shown.width = Qt.binding(() => Math.min(shown.implicitWidth, valueHolder.width))
        shown.anchors.right = valueHolder.right
        shown.anchors.verticalCenter = valueHolder.verticalCenter
    }
    Rectangle {
        visible: row.divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: AppTheme.outline
    }
}
