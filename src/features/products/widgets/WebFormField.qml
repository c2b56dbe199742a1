import QtQuick
import QtQuick.Controls
import Tillora

// The text input of the product form: muted hint, 16 of room at the sides, filled with the
// page background, a rounded light outline that turns dark while the field has the keyboard.
// `prefix` puts a view in front of the text (the price's currency symbol).
TextField {
    id: field

    property Component prefix: null
    readonly property real prefixWidth: prefixLoader.item ? prefixLoader.item.implicitWidth + 8 : 0

    implicitHeight: 48
    // Paddings are physical sides: the prefix's room is on the right when mirrored.
    leftPadding: LayoutMirroring.enabled ? 16 : 16 + prefixWidth
    rightPadding: LayoutMirroring.enabled ? 16 + prefixWidth : 16
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    font.pixelSize: 15
    color: "#0F172A"
    // The muted text colour at 60 %.
    placeholderTextColor: "#9964748B"
    selectByMouse: true

    background: Rectangle {
        radius: 12
        color: AppTheme.background
        border.width: 1
        border.color: field.activeFocus ? "#0F172A" : "#E2E8F0"
    }

    Loader {
        id: prefixLoader
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: field.prefix
    }
}
