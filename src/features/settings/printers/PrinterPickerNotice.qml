import QtQuick
import QtQuick.Controls
import Tillora

// A centred notice in a device picker: icon, text and a row of small buttons (the button, then the settings action
// with an external-link icon when there is one).
Column {
    id: notice
    objectName: "printerPickerNotice"

    property int iconCode: 0
    property string text
    property string buttonLabel
    property var buttonAction: null
    // { label, action } or null.
    property var settingsAction: null

    topPadding: 16
    bottomPadding: 16
    spacing: 12

    AppIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        codePoint: notice.iconCode
        size: 32
        color: "#94A3B8"
    }
    Label {
        objectName: "printerPickerNoticeText"
        width: notice.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: notice.text
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: "#475569"
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        PrinterSmallButton {
            objectName: "printerNoticeButton"
            iconCode: 0xE145 // refresh-cw
            text: notice.buttonLabel
            tapAction: notice.buttonAction
        }
        PrinterSmallButton {
            objectName: "printerSettingsButton"
            visible: notice.settingsAction !== null
            iconCode: 0xE0B9 // external-link
            text: notice.settingsAction ? notice.settingsAction.label : ""
            tapAction: notice.settingsAction ? notice.settingsAction.action : null
        }
    }
}
