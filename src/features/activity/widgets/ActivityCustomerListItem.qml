import QtQuick
import Tillora

// A credit sale or payment of a customer in the activity list.
ActivityListRow {
    objectName: "activityCustomerRow"
    required property var transaction
    kind: "detail"
    face: { Translations ? Translations.locale : ""; return ActivityFilters.customerRow(transaction) }
}
