import QtQuick
import QtQuick.Controls
import Tillora

// A picker in a modal bottom sheet over the window: at most half its height, full width,
// round top corners. It never closes itself on a choice: the owner closes it. Each opening
// starts with an empty search.
AppPopup {
    id: sheet

    property alias frame: frame

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: Math.min(frame.implicitHeight, parent ? parent.height / 2 : frame.implicitHeight)
    padding: 0
    background: null
    Overlay.modal: Rectangle {
        color: "#660F172A"
    }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: AppMotion.duration(200) }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: AppMotion.duration(150) }
    }

    onAboutToShow: frame.searchText = ""

    contentItem: PickerSheetFrame {
        id: frame
        maximumHeight: sheet.parent ? sheet.parent.height / 2 : 600
    }
}
