import QtQuick
import Tillora

// Pull-to-refresh around a list: pulling `flickable` down past its top by more than the
// threshold and letting go reloads `target` from the server, past every cached answer; a
// ring spins at the top until the reload has finished. A pull while one runs does nothing.
Item {
    id: indicator
    objectName: "appRefreshIndicator"

    // A holder that implements Refreshable.
    property alias target: runner.target
    // The list it watches (the child it is placed around).
    property Flickable flickable: null
    // How far the list must be pulled, in pixels.
    property real threshold: 64
    readonly property bool busy: runner.busy
    readonly property real pull: flickable ? Math.max(0, -flickable.verticalOvershoot) : 0

    default property alias content: holder.data

    function run() {
        runner.run()
    }

    RefreshRunner {
        id: runner
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Connections {
        target: indicator.flickable
        function onDraggingChanged() {
            if (!indicator.flickable.dragging && indicator.pull >= indicator.threshold)
                runner.run()
        }
    }

    Rectangle {
        objectName: "appRefreshIndicatorRing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: runner.busy ? 16 : Math.min(indicator.pull, indicator.threshold) - height
        width: 36
        height: 36
        radius: 18
        color: "white"
        border.width: 1
        border.color: "#E2E8F0"
        visible: runner.busy || indicator.pull > 0
        opacity: runner.busy ? 1 : Math.min(1, indicator.pull / indicator.threshold)

        AppSpinner {
            anchors.centerIn: parent
            width: 20
            height: 20
            strokeWidth: 2.5
            color: "#2563EB"
            running: runner.busy
        }
    }
}
