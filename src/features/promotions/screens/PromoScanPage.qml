import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The camera scan page of the promotions screen: the visit's scanned products, newest first,
// each with its promo price field; "scan.done" and "common.save" below.
ScanSessionPage {
    id: scanPage
    objectName: "promoScanPage"

    required property var state

    title: qsTr("scan.sessionTitle")
    items: state.scanItems
    onDetected: code => state.scanDetected(code)
    onCloseRequested: state.scannerOpen = false

    // The scan page draws its rows again whenever the items change (a typed price changes the
    // percent off): the field that had the focus takes it back in its new row.
    property string focusedKey: ""

    trailing: Component {
        PromoPriceField {
            id: scanField
            readonly property string key: parent && parent.modelData ? parent.modelData.key : ""
            onActiveFocusChanged: if (activeFocus) scanPage.focusedKey = key
            Component.onCompleted: {
                if (key.length > 0 && scanPage.focusedKey === key) {
                    forceActiveFocus()
                    cursorPosition = text.length
                }
            }
            width: 116
            implicitWidth: 116
            symbol: scanPage.state.currencySymbol
            invalid: parent && parent.modelData ? parent.modelData.invalid : false
            text: scanPage.state.textRevision >= 0 && parent && parent.modelData
                  ? scanPage.state.priceText(parent.modelData.key) : ""
            onEdited: text => scanPage.state.editPrice(parent.modelData.key, text)
        }
    }

    footer: Component {
        RowLayout {
            spacing: 10
            Button {
                id: doneButton
                objectName: "promoScanDone"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                contentItem: Label { text: qsTr("scan.done"); textFormat: Text.PlainText; color: "#334155"; font.weight: Font.Bold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                background: Rectangle { radius: 12; color: doneButton.down ? "#F1F5F9" : "#FFFFFF"; border.color: "#CBD5E1" }
                onClicked: scanPage.state.scannerOpen = false
            }
            Button {
                id: saveButton
                objectName: "promoScanSave"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                enabled: scanPage.state.hasChanges && !scanPage.state.saving
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        AppSpinner { visible: scanPage.state.saving; width: 16; height: 16; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                        AppIcon { visible: !scanPage.state.saving; codePoint: 0xE06C; size: 16; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                        Label { text: qsTr("common.save"); textFormat: Text.PlainText; color: "#FFFFFF"; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                background: Rectangle { radius: 12; color: saveButton.enabled ? "#2563EB" : "#93C5FD" }
                onClicked: scanPage.state.save()
            }
        }
    }
}
