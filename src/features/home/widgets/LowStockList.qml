import QtQuick
import QtQuick.Layouts
import Tillora

// Up to five products at or below their low-stock level, each with what is left or that it is
// out; a tap opens the stock list searched for the product, with a way back home.
HomeCard {
    id: card
    objectName: "lowStockList"
    property HomeProvider provider
    readonly property alias listState: cardState

    HomeListState {
        id: cardState
        provider: card.provider
        list: "lowStock"
    }

    HomeSectionHeader {
        width: parent.width
        title: qsTr("home.runningLow")
        icon: 0xE190 // trending down
        tone: "#EA580C"
        actionLabel: qsTr("nav.inventory")
        action: () => cardState.openAll()
    }
    HomeListBody {
        listState: cardState
        emptyText: qsTr("home.shelfFine")
        Repeater {
            model: cardState.rows
            HomeRowButton {
                id: row
                required property var modelData
                required property int index
                objectName: "lowStockRow_" + index
                onClicked: cardState.open(index)
                contentItem: RowLayout {
                    spacing: 12
                    HomeIconBox {
                        icon: 0xE129 // package
                        tone: row.modelData.urgent ? "#E11D48" : "#D97706"
                        size: 36
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: "#1E293B"
                    }
                    Rectangle {
                        objectName: "lowStockChip"
                        readonly property bool urgent: row.modelData.urgent
                        implicitHeight: 24
                        implicitWidth: chipText.implicitWidth + 20
                        radius: 12
                        color: urgent ? "#E11D48" : "#FEF3C7"
                        // The rose glow of an empty shelf.
                        Rectangle {
                            visible: parent.urgent
                            z: -1
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: parent.radius + 3
                            color: "#33E11D48"
                        }
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: row.modelData.chip
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            font.family: AppTheme.displayFont // tabular digits
                            color: parent.urgent ? "#FFFFFF" : "#92400E"
                        }
                    }
                }
            }
        }
    }
}
