import QtQuick
import Tillora

// One support photo: from its picked bytes, else from its URL (outside the API client). Nothing
// shows while it loads; a picture that cannot be had shows the broken-picture icon, centred.
Item {
    id: image
    objectName: "supportAttachmentImage"

    property var attachment
    // SupportPicture.Cover or SupportPicture.Contain.
    property int fit: SupportPicture.Cover
    property real fallbackSize: 20
    property color fallbackColor: "#64748B" // slate
    readonly property bool failed: picture.status === SupportPicture.Error
    readonly property alias picture: picture

    SupportPicture {
        id: picture
        anchors.fill: parent
        attachment: image.attachment
        fit: image.fit
    }
    AppIcon {
        objectName: "supportImageFallback"
        anchors.centerIn: parent
        visible: image.failed
        codePoint: SupportViewRules.icons_imageOff
        size: image.fallbackSize
        color: image.fallbackColor
    }
}
