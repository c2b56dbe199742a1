import QtQuick
import QtQuick.Controls
import Tillora

// The narrow expense screen's filter button: 44 × 44 with a filter icon and, while a category
// is chosen, the marker dot on its top-right corner. A tap opens the filter sheet.
AbstractButton {
    id: button
    objectName: "expensesFilterButton"

    required property ExpensesProvider provider
    readonly property alias sheet: sheet
    readonly property bool dotShown: filterState.categoryActive

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTr("sales.filters")
    onClicked: sheet.open()

    ExpensesFilterState {
        id: filterState
        provider: button.provider
    }

    background: Rectangle {
        radius: 12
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
        title: qsTr("sales.filters")
        content: Component {
            ExpensesFilterContent {
                provider: button.provider
                onResetDone: sheet.finish(undefined)
            }
        }
    }
}
