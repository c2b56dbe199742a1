import QtQuick
import QtQuick.Layouts
import Tillora

// The week's best sellers by takings: a podium badge, the takings, a share bar against the
// best one and the quantity sold. Not tappable; the header opens the week's report.
HomeCard {
    id: card
    objectName: "topSellers"
    property HomeProvider provider
    readonly property alias listState: cardState

    HomeListState {
        id: cardState
        provider: card.provider
        list: "top"
    }

    HomeSectionHeader {
        width: parent.width
        title: qsTr("home.topSellers")
        countText: qsTr("home.sevenDays")
        icon: 0xE2A3 // chart
        tone: "#7C3AED"
        actionLabel: qsTr("nav.reports")
        action: () => cardState.openAll()
    }
    HomeListBody {
        listState: cardState
        emptyText: qsTr("common.noData")
        Repeater {
            model: cardState.rows
            Item {
                id: row
                required property var modelData
                required property int index
                objectName: "topSellerRow_" + index
                width: parent ? parent.width : 0
                implicitHeight: 52
                // Gold, silver and bronze for the first three, pale grey from the fourth.
                readonly property bool onPodium: index < 3
                readonly property color badgeColor: index === 0 ? "#F59E0B"
                                                  : index === 1 ? "#94A3B8"
                                                  : index === 2 ? "#C2703D" : "#F1F5F9"

                Rectangle {
                    // The soft glow of the first three.
                    visible: row.onPodium
                    anchors.centerIn: badge
                    width: badge.width + 8
                    height: width
                    radius: width / 2
                    color: Qt.rgba(row.badgeColor.r, row.badgeColor.g, row.badgeColor.b, 0.25)
                }
                Rectangle {
                    id: badge
                    objectName: "topSellerBadge"
                    x: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    radius: 16
                    color: row.badgeColor
                    Text {
                        anchors.centerIn: parent
                        text: row.modelData.rank
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 13
                        font.weight: Font.Black
                        color: row.onPodium ? "#FFFFFF" : "#64748B"
                    }
                }
                ColumnLayout {
                    anchors.left: badge.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Text {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignBaseline
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "#1E293B"
                        }
                        Text {
                            objectName: "topSellerRevenue"
                            Layout.alignment: Qt.AlignBaseline
                            text: row.modelData.revenue
                            textFormat: Text.PlainText
                            font.family: AppTheme.displayFont
                            font.pixelSize: 14
                            font.weight: Font.Black
                            color: "#0F172A"
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Rectangle {
                            id: track
                            Layout.fillWidth: true
                            implicitHeight: 6
                            radius: 3
                            color: "#EDE9FE"
                            Rectangle {
                                objectName: "topSellerShare"
                                width: track.width * row.modelData.fraction
                                height: parent.height
                                radius: 3
                                color: "#7C3AED"
                            }
                        }
                        Text {
                            text: row.modelData.sold
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: "#64748B"
                        }
                    }
                }
            }
        }
    }
}
