import QtQuick
import Tillora

// A sale in the activity list; a voided one is tinted rose, its amount struck through.
ActivityListRow {
    objectName: "activitySaleRow"
    required property var sale
    kind: "sale"
    face: { Translations ? Translations.locale : ""; return ActivityFilters.saleRow(sale) }
}
