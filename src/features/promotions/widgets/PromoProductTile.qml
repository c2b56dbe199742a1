import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One product of the picker: name, SKU chip, stock, the promo or already-listed badge, the price
// and the check. A listed product is dimmed and takes no taps.
AbstractButton {
    id: tile

    required property var entry
    readonly property bool listed: entry.listed
    readonly property bool selected: entry.selected

    objectName: "promoTile_" + entry.id
    padding: 12
    implicitHeight: content.implicitHeight + 24
    opacity: listed ? 0.6 : 1
    enabled: !listed
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.CheckBox
    Accessible.name: entry.name
    Accessible.checked: selected

    background: Rectangle {
        radius: 16
        color: tile.selected ? "#0D2563EB" : (tile.listed ? "#F1F5F9" : "#FFFFFF")
        border.color: tile.selected ? "#662563EB" : "#E2E8F0"
    }
    contentItem: RowLayout {
        id: content
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: tile.entry.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#0F172A"
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Rectangle {
                    visible: tile.entry.sku.length > 0
                    width: skuText.implicitWidth + 10; height: 18; radius: 4
                    color: "#F1F5F9"
                    Label { id: skuText; anchors.centerIn: parent; text: tile.entry.sku; textFormat: Text.PlainText; font.pixelSize: 10; font.weight: Font.Bold; color: "#64748B" }
                }
                Label { text: tile.entry.stockText; textFormat: Text.PlainText; font.pixelSize: 12; color: "#64748B"; height: 18; verticalAlignment: Text.AlignVCenter }
                Rectangle {
                    objectName: "promoOnPromoBadge"
                    visible: tile.entry.onPromo
                    width: promoRow.implicitWidth + 12; height: 18; radius: 9
                    color: "#FFE4E6"
                    Row {
                        id: promoRow
                        anchors.centerIn: parent
                        spacing: 3
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE17F; size: 10; color: "#E11D48" } // tag
                        Label { anchors.verticalCenter: parent.verticalCenter; text: qsTr("promo.onPromoBadge"); textFormat: Text.PlainText; font.pixelSize: 10; font.weight: Font.Bold; color: "#E11D48" }
                    }
                }
                Rectangle {
                    objectName: "promoAddedBadge"
                    visible: !tile.entry.onPromo && tile.listed
                    width: addedText.implicitWidth + 12; height: 18; radius: 9
                    color: "#DBEAFE"
                    Label { id: addedText; anchors.centerIn: parent; text: qsTr("purchases.alreadyAdded"); textFormat: Text.PlainText; font.pixelSize: 10; font.weight: Font.Bold; color: "#1D4ED8" }
                }
            }
        }
        Label {
            text: tile.entry.priceText
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Black
            color: "#0F172A"
        }
        PickerCheck {
            visible: !tile.listed
            checked: tile.selected
        }
    }
}
