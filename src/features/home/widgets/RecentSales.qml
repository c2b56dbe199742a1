import QtQuick
import QtQuick.Layouts
import Tillora

// The latest sales as the server lists them: tender, time and receipt number, total (struck
// through in rose when voided); a tap opens the sale with a way back home.
HomeCard {
    id: card
    objectName: "recentSales"
    property HomeProvider provider
    readonly property alias listState: cardState

    HomeListState {
        id: cardState
        provider: card.provider
        list: "recent"
    }

    HomeSectionHeader {
        width: parent.width
        title: qsTr("home.recentSales")
        icon: 0xE15B // shopping bag
        tone: "#2563EB"
        actionLabel: qsTr("home.seeAll")
        action: () => cardState.openAll()
    }
    HomeListBody {
        listState: cardState
        emptyText: qsTr("home.noSalesYet")
        Repeater {
            model: cardState.rows
            HomeRowButton {
                id: row
                required property var modelData
                required property int index
                objectName: "recentSaleRow_" + index
                onClicked: cardState.open(index)
                contentItem: RowLayout {
                    spacing: 12
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 12
                        color: row.modelData.light
                        Image {
                            id: logo
                            anchors.fill: parent
                            anchors.margins: 6
                            visible: status === Image.Ready
                            source: row.modelData.logo
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                            sourceSize.width: 56
                            sourceSize.height: 56
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: logo.status !== Image.Ready
                            codePoint: row.modelData.icon
                            size: 20
                            color: row.modelData.accent
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "recentSaleTitle"
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "#1E293B"
                        }
                        Text {
                            objectName: "recentSaleSubtitle"
                            width: parent.width
                            text: row.modelData.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                    }
                    Text {
                        objectName: "recentSaleAmount"
                        text: row.modelData.amount
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont // tabular digits
                        font.pixelSize: 14
                        font.weight: Font.Black
                        font.strikeout: row.modelData.voided
                        color: row.modelData.voided ? "#E11D48" : "#0F172A"
                    }
                }
            }
        }
    }
}
