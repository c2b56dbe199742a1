import QtQuick
import Tillora

// A stock movement in the activity list, in the tone of its type.
ActivityListRow {
    objectName: "activityAdjustmentRow"
    required property var adjustment
    kind: "detail"
    face: { Translations ? Translations.locale : ""; return ActivityFilters.adjustmentRow(adjustment) }
}
