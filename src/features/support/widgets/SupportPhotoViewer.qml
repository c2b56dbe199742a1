import QtQuick
import QtQuick.Controls
import Tillora

// One photo over a dark, nearly opaque backdrop: whole inside the window, pinch or wheel to zoom,
// drag to pan; a picture that fails shows the fallback icon larger and in white. The close
// button sits at the top right. It deletes itself once closed.
AppPopup {
    id: viewer
    objectName: "supportPhotoViewer"

    property var attachment

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    padding: 12
    background: Rectangle { color: "#F2000000" }
    Overlay.modal: Rectangle { color: "transparent" }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180 }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 140 }
    }
    onClosed: destroy()

    contentItem: Item {
        Flickable {
            id: flick
            anchors.fill: parent
            clip: true
            contentWidth: Math.max(width, photo.width)
            contentHeight: Math.max(height, photo.height)
            boundsBehavior: Flickable.StopAtBounds
            property real zoom: 1

            SupportAttachmentImage {
                id: photo
                objectName: "supportViewerImage"
                width: flick.width * flick.zoom
                height: flick.height * flick.zoom
                x: Math.max(0, (flick.contentWidth - width) / 2)
                y: Math.max(0, (flick.contentHeight - height) / 2)
                attachment: viewer.attachment
                fit: SupportPicture.Contain
                fallbackSize: 56
                fallbackColor: "white"
            }
            PinchHandler {
                target: null
                onActiveScaleChanged: flick.zoom = Math.min(4, Math.max(1, flick.zoom * activeScale / (persistentScale || 1)))
            }
            WheelHandler {
                acceptedModifiers: Qt.NoModifier | Qt.ControlModifier
                onWheel: event => flick.zoom = Math.min(4, Math.max(1, flick.zoom * (event.angleDelta.y > 0 ? 1.15 : 1 / 1.15)))
            }
        }
        ToolButton {
            objectName: "supportViewerClose"
            anchors.top: parent.top
            anchors.right: parent.right
            Accessible.name: qsTr("common.close")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("common.close")
            ToolTip.delay: 500
            onClicked: viewer.close()
            background: Rectangle { implicitWidth: 40; implicitHeight: 40; radius: 20; color: "#33FFFFFF" }
            contentItem: AppIcon { codePoint: 0xE1B2; size: 20; color: "white" }
        }
    }
}
