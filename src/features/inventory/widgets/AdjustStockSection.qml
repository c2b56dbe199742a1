import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The stock part of the modal: the shortcut to a purchase instead, the current and resulting
// stock, the adjustment type, the amount stepper and the warnings. Every figure and check is
// the state's.
AdjustStockSectionFrame {
    id: section
    objectName: "adjustStockSection"

    required property AdjustInventoryBodyState state

    icon: 0xE129 // package
    warm: true
    title: qsTr("inventory.stockSection")

    // The purchase shortcut: the chevron row goes under the texts on a narrow card.
    Rectangle {
        id: cta
        objectName: "adjustCreatePurchase"
        Layout.fillWidth: true
        readonly property bool stacked: width < 420
        implicitHeight: ctaLayout.implicitHeight + 24
        radius: 12
        color: ctaArea.containsMouse ? "#E0E7FF" : "#EEF2FF"
        border.width: 1
        border.color: "#C7D2FE"

        GridLayout {
            id: ctaLayout
            anchors.fill: parent
            anchors.margins: 12
            columns: cta.stacked ? 2 : 3
            columnSpacing: 12
            rowSpacing: 8
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 34
                implicitHeight: 34
                radius: 9
                color: "#4F46E5"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE15C; size: 16; color: "#FFFFFF" } // shopping cart
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("inventory.boughtNewStock")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#312E81"
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("inventory.boughtNewStockHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#4338CA"
                }
            }
            Item { visible: cta.stacked; implicitWidth: 34 }
            RowLayout {
                objectName: "adjustCtaChevron"
                spacing: 4
                Layout.alignment: cta.stacked ? Qt.AlignLeft : (Qt.AlignRight | Qt.AlignVCenter)
                Text {
                    text: qsTr("inventory.createPurchaseCta")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "#4F46E5"
                }
                AppIcon {
                    codePoint: 0xE049 // arrow right
                    size: 14
                    color: "#4F46E5"
                    // Points the way the text reads.
                    transform: Scale {
                        origin.x: 7
                        xScale: Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
                    }
                }
            }
        }
        MouseArea {
            id: ctaArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: section.state.createPurchase()
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        AdjustStockTile {
            objectName: "adjustCurrentStock"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("inventory.currentStock")
            value: section.state.currentStockText
            unit: section.state.product.unit
        }
        AdjustStockTile {
            objectName: "adjustResultingStock"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("inventory.resultingStock")
            value: section.state.resultingStockText
            unit: section.state.product.unit
            changed: section.state.stockChanged
            negative: section.state.resultingStock < 0
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        AdjustMicroLabel { text: qsTr("inventory.adjustTypeLabel") }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AdjustStockSegmentButton {
                objectName: "adjustTypeCorrection"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("inventory.typeCorrection")
                selected: section.state.kind === "CORRECTION"
                onClicked: section.state.setAdjustType("CORRECTION")
            }
            AdjustStockSegmentButton {
                objectName: "adjustTypeDamage"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("inventory.typeDamage")
                selected: section.state.kind === "DAMAGE"
                onClicked: section.state.setAdjustType("DAMAGE")
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        AdjustMicroLabel {
            objectName: "adjustStepperLabel"
            text: section.state.kind === "DAMAGE" ? qsTr("inventory.qtyLostLabel") : qsTr("inventory.adjustmentLabel")
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AdjustStepButton {
                objectName: "adjustMinus"
                glyph: 0xE11C // minus
                onClicked: section.state.stepAdjustment(-1)
            }
            TextField {
                id: amount
                objectName: "adjustAmountField"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                horizontalAlignment: Text.AlignHCenter
                font.family: "monospace"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                text: section.state.adjustmentText
                validator: RegularExpressionValidator { regularExpression: new RegExp(section.state.adjustmentPattern) }
                inputMethodHints: section.state.kind === "DAMAGE" ? Qt.ImhDigitsOnly | Qt.ImhPreferNumbers
                                                                  : Qt.ImhFormattedNumbersOnly
                background: Rectangle {
                    radius: 10
                    color: section.state.adjustment === 0 ? "#F1F5F9" : "#FFFFFF"
                    border.width: amount.activeFocus ? 2 : 1
                    border.color: amount.activeFocus ? "#4F46E5" : "#CBD5E1"
                }
                onTextEdited: section.state.typeAdjustment(text)
            }
            AdjustStepButton {
                objectName: "adjustPlus"
                glyph: 0xE13D // plus
                onClicked: section.state.stepAdjustment(1)
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: -6 // 8 after the stepper, not the body's 14
        spacing: 8
        visible: section.state.belowZero || section.state.stockAlreadyZero
        Text {
            objectName: "adjustWarnExceeds"
            visible: section.state.belowZero
            Layout.fillWidth: true
            text: qsTr("inventory.removeExceedsStock")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "#DC2626"
        }
        Text {
            objectName: "adjustWarnZero"
            visible: section.state.stockAlreadyZero
            Layout.fillWidth: true
            text: qsTr("inventory.stockAlreadyZero")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "#DC2626"
        }
    }
}
