import QtQuick
import QtQuick.Layouts
import Tillora

// A sale as an on-screen receipt: the store header, the lines, the payment block when there is
// one, the totals and the method; a voided sale has its line totals and total grey and struck
// through. `receipt` is SaleDetailState.receipt (SalesViews' receipt card): every row choice is
// made there.
Rectangle {
    id: card
    objectName: "receiptCard"

    property var receipt: ({})
    readonly property bool voided: receipt.voided === true

    implicitHeight: body.implicitHeight + 48
    radius: 24
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"

    function toneColor(tone) {
        switch (tone) {
        case "green": return "#059669"
        case "red": return "#DC2626"
        case "accent": return "#2563EB"
        case "voided": return "#94A3B8"
        default: return "#0F172A"
        }
    }

    component Muted: Text {
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: "#64748B"
    }

    ColumnLayout {
        id: body
        x: 24
        y: 24
        width: card.width - 48
        spacing: 0

        // ---- header
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "receiptStoreName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.receipt.storeName ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 20
                font.weight: Font.Black
                color: "#0F172A"
            }
            Muted {
                objectName: "receiptAddress"
                visible: text !== ""
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: card.receipt.address ?? ""
            }
            Muted {
                objectName: "receiptPhone"
                visible: text !== ""
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.receipt.phoneLine ?? ""
            }
            DashedDivider { Layout.fillWidth: true; Layout.topMargin: 10; Layout.bottomMargin: 10 }
            Muted {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.receipt.receiptCaption ?? ""
            }
            Text {
                objectName: "receiptNumber"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.receipt.receiptNumber ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#2563EB"
            }
            Muted {
                objectName: "receiptDate"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.receipt.date ?? ""
            }
            Rectangle {
                objectName: "receiptBadge"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
                implicitWidth: badgeText.implicitWidth + 20
                implicitHeight: badgeText.implicitHeight + 8
                radius: height / 2
                color: card.voided ? "#DC2626" : "#F1F5F9"
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: card.receipt.badge ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: card.voided ? "#FFFFFF" : "#334155"
                }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.topMargin: 16; implicitHeight: 1; color: "#E2E8F0" }

        // ---- lines
        ColumnLayout {
            objectName: "receiptLines"
            Layout.fillWidth: true
            Layout.topMargin: (card.receipt.lines ?? []).length > 0 ? 16 : 0
            spacing: 12
            Repeater {
                model: card.receipt.lines ?? []
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "receiptLineName"
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "#0F172A"
                        }
                        Row {
                            Layout.fillWidth: true
                            spacing: 0
                            Muted {
                                visible: modelData.listPrice !== ""
                                text: modelData.listPrice + " "
                                font.strikeout: true
                                font.pixelSize: 11
                            }
                            Muted {
                                text: modelData.unitLine
                                font.pixelSize: 11
                            }
                        }
                    }
                    Text {
                        objectName: "receiptLineTotal"
                        Layout.alignment: Qt.AlignTop
                        text: modelData.total
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        font.strikeout: modelData.struck
                        color: modelData.struck ? "#94A3B8" : "#0F172A"
                    }
                }
            }
        }

        // ---- payment and totals
        Repeater {
            model: [card.receipt.payment ?? [], card.receipt.totals ?? []]
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                objectName: index === 0 ? "receiptPayment" : "receiptTotals"
                visible: modelData.length > 0
                Layout.fillWidth: true
                spacing: 8
                DashedDivider { Layout.fillWidth: true; Layout.topMargin: 16; Layout.bottomMargin: 8 }
                Repeater {
                    model: parent.modelData
                    delegate: ColumnLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 8
                        Rectangle {
                            visible: modelData.strong
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            implicitHeight: 1
                            color: "#E2E8F0"
                        }
                        RowLayout {
                            objectName: "receiptRow"
                            Layout.fillWidth: true
                            spacing: 12
                            Text {
                                Layout.fillWidth: true
                                text: modelData.label
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: modelData.strong ? 17 : 13
                                font.weight: modelData.strong ? Font.Black : Font.Normal
                                color: modelData.strong ? "#0F172A" : "#64748B"
                            }
                            Text {
                                text: modelData.value
                                textFormat: Text.PlainText
                                font.family: modelData.mono ? "monospace" : font.family
                                font.pixelSize: modelData.strong ? 20 : 13
                                font.weight: modelData.strong ? Font.Black : Font.DemiBold
                                font.strikeout: modelData.tone === "voided"
                                color: card.toneColor(modelData.tone)
                            }
                        }
                    }
                }
            }
        }
    }
}
