import QtQuick
import QtQuick.Controls
import Tillora

// One photo of a message's gallery: a rounded tile shaped by the photo's aspect ratio (each side
// 60 to 120), the picture covering it. A tap runs `tapped` (the gallery opens its viewer).
AbstractButton {
    id: tile
    objectName: "attachmentTile"

    property var attachment
    readonly property size box: SupportViewRules.tileSize(attachment)

    implicitWidth: box.width
    implicitHeight: box.height
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("support.photo")

    signal tapped()
    onClicked: tapped()

    background: Rectangle {
        radius: 12
        color: "#F1F5F9"
        clip: true
        SupportAttachmentImage {
            anchors.fill: parent
            attachment: tile.attachment
            fallbackSize: 20
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: tile.down ? "#330F172A" : "transparent"
        }
    }
    contentItem: Item {}
}
