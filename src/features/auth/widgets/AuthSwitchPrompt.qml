import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "No account yet? Register": the prompt, then the action as a bold blue link.
RowLayout {
    id: prompt
    property string promptText
    property string actionText
    signal activated()

    Layout.alignment: Qt.AlignHCenter
    spacing: 6
    Label {
        text: prompt.promptText
        textFormat: Text.PlainText
        font.pixelSize: 14
        color: "#64748B"
    }
    AuthLink {
        objectName: prompt.objectName + "Action"
        text: prompt.actionText
        font.pixelSize: 14
        font.weight: Font.Bold
        linkColor: "#2563EB"
        onActivated: prompt.activated()
    }
}
