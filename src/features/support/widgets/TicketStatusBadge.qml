import QtQuick
import Tillora

// A ticket's status chip: its label in small bold type, one colour per status in three shades.
Rectangle {
    id: badge
    objectName: "ticketStatusBadge"

    // The status's wire value ("OPEN", …).
    property string status: "OPEN"
    // The label is written in C++: the language is read here so that a switch writes it again.
    readonly property var tone: { Translations ? Translations.locale : ""; return SupportViewRules.statusTone(status) }
    readonly property string label: tone.label

    implicitWidth: text.implicitWidth + 16
    implicitHeight: text.implicitHeight + 6
    radius: 8
    color: tone.fill
    border.width: 1
    border.color: tone.border

    Text {
        id: text
        anchors.centerIn: parent
        text: badge.tone.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        color: badge.tone.text
    }
}
