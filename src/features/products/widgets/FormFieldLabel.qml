import QtQuick
import QtQuick.Controls
import Tillora

// A field's label in capitals, a red star when the field is required, and an optional view at
// the far end of the line (below it when the line is too short).
Flow {
    id: label

    property string text
    property bool required: false
    property Component trailing: null

    spacing: 8
    bottomPadding: 6

    Item {
        width: Math.max(caption.implicitWidth, label.trailing && trailingLoader.item
                        ? label.width - trailingLoader.width - label.spacing : caption.implicitWidth)
        height: Math.max(caption.implicitHeight, trailingLoader.height)
        Label {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            text: label.text.toUpperCase() + (label.required ? " <font color=\"#EF4444\">*</font>" : "")
            textFormat: label.required ? Text.StyledText : Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.6
            color: "#475569"
        }
    }
    Loader {
        id: trailingLoader
        sourceComponent: label.trailing
    }
}
