import QtQuick
import QtQuick.Controls
import Tillora

// The photos of a message as tiles, wrapping with small equal gaps; a tap opens the viewer.
// Nothing without attachments.
Flow {
    id: gallery
    objectName: "supportGallery"

    property var attachments: []

    visible: attachments && attachments.length > 0
    spacing: 6

    Repeater {
        model: gallery.attachments
        delegate: AttachmentTile {
            required property var modelData
            required property int index
            objectName: "attachmentTile_" + index
            attachment: modelData
            onTapped: viewer.createObject(Overlay.overlay, { attachment: modelData }).open()
        }
    }

    Component {
        id: viewer
        SupportPhotoViewer {}
    }
}
