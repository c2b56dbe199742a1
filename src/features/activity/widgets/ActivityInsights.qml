import QtQuick
import QtQuick.Layouts
import Tillora

// Today's three figures above the activity log: the sales total, the stock movements and the
// alerts (green and all clear without any). From a window width of 768 one row of three equal
// tiles; below, the sales tile across the width and the other two side by side under it.
Item {
    id: strip
    objectName: "activityInsights"

    required property ActivityProvider provider
    property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool roomy: windowWidth >= AppTheme.shellNarrowBelow
    readonly property var tiles: {
        Translations ? Translations.locale : "" // the tiles' labels and figures are written in C++
        return ActivityFilters.insightTiles(provider.totalSalesToday, provider.movementsToday, provider.alertsToday)
    }

    implicitHeight: grid.implicitHeight

    GridLayout {
        id: grid
        width: strip.width
        columns: strip.roomy ? 3 : 2
        columnSpacing: strip.roomy ? 16 : 12
        rowSpacing: 12

        StatHero {
            objectName: "activitySalesToday"
            Layout.columnSpan: strip.roomy ? 1 : 2
            Layout.fillWidth: true
            Layout.fillHeight: strip.roomy
            Layout.preferredWidth: 1
            windowWidth: strip.windowWidth
            iconCode: 0xE15B // shopping bag: sales
            label: qsTr("activity.totalSalesToday")
            value: strip.tiles.salesValue
            pill: qsTr("activity.todayInsights")
        }
        StatCard {
            objectName: "activityMovements"
            Layout.fillWidth: true
            Layout.fillHeight: strip.roomy
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1
            windowWidth: strip.windowWidth
            iconCode: 0xE129 // package: stock
            tone: "amber"
            label: qsTr("activity.movements")
            value: strip.tiles.movementsValue
            valueSuffix: qsTr("inventory.units")
        }
        StatCard {
            objectName: "activityAlerts"
            Layout.fillWidth: true
            Layout.fillHeight: strip.roomy
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 1
            windowWidth: strip.windowWidth
            iconCode: strip.tiles.alertsIcon
            tone: strip.tiles.alertsTone
            label: qsTr("activity.alertsCount")
            value: strip.tiles.alertsValue
            hint: strip.tiles.alertsHint
            tintValue: true
        }
    }
}
