import QtQuick
import QtQuick.Layouts
import Tillora

// The modal's header: the product's tile, its name, its SKU (or "no SKU") and the pill of the
// stock it will have after saving, so the pill follows the amount as it is typed.
Item {
    id: header
    objectName: "adjustHeader"

    property var product
    property string status: "ok"

    implicitHeight: row.implicitHeight + 28

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        spacing: 12

        InventoryThumb {
            sku: header.product ? header.product.sku : ""
            size: 40
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "adjustProductName"
                Layout.fillWidth: true
                text: header.product ? header.product.name : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: "#0F172A"
            }
            RowLayout {
                spacing: 8
                Text {
                    objectName: "adjustSku"
                    readonly property bool hasSku: header.product && header.product.sku.length > 0
                    text: hasSku ? header.product.sku.toUpperCase() : qsTr("inventory.noSku")
                    textFormat: Text.PlainText
                    font.family: hasSku ? "monospace" : AppTheme.bodyFont
                    font.pixelSize: 12
                    color: "#64748B"
                }
                InventoryStatusPill {
                    objectName: "adjustStatusPill"
                    status: header.status
                }
            }
        }
    }
}
