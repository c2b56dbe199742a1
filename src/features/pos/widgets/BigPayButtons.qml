import QtQuick
import QtQuick.Layouts
import Tillora

// Quick cash and continue, two equal pay buttons 12 apart.
RowLayout {
    id: row

    property bool buttonsEnabled: true

    signal quickCash()
    signal continueToPay()

    spacing: 12

    BigPayButton {
        objectName: "bigQuickCash"
        primary: true
        iconCode: 0xE052 // banknote
        text: qsTr("pos.quickCash")
        enabled: row.buttonsEnabled
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        onClicked: row.quickCash()
    }
    BigPayButton {
        objectName: "bigContinue"
        text: qsTr("pos.continue")
        enabled: row.buttonsEnabled
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        onClicked: row.continueToPay()
    }
}
