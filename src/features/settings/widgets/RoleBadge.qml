import QtQuick
import Tillora

// A small blue pill holding the roles' labels upper-cased. `roles`: wire values ("OWNER", …) in the user's order.
Rectangle {
    id: badge
    objectName: "roleBadge"

    property var roles: []
    readonly property string text: {
        // Read into a value so the label follows a language switch (a bare mention is compiled away).
        const locale = Translations ? Translations.locale : ""
        return locale === undefined ? "" : SettingsKit.rolesLabel(roles || []).toUpperCase()
    }

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 22
    radius: 11
    color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.1)
    border.width: 1
    border.color: Qt.rgba(0x25 / 255, 0x63 / 255, 0xEB / 255, 0.25)

    Text {
        id: label
        objectName: "roleBadgeText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, badge.width - 16)
        text: badge.text
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Bold
        font.letterSpacing: 0.5
        color: AppTheme.primary
        elide: Text.ElideRight
    }
}
