import QtQuick
import QtQuick.Layouts
import Tillora

// One recorded sale of the history grid: the total, the receipt number, the time, the method and
// the status, with a rose, struck-through, greyed look when voided. The whole card is the tap
// target. What it shows comes from SalesViews.card.
BounceTap {
    id: card
    objectName: "saleCard"

    required property var sale
    // Written in C++: the language is read here so that a switch writes the card again.
    readonly property var face: { Translations ? Translations.locale : ""; return SalesViews.card(sale) }

    pressedScale: 0.95
    implicitWidth: 280
    implicitHeight: 208

    Rectangle {
        id: frame
        objectName: "saleCardFrame"
        width: card.width
        height: card.height
        radius: 24
        clip: true
        color: card.face.surface
        border.width: card.face.voided ? 1 : 0
        border.color: card.face.border

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            anchors.bottomMargin: 18
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 14
                    color: card.face.tile
                    AppIcon {
                        anchors.centerIn: parent
                        codePoint: card.face.icon
                        size: 20
                        color: card.face.accent
                    }
                }
                Item {
                    id: amountBox
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: amountColumn.implicitHeight
                    ColumnLayout {
                        id: amountColumn
                        anchors.right: parent.right
                        anchors.top: parent.top
                        spacing: 2
                        // Scaled down to fit, never wrapped.
                        scale: Math.min(1, amountBox.width / Math.max(1, implicitWidth))
                        transformOrigin: Item.TopRight
                        Text {
                            Layout.alignment: Qt.AlignRight
                            text: card.face.amountCaption
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            font.weight: Font.Black
                            font.letterSpacing: 0.6
                            color: card.face.muted
                        }
                        Text {
                            objectName: "saleCardAmount"
                            Layout.alignment: Qt.AlignRight
                            text: card.face.amount
                            textFormat: Text.PlainText
                            font.family: AppTheme.displayFont // its digits are all one width
                            font.pixelSize: 26
                            font.weight: Font.Black
                            font.strikeout: card.face.struck
                            color: card.face.amountColor
                        }
                    }
                }
            }

            // The receipt number, the time and the tender start at the card's start edge, given
            // explicitly: a Latin text would otherwise follow its own script and stand at the far
            // end in right-to-left layouts (explicit alignments are mirrored).
            Text {
                objectName: "saleCardReceipt"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                Layout.topMargin: 14
                text: card.face.receipt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "monospace"
                font.pixelSize: 15
                font.weight: Font.Bold
                color: card.face.ink
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 4
                AppIcon { codePoint: 0xE250; size: 12; color: card.face.muted } // clock
                Text {
                    objectName: "saleCardTime"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.face.time
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: card.face.muted
                }
            }

            Item { Layout.fillHeight: true }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: card.face.rule }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 8
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: card.face.methodCaption
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 0.6
                        color: card.face.muted
                    }
                    Text {
                        objectName: "saleCardMethod"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: card.face.method
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: card.face.ink
                    }
                }
                Rectangle {
                    objectName: "saleCardPill"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    implicitWidth: pillText.implicitWidth + 18
                    implicitHeight: pillText.implicitHeight + 8
                    radius: height / 2
                    color: card.face.pillColor
                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        text: card.face.pill
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: card.face.pillText
                    }
                }
            }
        }

        // The accent strip along the bottom edge, over the contents; kept clear of the rounded
        // corners (the card clips to its box, not to its radius).
        Rectangle {
            objectName: "saleCardStrip"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: frame.radius
            anchors.rightMargin: frame.radius
            height: 3
            radius: 1.5
            color: card.face.strip
        }
    }
}
