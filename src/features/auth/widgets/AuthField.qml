import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One input of the signed-out screens: the label above, a filled rounded field with its leading icon (grey outline
// at rest, blue when focused, rose on an error), an optional password eye, and the field's own error below.
ColumnLayout {
    id: field

    property string label
    property int icon: 0
    property string placeholder
    property string errorText
    // A password field: echoed as bullets unless shown, with the eye at its end.
    property bool password: false
    property bool passwordShown: false
    property alias text: input.text
    property alias input: input
    property int inputMethodHints: Qt.ImhNone
    property real letterSpacing: 0

    signal edited()
    signal accepted()
    signal eyeToggled()

    Layout.fillWidth: true
    spacing: 6

    AuthFieldLabel {
        text: field.label
        visible: text !== ""
    }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        implicitHeight: 48
        // The icon at the start, the eye at the end: paddings are physical sides, so they swap when mirrored.
        readonly property real startPadding: field.icon > 0 ? 44 : 14
        readonly property real endPadding: field.password ? 44 : 14
        leftPadding: LayoutMirroring.enabled ? endPadding : startPadding
        rightPadding: LayoutMirroring.enabled ? startPadding : endPadding
        placeholderText: field.placeholder
        placeholderTextColor: "#94A3B8"
        color: "#0F172A"
        font.pixelSize: 15
        font.letterSpacing: field.letterSpacing
        echoMode: field.password && !field.passwordShown ? TextInput.Password : TextInput.Normal
        passwordCharacter: "•"
        inputMethodHints: field.inputMethodHints | (field.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
        selectByMouse: true
        onTextEdited: field.edited()
        onAccepted: field.accepted()
        background: Rectangle {
            radius: 12
            color: "#F8FAFC"
            border.width: input.activeFocus || field.errorText !== "" ? 2 : 1
            border.color: field.errorText !== "" ? "#F43F5E" : input.activeFocus ? "#2563EB" : "#E2E8F0"
        }
        AppIcon {
            visible: field.icon > 0
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            codePoint: field.icon
            size: 18
            color: input.activeFocus ? "#2563EB" : "#94A3B8"
        }
        AuthPasswordEye {
            visible: field.password
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            shown: field.passwordShown
            onClicked: field.eyeToggled()
        }
    }
    Label {
        objectName: field.objectName + "Error"
        visible: field.errorText !== ""
        Layout.fillWidth: true
        text: field.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: "#E11D48"
    }
}
