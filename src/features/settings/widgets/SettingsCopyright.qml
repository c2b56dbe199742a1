import QtQuick
import Tillora

// The footer line of the settings and profile screens: the copyright with the device clock's year, upper-cased,
// small, centred and dimmed.
Text {
    objectName: "settingsCopyright"
    // The locale is read into a value so the text follows a language switch (a bare mention is
    // compiled away).
    text: {
        const locale = Translations ? Translations.locale : ""
        return locale === undefined ? "" : SettingsKit.copyrightText()
    }
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    topPadding: 24
    font.pixelSize: 10
    font.letterSpacing: 0.8
    color: "#94A3B8"
}
