import QtQuick
import Tillora

// A tone-filled rounded square holding an icon in white.
Item {
    id: badge

    property int icon: 0
    property string tone: "blue"
    property real size: 40
    readonly property var _tone: StatRules.tone(tone)

    implicitWidth: size
    implicitHeight: size

    // The accent's shadow, 5 px down.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: -5
        radius: badge.size * 0.32
        color: Qt.rgba(badge._tone.accent.r, badge._tone.accent.g, badge._tone.accent.b, 0.25)
    }
    Rectangle {
        anchors.fill: parent
        radius: badge.size * 0.32
        color: badge._tone.accent
        AppIcon {
            anchors.centerIn: parent
            codePoint: badge.icon
            size: badge.size / 2
            color: "#FFFFFF"
        }
    }
}
