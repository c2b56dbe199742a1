import QtQuick
import Tillora

// A small on/off track: the knob moves right and the track fills with the accent when on.
Rectangle {
    id: track

    property bool on: false
    property real knob: 14
    property color accent: AppTheme.primary

    implicitWidth: 32
    implicitHeight: 18
    radius: height / 2
    color: on ? accent : "#CBD5E1"
    Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }

    Rectangle {
        width: track.knob
        height: track.knob
        radius: width / 2
        color: "#FFFFFF"
        anchors.verticalCenter: parent.verticalCenter
        x: track.on ? track.width - width - (track.height - track.knob) / 2 : (track.height - track.knob) / 2
        Behavior on x { NumberAnimation { duration: AppMotion.duration(200); easing.type: Easing.OutCubic } }
    }
}
