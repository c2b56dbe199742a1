import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The price part of the modal: cost and selling price side by side, each with the currency
// symbol in front and digits with one point only; the margin chip at the end of the title row,
// and under the prices the profit per unit (once a price changed) or the loss warning.
AdjustStockSectionFrame {
    id: section
    objectName: "adjustPricingSection"

    required property AdjustInventoryBodyState state

    icon: 0xE052 // banknote
    title: qsTr("inventory.pricingSection")
    trailing: AdjustMarginChip {
        visible: section.state.hasMargin
        text: section.state.marginText
        loss: section.state.marginIsLoss
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        AdjustStockPriceField {
            objectName: "adjustCostField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("product.costPrice")
            symbol: section.state.currencySymbol
            text: section.state.costText
            onEdited: value => section.state.typeCost(value)
        }
        AdjustStockPriceField {
            objectName: "adjustSellField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("product.sellingPrice")
            emphasised: true
            symbol: section.state.currencySymbol
            text: section.state.sellText
            onEdited: value => section.state.typeSell(value)
        }
    }
    AdjustStockProfitLine {
        visible: section.state.profitLineShown
        Layout.fillWidth: true
        before: section.state.profitLine.before || ""
        amount: section.state.profitLine.amount || ""
        after: section.state.profitLine.after || ""
    }
    AdjustStockLossLine {
        visible: section.state.lossLineShown
        Layout.fillWidth: true
    }
}
