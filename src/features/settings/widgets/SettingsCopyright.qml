import QtQuick
import Tillora

// The footer line of the settings and profile screens: the copyright with the device clock's year, upper-cased,
// small, centred and dimmed.
Text {
    objectName: "settingsCopyright"
    text: { Translations ? Translations.locale : ""; return SettingsKit.copyrightText() }
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    topPadding: 24
    font.pixelSize: 10
    font.letterSpacing: 0.8
    color: "#94A3B8"
}
