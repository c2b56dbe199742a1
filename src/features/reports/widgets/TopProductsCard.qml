import QtQuick
import QtQuick.Controls
import Tillora

// The period's best sellers in the server's order: name, quantity sold and revenue. Its loader
// shows during every load, even over the products of the previous period.
ReportCard {
    id: card
    objectName: "topProductsCard"

    // TopProduct records.
    property var products: []
    property bool loading: false
    readonly property var rows: {
        Translations.locale
        return ReportRules.topProductRows(products || [])
    }

    title: qsTr("reports.topProducts")
    description: qsTr("reports.topProductsDesc")
    icon: 0xE191 // trending up

    Item {
        width: parent.width
        height: card.loading || card.rows.length === 0 ? 208 : list.implicitHeight

        PageLoader {
            objectName: "topProductsLoader"
            visible: card.loading
            anchors.fill: parent
            fill: true
        }
        ReportEmptyArea {
            objectName: "topProductsEmpty"
            visible: !card.loading && card.rows.length === 0
            anchors.fill: parent
            icon: 0xE191
        }
        Column {
            id: list
            objectName: "topProductsList"
            visible: !card.loading && card.rows.length > 0
            width: parent.width
            spacing: 10

            Repeater {
                model: card.rows
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "topProductRow" + index
                    width: list.width
                    height: 60
                    radius: 16
                    color: "#F8FAFC"

                    // Anchored (an x is not mirrored), and the texts aligned to their start edge, so in
                    // right-to-left layouts the tile, the name and the figure all swap ends.
                    Rectangle {
                        id: tile
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        radius: 12
                        color: "#EFF6FF"
                        AppIcon {
                            anchors.centerIn: parent
                            codePoint: 0xE191
                            size: 18
                            color: "#2563EB"
                        }
                    }
                    Column {
                        anchors.left: tile.right
                        anchors.leftMargin: 12
                        anchors.right: revenue.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Label {
                            objectName: "topProductName"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: "#0F172A"
                        }
                        Label {
                            objectName: "topProductSold"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: row.modelData.sold
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 10
                            font.weight: Font.Bold
                            font.letterSpacing: 0.5
                            color: "#94A3B8"
                        }
                    }
                    Label {
                        id: revenue
                        objectName: "topProductRevenue"
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.revenue
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 14
                        font.weight: Font.Black
                        color: "#0F172A"
                    }
                }
            }
        }
    }
}
