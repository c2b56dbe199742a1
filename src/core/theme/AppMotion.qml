pragma Singleton
import QtQuick
import Tillora

// Timing for every animation and dialog. A binding that calls duration() re-evaluates when
// the desktop's reduced-motion setting changes, because the function reads `off`.
QtObject {
    readonly property bool off: AppMotionState.off
    readonly property bool dialogAnimated: !off

    // Zero when motion is off, else the given duration in milliseconds.
    function duration(milliseconds) {
        return off ? 0 : milliseconds
    }
}
