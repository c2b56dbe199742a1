import QtQuick
import QtQuick.Controls
import Tillora

// A search field above a table-or-cards list of products with thumbnails and status pills;
// the second row carries the keyboard cursor.
Rectangle {
    color: "#F8FAFC"
    Flickable {
        anchors.fill: parent
        contentHeight: column.height + 48
        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16

            SearchField { width: Math.min(parent.width, 420); hint: "Search products"; initialValue: "rice" }

            ResponsiveTableOrCards {
                width: parent.width
                breakpoint: 1024
                activeIndex: 1
                records: [
                    { name: "Miniket rice 5 kg", price: "৳450", state: "Active", tone: "#059669", url: "" },
                    { name: "Red lentils 1 kg", price: "৳135", state: "Scheduled", tone: "#2563EB", url: "file:///etc/hosts" },
                    { name: "Soybean oil 2 L", price: "৳380", state: "Expired", tone: "#64748B", url: "https://invalid.invalid/x.png", dim: true }
                ]
                columns: [{ label: "Product", flex: 3 }, { label: "Status", flex: 1 }, { label: "Price", flex: 1, alignEnd: true }]
                cellDelegate: Component {
                    Item {
                        property var record
                        property int recordIndex
                        property int column
                        implicitWidth: column === 0 ? 260 : (column === 1 ? pill.implicitWidth : price.implicitWidth)
                        implicitHeight: 44
                        height: 44
                        Row {
                            visible: column === 0
                            spacing: 12
                            ProductThumb { size: 44; radius: 10; imageUrl: record.url; dimmed: !!record.dim }
                            Text { anchors.verticalCenter: parent.verticalCenter; text: record.name; font.pixelSize: 14 }
                        }
                        StatusPill { id: pill; visible: column === 1; anchors.verticalCenter: parent.verticalCenter; text: record.state; tint: record.tone }
                        Text { id: price; visible: column === 2; anchors.verticalCenter: parent.verticalCenter; text: record.price; font.pixelSize: 14; font.bold: true }
                    }
                }
                cardDelegate: Component {
                    Rectangle {
                        property var record
                        property int recordIndex
                        height: 76
                        radius: 16
                        color: "#FFFFFF"
                        border.color: "#E2E8F0"
                        Row {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12
                            ProductThumb { size: 48; radius: 12; imageUrl: record.url; dimmed: !!record.dim }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6
                                Text { text: record.name + "   " + record.price; font.pixelSize: 14 }
                                StatusPill { text: record.state; tint: record.tone }
                            }
                        }
                    }
                }
            }
        }
    }
}
