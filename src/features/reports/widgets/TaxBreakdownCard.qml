import QtQuick
import QtQuick.Controls
import Tillora

// The tax of the period by rate: taxable amount and tax of each rate in the report's order,
// then the server's totals (never added up here). Without a report or rows it takes no space.
ReportCard {
    id: card
    objectName: "taxBreakdownCard"

    // The shop's tax label ("VAT").
    property string label
    // A TaxReport, or null.
    property var report: null
    readonly property var rows: {
        Translations.locale
        return ReportRules.taxRows(report)
    }
    readonly property var texts: {
        Translations.locale
        return ReportRules.taxTexts(label)
    }
    readonly property var totals: {
        Translations.locale
        return ReportRules.taxTotals(report)
    }
    readonly property bool shown: rows.length > 0

    visible: shown
    implicitHeight: shown ? naturalHeight : 0
    title: texts.title || ""
    icon: 0xE132 // percent

    // One cell of a row: a third of its width.
    component TaxCell: Label {
        property bool header: false
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: header ? AppTheme.bodyFont : AppTheme.displayFont
        font.pixelSize: header ? 10 : 14
        font.letterSpacing: header ? 0.8 : 0
        color: header ? "#94A3B8" : "#0F172A"
    }
    // Three equal columns: the first start-aligned and bold, the others end-aligned, the tax
    // boldest; `total` sets the row bolder. The header row is upper-cased and faded.
    component TaxRow: Row {
        id: taxRow
        property string first
        property string second
        property string third
        property bool total: false
        property bool header: false
        height: header ? 28 : 40
        TaxCell {
            width: taxRow.width / 3
            header: taxRow.header
            text: taxRow.header ? taxRow.first.toUpperCase() : taxRow.first
            horizontalAlignment: Text.AlignLeft
            font.weight: taxRow.header || taxRow.total ? Font.Black : Font.Bold
        }
        TaxCell {
            width: taxRow.width / 3
            header: taxRow.header
            text: taxRow.header ? taxRow.second.toUpperCase() : taxRow.second
            horizontalAlignment: Text.AlignRight
            font.weight: taxRow.header ? Font.Black : taxRow.total ? Font.Bold : Font.Medium
        }
        TaxCell {
            width: taxRow.width / 3
            header: taxRow.header
            text: taxRow.header ? taxRow.third.toUpperCase() : taxRow.third
            horizontalAlignment: Text.AlignRight
            font.weight: taxRow.header || taxRow.total ? Font.Black : Font.ExtraBold
        }
    }

    Column {
        objectName: "taxBreakdownTable"
        width: parent.width
        spacing: 0

        TaxRow {
            objectName: "taxHeaderRow"
            width: parent.width
            header: true
            first: card.texts.rate || ""
            second: card.texts.taxable || ""
            third: card.texts.tax || ""
        }
        Repeater {
            model: card.rows
            delegate: TaxRow {
                required property var modelData
                required property int index
                objectName: "taxRow" + index
                width: parent.width
                first: modelData.rate
                second: modelData.taxable
                third: modelData.tax
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: "#E2E8F0"
        }
        TaxRow {
            objectName: "taxTotalRow"
            width: parent.width
            total: true
            first: card.texts.total || ""
            second: card.totals.taxable || ""
            third: card.totals.tax || ""
        }
    }
}
