import QtQuick
import Tillora

// A thin progress bar of value out of max in a tone's accent.
Rectangle {
    id: meter
    objectName: "statMeter"

    property real value: 0
    property real max: 0
    property string tone: "blue"
    readonly property real fraction: StatRules.meterFraction(value, max)
    readonly property var _tone: StatRules.tone(tone)

    implicitWidth: 120
    implicitHeight: 6
    radius: 3
    color: Qt.rgba(_tone.accent.r, _tone.accent.g, _tone.accent.b, 0.15)

    Rectangle {
        objectName: "statMeterFill"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: parent.width * meter.fraction
        radius: 3
        color: meter._tone.accent
    }
}
