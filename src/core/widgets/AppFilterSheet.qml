import QtQuick
import QtQuick.Controls
import Tillora

// A screen's filter controls in a frame that suits the window: a centred dialog from 1024
// logical pixels (at most 420 wide), else a bottom sheet (at most 90 % of the height). The
// window is measured as the frame opens. The content closes it with `finish(result)`; the
// close button, a tap outside or Escape close it with no result. `done` reports the result
// (undefined for none) once the frame has closed, so the caller keeps its filters on none.
//   AppFilterSheet { id: filters; title: filtersTitle
//                    content: Component { MyFilters { onApply: f => filters.finish(f) } }
//                    onDone: result => { if (result !== undefined) apply(result) } }
AppPopup {
    id: sheet
    objectName: "appFilterSheet"

    property string title
    property Component content
    readonly property bool asDialog: _asDialog
    readonly property alias loadedContent: body.item
    signal done(var result)

    property bool _asDialog: true
    property var _result: undefined

    function finish(result) {
        _result = result
        close()
    }

    parent: Overlay.overlay
    readonly property real _windowWidth: parent ? parent.width : 0
    readonly property real _windowHeight: parent ? parent.height : 0

    width: _asDialog ? Math.min(PickerRules.filterDialogMaxWidth, _windowWidth - 32) : _windowWidth
    height: Math.min(frame.implicitHeight,
                     _asDialog ? _windowHeight - 48 : _windowHeight * PickerRules.filterSheetMaxHeight)
    x: _asDialog ? (_windowWidth - width) / 2 : 0
    y: _asDialog ? (_windowHeight - height) / 2 : _windowHeight - height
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

    onAboutToShow: {
        _result = undefined
        _asDialog = PickerRules.filterUsesDialog(_windowWidth)
    }
    onClosed: {
        const result = _result
        _result = undefined
        done(result)
    }

    contentItem: Rectangle {
        id: frame
        objectName: "filterFrame"
        color: "#F1F5F9"
        radius: 24
        clip: true
        // The dialog pads everything by 24; the sheet pads only its content.
        readonly property real pad: sheet._asDialog ? 24 : 0
        implicitHeight: pad * 2 + top.height + (sheet._asDialog ? 16 : 0) + scroller.contentHeight
                        + (sheet._asDialog ? 0 : 48)

        // A sheet has round top corners only.
        Rectangle {
            visible: !sheet._asDialog
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        Column {
            id: top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: frame.pad
            anchors.leftMargin: sheet._asDialog ? 24 : 24
            anchors.rightMargin: sheet._asDialog ? 24 : 24
            topPadding: sheet._asDialog ? 0 : 12
            spacing: 12

            Rectangle {
                visible: !sheet._asDialog
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 4
                radius: 2
                color: "#CBD5E1"
            }
            SheetTitleRow {
                width: parent.width
                title: sheet.title
                onCloseRequested: sheet.close()
            }
        }

        Flickable {
            id: scroller
            objectName: "filterScroller"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: top.bottom
            anchors.bottom: parent.bottom
            anchors.topMargin: sheet._asDialog ? 16 : 0
            anchors.leftMargin: sheet._asDialog ? 24 : 0
            anchors.rightMargin: sheet._asDialog ? 24 : 0
            anchors.bottomMargin: frame.pad
            clip: true
            contentWidth: width
            contentHeight: body.height + (sheet._asDialog ? 0 : 48)
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Loader {
                id: body
                x: sheet._asDialog ? 0 : 24
                y: sheet._asDialog ? 0 : 24
                width: scroller.width - 2 * x
                sourceComponent: sheet.content
                active: sheet.visible
            }
        }
    }
}
