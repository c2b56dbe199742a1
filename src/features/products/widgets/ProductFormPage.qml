import QtQuick
import QtQuick.Controls
import Tillora

// The page frame of the new-product and edit-product screens: a scrolling page, 24 of
// padding from a width of 768 (else 16), holding a centred column at most 896 wide with the
// header, 16, and the body.
Flickable {
    id: page
    objectName: "productFormPage"

    property Component header: null
    property Component body: null
    readonly property real padding: width >= 768 ? 24 : 16

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * padding
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    Column {
        id: column
        y: page.padding
        width: Math.min(896, page.width - 2 * page.padding)
        x: (page.width - width) / 2
        spacing: 16
        Loader {
            width: parent.width
            active: page.header !== null
            visible: active
            sourceComponent: page.header
        }
        Loader {
            width: parent.width
            sourceComponent: page.body
        }
    }
}
