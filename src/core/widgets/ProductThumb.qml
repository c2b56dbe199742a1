import QtQuick
import Tillora

// The square picture of a product, with a neutral placeholder when there is no picture, when
// the address is not http(s), or when the picture cannot be loaded. `dimmed` keeps 30 % of the
// colour at 70 % opacity.
Item {
    id: thumb
    objectName: "productThumb"

    property string imageUrl
    property real size: 56
    property real radius: 12
    property bool dimmed: false

    readonly property bool loadsPicture: ListPresentation.isPictureAddress(imageUrl)
    readonly property bool showsPlaceholder: !loadsPicture || picture.status === ProductPicture.Error
    readonly property real _saturation: dimmed ? ListPresentation.dimmedSaturation : 1

    function _tone(alpha) {
        const c = ListPresentation.saturatedColor(AppTheme.primary, _saturation)
        return Qt.rgba(c.r, c.g, c.b, alpha)
    }

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    opacity: dimmed ? ListPresentation.dimmedOpacity : 1

    Rectangle {
        objectName: "productThumbPicture"
        anchors.fill: parent
        visible: !thumb.showsPlaceholder
        radius: thumb.radius
        color: "#F1F5F9"
        border.width: 1
        border.color: "#99E2E8F0"

        ProductPicture {
            id: picture
            anchors.fill: parent
            source: thumb.loadsPicture ? thumb.imageUrl : ""
            radius: thumb.radius
            saturation: thumb._saturation
        }
    }

    Rectangle {
        objectName: "productThumbPlaceholder"
        anchors.fill: parent
        visible: thumb.showsPlaceholder
        radius: thumb.radius
        color: thumb._tone(0.08)
        border.width: 1
        border.color: thumb._tone(0.15)

        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE129 // package
            size: thumb.size * 0.42
            color: thumb._tone(0.6)
        }
    }
}
