import QtQuick
import QtQuick.Controls
import Tillora

// The frame both picker sheets share: grab handle, title, search field, a divider, then the
// rows or, when none match, a circled icon above a message. The owner supplies the rows
// (`model`, `delegate`) and reads `searchText`.
Rectangle {
    id: frame

    property string title
    property string searchHint
    property alias searchText: search.text
    property alias model: list.model
    property alias delegate: list.delegate
    property bool empty: false
    property string emptyText
    property int emptyIcon: 0
    // The room the sheet may take; the list scrolls within it.
    property real maximumHeight: 600
    // Lifted above the on-screen keyboard while it shows.
    readonly property real bottomLift: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    color: "#FFFFFF"
    radius: 24
    implicitHeight: Math.min(maximumHeight, header.height + (empty ? emptyState.implicitHeight + 48
                                                                   : list.contentHeight + 8) + bottomLift + 16)

    // Only the top corners are round: a square strip covers the lower ones.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: parent.radius
        color: parent.color
    }

    Column {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        topPadding: 12
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: "#CBD5E1"
        }
        Label {
            objectName: "pickerTitle"
            x: 20
            width: parent.width - 40
            text: frame.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 18
            font.weight: Font.Bold
            color: AppTheme.onSurface
        }
        TextField {
            id: search
            objectName: "pickerSearch"
            x: 20
            width: parent.width - 40
            height: 44
            // The search icon at the start: physical paddings swap when mirrored.
            leftPadding: LayoutMirroring.enabled ? 14 : 42
            rightPadding: LayoutMirroring.enabled ? 42 : 14
            placeholderText: frame.searchHint
            placeholderTextColor: "#94A3B8"
            inputMethodHints: Qt.ImhNoPredictiveText
            font.pixelSize: 15
            color: AppTheme.onSurface
            background: Rectangle {
                radius: 12
                color: "#F1F5F9"
                border.width: search.activeFocus ? 1.5 : 0
                border.color: AppTheme.primary
                AppIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE151 // search
                    size: 18
                    color: "#64748B"
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "#E2E8F0"
        }
    }

    ListView {
        id: list
        objectName: "pickerList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: frame.bottomLift + 8
        visible: !frame.empty
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
    }

    Column {
        id: emptyState
        objectName: "pickerEmpty"
        visible: frame.empty
        anchors.top: header.bottom
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: "#F1F5F9"
            AppIcon {
                anchors.centerIn: parent
                codePoint: frame.emptyIcon
                size: 24
                color: "#94A3B8"
            }
        }
        Label {
            objectName: "pickerEmptyText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: frame.emptyText
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: "#64748B"
        }
    }
}
