import QtQuick
import QtQuick.Controls
import Tillora

// A number field of the product form: monospaced digits; decimal mode admits digits with at
// most one point, integer mode digits only.
WebFormField {
    id: field

    property bool decimal: true

    font.family: "DejaVu Sans Mono"
    inputMethodHints: decimal ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
    validator: RegularExpressionValidator {
        regularExpression: field.decimal ? /^\d*\.?\d*$/ : /^\d*$/
    }
}
