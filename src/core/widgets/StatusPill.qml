import QtQuick
import QtQuick.Controls
import Tillora

// A small upper-case status label in a pill tinted with its colour.
Rectangle {
    id: pill

    property string text
    property color tint: AppTheme.primary

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.10)
    border.width: 1
    border.color: Qt.rgba(tint.r, tint.g, tint.b, 0.20)

    Label {
        id: label
        objectName: "statusPillText"
        anchors.centerIn: parent
        text: ListPresentation.pillText(pill.text)
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: 800
        font.letterSpacing: 0.3
        lineHeight: 1.2
        color: pill.tint
    }
}
