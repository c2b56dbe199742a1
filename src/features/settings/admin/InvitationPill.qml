import QtQuick
import Tillora

// A small label of an invitation card in its tone's colour on a light tint of it.
Rectangle {
    id: pill
    property string text
    property string tone

    readonly property color ink: AdminKit.toneColor(tone)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 22
    radius: 11
    color: Qt.rgba(ink.r, ink.g, ink.b, 0.1)

    Text {
        id: label
        objectName: "invitationPillText"
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Bold
        color: pill.ink
    }
}
