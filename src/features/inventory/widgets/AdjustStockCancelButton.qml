import QtQuick
import QtQuick.Controls
import Tillora

// The footer's cancel: a plain text button.
Button {
    objectName: "adjustCancel"
    flat: true
    text: qsTr("common.cancel")
    font.weight: Font.DemiBold
}
