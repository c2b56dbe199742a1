import QtQuick
import QtQuick.Controls
import Tillora

// The pagination bar on page 5 of 10 and the range calendar open with a range.
Rectangle {
    color: "#F8FAFC"
    PaginationBar { anchors.horizontalCenter: parent.horizontalCenter; y: 24; width: parent.width; page: 5; totalPages: 10 }
    PaginationBar { anchors.horizontalCenter: parent.horizontalCenter; y: 84; width: parent.width; page: 1; totalPages: 2 }
    AppDateRangePicker { id: picker }
    Component.onCompleted: {
        const today = new Date()
        const start = new Date(today.getFullYear(), today.getMonth(), 3)
        const end = new Date(today.getFullYear(), today.getMonth(), Math.min(9, today.getDate()))
        picker.openRange(start, end)
    }
}
