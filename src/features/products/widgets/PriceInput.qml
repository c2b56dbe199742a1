import QtQuick
import QtQuick.Controls
import Tillora

// The money field of the cost and selling prices. It starts from `value` once (empty for 0,
// so the hint shows) and is never re-seeded or reformatted afterwards; every edit reports the
// typed price, 0 while the text is not a number.
WebFormField {
    id: input
    objectName: "priceInput"

    property real value: 0
    // The selling price stands out; the cost price does not.
    property bool highlight: false

    signal changed(real value)

    placeholderText: "0.00"
    font.family: "DejaVu Sans Mono"
    font.pixelSize: 15
    font.bold: highlight
    color: highlight ? AppTheme.primary : "#0F172A"
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    validator: RegularExpressionValidator {
        regularExpression: new RegExp(PriceRules.decimalPattern)
    }
    prefix: Component {
        Label {
            text: PriceRules.symbol()
            textFormat: Text.PlainText
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: "#64748B"
        }
    }

    property bool _seeded: false
    Component.onCompleted: {
        text = PriceRules.initialText(value)
        _seeded = true
    }
    onTextChanged: {
        if (_seeded)
            changed(PriceRules.valueOf(text))
    }
}
