import QtQuick
import Tillora

// One routed page inside a RouteHost: the screen (its scroll position remembered for shell pages) and the
// motion of its arrival or departure. A page that has left destroys itself.
Item {
    id: frame

    property string pageKey
    property var spec: ({})
    property bool scrollMemory: false
    property bool leaving: false
    readonly property Item screen: loader.item

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    enabled: !leaving

    function update(next) {
        spec = next
        const item = screen
        if (!item)
            return
        const properties = next.properties || {}
        for (const name in properties) {
            if (item[name] !== properties[name])
                item[name] = properties[name]
        }
    }

    function enter(motion) {
        play(motion)
    }

    function leave(motion) {
        leaving = true
        play(motion)
    }

    function play(motion) {
        animation.stop()
        const m = motion || {}
        frame.scale = m.fromScale !== undefined ? m.fromScale : 1
        frame.opacity = m.fromOpacity !== undefined ? m.fromOpacity : 1
        const duration = m.durationMs || 0
        if (duration <= 0) {
            frame.scale = m.toScale !== undefined ? m.toScale : 1
            frame.opacity = m.toOpacity !== undefined ? m.toOpacity : 1
            finished()
            return
        }
        scaleStep.from = frame.scale
        scaleStep.to = m.toScale
        scaleStep.duration = duration
        scaleStep.easing.bezierCurve = m.scaleCurve
        const opacityMs = Math.min(m.opacityMs || 0, duration)
        opacityStep.from = frame.opacity
        opacityStep.to = m.toOpacity
        opacityStep.duration = opacityMs
        opacityStep.easing.bezierCurve = m.opacityCurve
        animation.start()
    }

    function finished() {
        if (leaving)
            frame.destroy()
    }

    ParallelAnimation {
        id: animation
        onFinished: frame.finished()

        NumberAnimation {
            id: scaleStep
            target: frame
            property: "scale"
            easing.type: Easing.BezierSpline
        }
        NumberAnimation {
            id: opacityStep
            target: frame
            property: "opacity"
            easing.type: Easing.BezierSpline
        }
    }

    ScrollMemory {
        id: memory
        anchors.fill: parent
        // Full-screen pages have no location here: nothing is saved or restored for them.
        location: frame.scrollMemory ? (frame.spec.location || "") : ""
        restore: frame.scrollMemory && frame.spec.restoreScroll === true

        Loader {
            id: loader
            readonly property url fallback: Qt.resolvedUrl("../widgets/ErrorFallback.qml")

            anchors.fill: parent
            // The newest page takes the keyboard (its Back and Escape handlers included); the
            // Loader is a focus scope, so the page's own focus only counts inside it.
            focus: !frame.leaving
            Component.onCompleted: setSource(frame.spec.source, frame.spec.properties || {})
            // A page that fails to build (its errors reach the error reporter as QML warnings)
            // is replaced by the last-resort view; the rest of the app goes on.
            onStatusChanged: {
                if (status === Loader.Error && source !== fallback)
                    setSource(fallback)
            }
        }
    }
}
