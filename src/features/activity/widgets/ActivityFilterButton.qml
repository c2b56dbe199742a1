import QtQuick
import QtQuick.Controls
import Tillora

// The narrow activity page's filter button: 48 × 48 with a filter icon and, while the date or
// the type narrows the rows, the marker dot on its top-right corner. A tap opens the filters in
// a sheet, which stays open while they change.
AbstractButton {
    id: button
    objectName: "activityFilterButton"

    required property ActivityProvider provider
    readonly property alias sheet: sheet
    readonly property bool dotShown: provider.hasActiveFilters

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTr("activity.filterTitle")
    onClicked: sheet.open()

    background: Rectangle {
        radius: 14
        color: button.down ? "#F1F5F9" : "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
    }
    contentItem: Item {
        AppIcon { anchors.centerIn: parent; codePoint: 0xE0DC; size: 18; color: "#475569" } // filter
    }

    ActiveFilterDot {
        visible: button.dotShown
        x: button.width - width + 4
        y: -4
    }

    AppFilterSheet {
        id: sheet
        title: qsTr("activity.filterTitle")
        content: Component {
            ActivityFilterContent {
                provider: button.provider
                mobile: true
                onResetDone: sheet.finish(undefined)
            }
        }
    }
}
