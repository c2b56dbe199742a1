import QtQuick
import QtQuick.Layouts
import Tillora

// The three key figures: all products, those that need attention (low + out) and those out of
// stock. The last two take their deep accent and a share pill only from 1.
RowLayout {
    id: strip
    objectName: "inventoryKpiStrip"

    property int totalCount: 0
    property int lowStockCount: 0
    property int outOfStockCount: 0
    property bool wide: (Window.window ? Window.window.width : width) >= 768

    readonly property int attention: lowStockCount + outOfStockCount

    spacing: 24

    InventoryKpiCard {
        objectName: "kpiTotal"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        icon: 0xE129 // package
        accent: "#3B82F6"
        deep: "#1D4ED8"
        label: qsTr("inventory.kpiTotal")
        value: strip.totalCount
        footer: qsTr("inventory.kpiTotalSub")
        wide: strip.wide
    }
    InventoryKpiCard {
        objectName: "kpiAttention"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        icon: 0xE193 // triangle alert
        accent: "#F97316"
        deep: "#C2410C"
        label: qsTr("inventory.kpiAttn")
        value: strip.attention
        footer: qsTr("inventory.kpiAttnSub")
        toned: strip.attention >= 1
        percent: InventoryRules.shareOfTotal(strip.attention, strip.totalCount)
        wide: strip.wide
    }
    InventoryKpiCard {
        objectName: "kpiOut"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        icon: 0xE26A // package x
        accent: "#F43F5E"
        deep: "#BE123C"
        label: qsTr("inventory.kpiOut")
        value: strip.outOfStockCount
        footer: qsTr("inventory.kpiOutSub")
        toned: strip.outOfStockCount >= 1
        percent: InventoryRules.shareOfTotal(strip.outOfStockCount, strip.totalCount)
        wide: strip.wide
    }
}
