import QtQuick
import Tillora

// Who is signed in: a white rounded box with the initials tile ("?" without initials), the name ("—" when empty) over
// the roles upper-cased, each on one line.
Rectangle {
    id: chip
    objectName: "settingsIdentityChip"

    property string initials
    property string nameLine
    property string rolesLine

    implicitWidth: Math.min(260, tile.width + 10 + Math.max(nameText.implicitWidth, rolesText.implicitWidth) + 24)
    implicitHeight: 52
    radius: AppTheme.cardRadius + 2
    color: "white"
    border.width: 1
    border.color: AppTheme.outline

    Rectangle {
        id: tile
        objectName: "settingsInitialsTile"
        x: chip.LayoutMirroring.enabled ? chip.width - width - 8 : 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 10
        color: Qt.rgba(0.15, 0.39, 0.92, 0.12)
        Text {
            objectName: "settingsInitials"
            anchors.centerIn: parent
            text: chip.initials.length > 0 ? chip.initials : "?"
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppTheme.primary
        }
    }
    Column {
        x: chip.LayoutMirroring.enabled ? 12 : tile.x + tile.width + 10
        anchors.verticalCenter: parent.verticalCenter
        width: chip.width - tile.width - 30
        spacing: 1
        Text {
            id: nameText
            objectName: "settingsIdentityName"
            width: parent.width
            text: chip.nameLine
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppTheme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: rolesText
            objectName: "settingsIdentityRoles"
            width: parent.width
            text: chip.rolesLine
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 0.5
            color: "#64748B"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
