import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A row's name (struck through while removed), SKU badge, stock and status pill.
ColumnLayout {
    id: identity

    required property var row

    spacing: 4
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
        text: identity.row.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 15
        font.weight: Font.Bold
        font.strikeout: identity.row.removed
        color: "#0F172A"
    }
    Flow {
        Layout.fillWidth: true
        spacing: 6
        Rectangle {
            visible: identity.row.sku.length > 0
            width: sku.implicitWidth + 10; height: 18; radius: 4
            color: "#F1F5F9"
            Label { id: sku; anchors.centerIn: parent; text: identity.row.sku; textFormat: Text.PlainText; font.pixelSize: 10; font.weight: Font.Bold; color: "#64748B" }
        }
        Label {
            height: 18
            verticalAlignment: Text.AlignVCenter
            text: identity.row.stockText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: "#64748B"
        }
        StatusPill {
            objectName: "promoStatusPill"
            visible: identity.row.statusText.length > 0
            text: identity.row.statusText
            tint: identity.row.statusColor || "#64748B"
        }
    }
}
