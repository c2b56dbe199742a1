import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The picker's title and its round close button.
RowLayout {
    id: header

    signal closeRequested()

    spacing: 12
    Label {
        Layout.fillWidth: true
        text: qsTr("promo.pickProduct")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 19
        font.weight: Font.Bold
        color: "#0F172A"
    }
    AbstractButton {
        id: close
        objectName: "promoPickerClose"
        implicitWidth: 36
        implicitHeight: 36
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("common.close")
        onClicked: header.closeRequested()
        background: Rectangle { radius: 18; color: close.down ? "#E2E8F0" : "#F1F5F9" }
        contentItem: Item { AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 16; color: "#64748B" } } // x
    }
}
