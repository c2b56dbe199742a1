import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A field of the account dialogs: dense, lightly filled, a light outline and accent blue when focused; bold text.
// Secret fields are obscured with "•" and never copy to the clipboard.
TextField {
    id: field
    property bool secret: false

    Layout.fillWidth: true
    font.pixelSize: 14
    font.weight: Font.Bold
    color: AppTheme.onSurface
    placeholderTextColor: "#94A3B8"
    echoMode: secret ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    inputMethodHints: secret ? (Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase)
                             : Qt.ImhNone
    padding: 12
    background: Rectangle {
        implicitHeight: 44
        radius: AppTheme.buttonRadius + 2
        color: "#F8FAFC"
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.activeFocus ? AppTheme.primary : AppTheme.outline
    }
}
