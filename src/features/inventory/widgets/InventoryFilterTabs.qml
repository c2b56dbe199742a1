import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The stock filter tabs with their counts; the row scrolls sideways when it does not fit. A
// tap, also on the selected tab, reports its id.
Rectangle {
    id: tabs
    objectName: "inventoryFilterTabs"

    property string selected: "all"
    property int totalCount: 0
    property int lowStockCount: 0
    property int outOfStockCount: 0

    signal select(string id)

    readonly property var _tabs: [
        { id: "all", label: qsTr("inventory.tabAll"), count: totalCount, icon: 0xE529,
          active: "#2563EB", inactiveInk: "#475569", inactiveCountBg: "#F1F5F9", inactiveCountInk: "#475569" },
        { id: "low", label: qsTr("inventory.tabLow"), count: lowStockCount, icon: 0xE190,
          active: "#EA580C", inactiveInk: "#C2410C", inactiveCountBg: "#FFEDD5", inactiveCountInk: "#C2410C" },
        { id: "out", label: qsTr("inventory.tabOut"), count: outOfStockCount, icon: 0xE051,
          active: "#E11D48", inactiveInk: "#BE123C", inactiveCountBg: "#FFE4E6", inactiveCountInk: "#BE123C" }
    ]

    implicitHeight: 46
    implicitWidth: Math.min(row.implicitWidth + 8, 10000)
    radius: 12
    color: "#F1F5F9"
    clip: true

    Flickable {
        anchors.fill: parent
        anchors.margins: 4
        contentWidth: row.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width

        Row {
            id: row
            height: parent.height
            spacing: 4
            Repeater {
                model: tabs._tabs
                delegate: Rectangle {
                    id: tab
                    required property var modelData
                    readonly property bool current: modelData.id === tabs.selected
                    objectName: "filterTab_" + modelData.id
                    height: row.height
                    width: content.implicitWidth + 24
                    radius: 9
                    color: current ? modelData.active : "transparent"
                    RowLayout {
                        id: content
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            codePoint: tab.modelData.icon
                            size: 14
                            color: tab.current ? "#FFFFFF" : tab.modelData.inactiveInk
                        }
                        Text {
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: tab.current ? "#FFFFFF" : tab.modelData.inactiveInk
                        }
                        Rectangle {
                            implicitWidth: Math.max(20, badge.implicitWidth + 10)
                            implicitHeight: 18
                            radius: 9
                            color: tab.current ? Qt.rgba(1, 1, 1, 0.25) : tab.modelData.inactiveCountBg
                            Text {
                                id: badge
                                objectName: "filterTabCount_" + tab.modelData.id
                                anchors.centerIn: parent
                                text: String(tab.modelData.count)
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                color: tab.current ? "#FFFFFF" : tab.modelData.inactiveCountInk
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: tabs.select(tab.modelData.id)
                    }
                }
            }
        }
    }
}
