import QtQuick
import Tillora

// The custom date range of the expense list: its days (or "Date" without a whole range) in a
// range chip; a tap opens the range picker with the current range, and a confirmed range
// becomes the provider's. A cancelled picker changes nothing.
RangeChip {
    id: field
    objectName: "expensesCustomRange"

    required property ExpensesProvider provider
    readonly property alias picker: picker

    label: filterState.rangeText
    active: filterState.rangeActive
    onClicked: picker.openRange(filterState.rangeStart, filterState.rangeEnd)

    ExpensesFilterState {
        id: filterState
        provider: field.provider
    }

    AppDateRangePicker {
        id: picker
        onDone: (start, end) => { if (start) filterState.pickRange(start, end) }
    }
}
