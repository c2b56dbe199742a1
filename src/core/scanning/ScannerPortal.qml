import QtQuick
import QtQuick.Controls
import Tillora

// Opens the camera scanner over the whole window, the shell's bars included, without leaving
// the page: the host keeps its state and sets `open`. It shows the host's `overlay` view, or
// the default full-screen scanner card when there is none (or it makes nothing). It takes no
// room itself. Opening and closing happen one frame after `open` changes, reading the flag
// then: on and off within one frame leaves it hidden.
Item {
    id: portal
    objectName: "scannerPortal"

    property bool open: false
    property bool paused: false
    // The host's view while open (a scan session page); null: the default scanner.
    property Component overlay: null

    signal detected(string code)
    signal closeRequested()

    readonly property bool shown: _shown
    property bool _shown: false
    property bool _pending: false

    width: 0
    height: 0

    function _schedule() {
        _pending = true
        if (!Window.window)
            Qt.callLater(_sync)
        else
            Window.window.update()
    }
    function _sync() {
        if (!_pending)
            return
        _pending = false
        _shown = open
    }
    onOpenChanged: _schedule()
    Component.onCompleted: if (open) _schedule()

    Connections {
        target: portal.Window.window
        enabled: portal._pending
        function onFrameSwapped() { portal._sync() }
    }

    Component {
        id: defaultScanner
        BarcodeScannerOverlay {
            fullScreen: true
            paused: portal.paused
            onDetected: code => portal.detected(code)
            onCloseRequested: portal.closeRequested()
        }
    }

    Loader {
        id: loader
        objectName: "scannerPortalContent"
        parent: portal.Overlay.overlay
        anchors.fill: parent
        z: 1000
        active: portal._shown
        sourceComponent: portal.overlay ? portal.overlay : defaultScanner
        // An overlay that makes nothing falls back to the default scanner.
        onStatusChanged: if (status === Loader.Ready && !item && portal.overlay) sourceComponent = defaultScanner
    }
}
