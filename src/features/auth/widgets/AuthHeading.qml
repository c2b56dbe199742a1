import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Title, muted subtitle and, when given, a small pill below them (the registration code step shows the e-mail).
ColumnLayout {
    property string title
    property string subtitle
    property string badge

    Layout.fillWidth: true
    spacing: 6

    Label {
        objectName: "authTitle"
        Layout.fillWidth: true
        text: parent.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 26
        font.weight: Font.ExtraBold
        color: "#0F172A"
    }
    Label {
        objectName: "authSubtitle"
        Layout.fillWidth: true
        text: parent.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        lineHeight: 1.3
        color: "#64748B"
    }
    Rectangle {
        visible: parent.badge !== ""
        Layout.topMargin: 4
        implicitWidth: badgeText.implicitWidth + 20
        implicitHeight: badgeText.implicitHeight + 8
        Layout.maximumWidth: parent.width
        radius: height / 2
        color: "#EFF6FF"
        Label {
            id: badgeText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.parent.width - 20)
            text: parent.parent.badge
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "#1D4ED8"
        }
    }
}
