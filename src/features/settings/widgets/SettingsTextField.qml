import QtQuick
import QtQuick.Controls
import Tillora

// The text field of editable settings cards: dense and lightly filled, without an outline while disabled, a light
// outline when enabled, accent blue when focused, and an optional icon at the end.
TextField {
    id: field
    objectName: "settingsTextField"

    property int suffixIcon: 0

    font.pixelSize: 14
    color: AppTheme.onSurface
    placeholderTextColor: "#94A3B8"
    // The icon sits at the end (anchored, so it mirrors); the paddings are physical sides.
    leftPadding: LayoutMirroring.enabled ? (suffixIcon > 0 ? 36 : 12) : 12
    rightPadding: LayoutMirroring.enabled ? 12 : (suffixIcon > 0 ? 36 : 12)
    topPadding: 10
    bottomPadding: 10
    selectByMouse: true

    background: Rectangle {
        implicitHeight: 40
        radius: AppTheme.buttonRadius + 2
        color: "#F8FAFC"
        border.width: field.enabled ? (field.activeFocus ? 1.5 : 1) : 0
        border.color: field.activeFocus ? AppTheme.primary : AppTheme.outline
        AppIcon {
            objectName: "settingsFieldIcon"
            visible: field.suffixIcon > 0
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            codePoint: field.suffixIcon
            size: 16
            color: "#94A3B8"
        }
    }
}
