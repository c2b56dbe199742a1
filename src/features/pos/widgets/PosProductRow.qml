import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A product of the sale screen's rows view: one 48-pixel line like a price list (name, price,
// stock tag, quantity box). Regular rows give the price and the tag fixed columns so that the
// rows line up; compact rows let them take their natural width.
ItemDelegate {
    id: row
    objectName: "posProductRow"

    property var item
    property bool compact: false
    readonly property bool out: item.outOfStock
    readonly property color accent: "#2563EB"

    implicitHeight: 48
    padding: 0
    focusPolicy: Qt.NoFocus
    opacity: out ? 0.7 : 1
    background: Rectangle {
        color: row.item.highlighted ? Qt.rgba(0.145, 0.388, 0.922, 0.12)
             : row.item.inCart ? Qt.rgba(0.145, 0.388, 0.922, 0.05) : "transparent"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#E2E8F0"
        }
    }

    contentItem: RowLayout {
        spacing: row.compact ? 6 : 12
        Text {
            objectName: "rowName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
            Layout.leftMargin: row.compact ? 8 : 16
            text: row.item.name
            textFormat: Text.PlainText
            font.pixelSize: row.compact ? 13 : 14
            font.weight: Font.DemiBold
            color: row.out ? "#94A3B8" : "#0F172A"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "rowPrice"
            Layout.preferredWidth: row.compact ? -1 : 96
            horizontalAlignment: Text.AlignRight
            text: row.item.priceText
            font.pixelSize: row.compact ? 13 : 15
            font.weight: Font.Bold
            color: row.item.promoActive ? "#E11D48" : row.accent
            elide: Text.ElideLeft
        }
        Item {
            Layout.preferredWidth: row.compact ? tag.implicitWidth : 110
            Layout.preferredHeight: tag.implicitHeight
            Text {
                id: tag
                objectName: "rowStockTag"
                anchors.right: parent.right
                width: Math.min(implicitWidth, parent.width)
                readonly property color tone: row.out ? "#EF4444" : (row.item.lowStock ? "#D97706" : "#16A34A")
                text: row.compact ? row.item.stockNumberText : row.item.rowStockText
                font.pixelSize: row.compact ? 10 : 11
                font.weight: Font.DemiBold
                color: tone
                elide: Text.ElideRight
                leftPadding: 6
                rightPadding: 6
                topPadding: 2
                bottomPadding: 2
                Rectangle { anchors.fill: parent; z: -1; radius: 6; color: Qt.rgba(tag.tone.r, tag.tone.g, tag.tone.b, 0.1) }
            }
        }
        Rectangle {
            objectName: "rowQtyBox"
            Layout.rightMargin: row.compact ? 8 : 16
            Layout.preferredWidth: row.compact ? 26 : 32
            Layout.preferredHeight: row.compact ? 26 : 32
            radius: 8
            color: row.item.inCart ? row.accent : "transparent"
            border.width: 1
            border.color: row.item.inCart ? row.accent : "#CBD5E1"
            Text {
                visible: row.item.inCart
                anchors.centerIn: parent
                text: row.item.inCartText
                color: "#FFFFFF"
                font.pixelSize: row.compact ? 11 : 12
                font.weight: Font.Black
            }
            AppIcon {
                visible: !row.item.inCart
                anchors.centerIn: parent
                codePoint: 0xE13D // plus
                size: 14
                color: "#64748B"
            }
        }
    }
}
