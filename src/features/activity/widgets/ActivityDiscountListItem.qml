import QtQuick
import Tillora

// A discount or void event of a sale in the activity list.
ActivityListRow {
    objectName: "activityDiscountRow"
    required property var event
    kind: "discount"
    face: { Translations ? Translations.locale : ""; return ActivityFilters.discountRow(event) }
}
