import QtQuick
import QtQuick.Controls
import Tillora

// The refresh button of wide windows (from 1024; nothing below): reloads `target` from the
// server, past every cached answer, and spins while it runs. A second press meanwhile does
// nothing; a failure is reported and the button comes back.
Item {
    id: action
    objectName: "appRefreshAction"

    // A holder that implements Refreshable.
    property alias target: runner.target
    property int size: 44
    property int radius: 12
    property color background: "transparent"
    readonly property bool busy: runner.busy
    readonly property bool shown: Window.width >= AppTheme.shellWideFrom

    visible: shown
    implicitWidth: shown ? size : 0
    implicitHeight: shown ? size : 0

    function run() {
        runner.run()
    }

    RefreshRunner {
        id: runner
    }

    Rectangle {
        objectName: "appRefreshButton"
        anchors.fill: parent
        radius: action.radius
        color: action.background
        border.width: 1
        border.color: Qt.rgba(0xE2 / 255, 0xE8 / 255, 0xF0 / 255, 0.4)

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("common.refresh")
        ToolTip.visible: hover.hovered
        ToolTip.text: qsTr("common.refresh")
        ToolTip.delay: 500

        AppIcon {
            anchors.centerIn: parent
            visible: !runner.busy
            codePoint: 0xE145 // refresh-cw
            size: 18
            color: "#64748B"
        }
        AppSpinner {
            objectName: "appRefreshSpinner"
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: runner.busy
            strokeWidth: 2
            color: "#64748B"
        }
        HoverHandler {
            id: hover
        }
        TapHandler {
            enabled: !runner.busy
            onTapped: runner.run()
        }
    }
}
