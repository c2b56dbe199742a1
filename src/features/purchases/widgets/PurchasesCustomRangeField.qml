import QtQuick
import Tillora

// The custom date range of the purchase list: its days (or "Date" without a whole range) in a
// range chip; a tap opens the range picker with the current range, and a confirmed range
// becomes the provider's (page 1, reloaded). A cancelled picker changes nothing.
RangeChip {
    id: field
    objectName: "purchasesCustomRange"

    required property PurchasesProvider provider
    readonly property alias picker: picker

    label: filterState.rangeText
    active: filterState.rangeActive
    onClicked: picker.openRange(filterState.rangeStart, filterState.rangeEnd)

    PurchasesFilterState {
        id: filterState
        provider: field.provider
    }

    AppDateRangePicker {
        id: picker
        objectName: "purchasesRangePicker"
        onDone: (start, end) => { if (start) filterState.pickRange(start, end) }
    }
}
