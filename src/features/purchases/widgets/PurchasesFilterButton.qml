import QtQuick
import QtQuick.Controls
import Tillora

// The narrow purchases screen's filter button: 44 × 44 with a filter icon and, while a payment
// status is chosen, the marker dot on its top-right corner. A tap opens the filter sheet (a
// dialog from 1024, a bottom sheet below).
AbstractButton {
    id: button
    objectName: "purchasesFilterButton"

    required property PurchasesProvider provider
    readonly property alias sheet: sheet
    readonly property bool dotShown: filterState.statusActive

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("sales.filters")
    onClicked: sheet.open()

    PurchasesFilterState {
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
            PurchasesFilterContent {
                provider: button.provider
                onResetDone: sheet.finish(undefined)
            }
        }
    }
}
