import QtQuick
import QtQuick.Controls
import Tillora

// A page header with back, actions and refresh, stat cards and a strip.
Rectangle {
    color: "#F8FAFC"
    Column {
        x: 24
        y: 16
        width: parent.width - 48
        spacing: 16

        PageHeader {
            width: parent.width
            title: "Purchases"
            subtitle: "Stock bought from suppliers, with what is still due"
            backPath: "/home"
            refresh: () => {}
            actions: Button { text: "New purchase"; highlighted: true }
        }
        Flow {
            width: parent.width
            spacing: 12
            readonly property real cardWidth: StatRules.isCompact(width) ? (width - 12) / 2 : (width - 36) / 4
            StatCard { width: parent.cardWidth; iconCode: 0xE129; tone: "blue"; label: "Today's sales"; value: "৳12,450"; hint: "Live"; meterValue: 7; meterMax: 10 }
            StatCard { width: parent.cardWidth; iconCode: 0xE129; tone: "rose"; label: "Supplier dues"; value: "৳1,23,45,678.50"; reserveMeterSpace: true; tintValue: true }
            StatCard { width: parent.cardWidth; iconCode: 0xE129; tone: "emerald"; label: "Purchases"; value: "18"; valueSuffix: "bills"; caption: "Three waiting for delivery" ; reserveMeterSpace: true}
            StatCard { width: parent.cardWidth; iconCode: 0xE129; tone: "amber"; label: "Cash out"; value: "৳3,200"; meterValue: 5; meterMax: 0 }
        }
        StatStrip {
            width: parent.width
            cells: [
                { icon: 0xE129, tone: "sky", label: "Items", value: "1,204" },
                { icon: 0xE129, tone: "violet", label: "Low stock", value: "17" },
                { icon: 0xE129, tone: "teal", label: "Suppliers", value: "42" }
            ]
        }
    }
}
