import QtQuick
import QtQuick.Controls
import Tillora

// The narrow sales history's filter button: a raised blue square with a white filter icon and,
// while a date or status filter is set, a rose dot on its top trailing corner. A tap opens the
// filter sheet; closing it applies nothing (every pick applied when made).
AbstractButton {
    id: button
    objectName: "salesFilterButton"

    required property SalesProvider provider
    readonly property alias sheet: sheet
    readonly property bool dotShown: provider.hasActiveFilters

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTr("sales.filterHistory")
    onClicked: sheet.open()

    background: Item {
        Rectangle {
            // The raise: a soft blue shadow under the face.
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: 12
            color: "#332563EB"
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: button.down ? "#1D4ED8" : "#2563EB"
        }
    }
    contentItem: Item {
        AppIcon { anchors.centerIn: parent; codePoint: 0xE0DC; size: 18; color: "#FFFFFF" } // filter
    }

    Rectangle {
        objectName: "salesFilterDot"
        visible: button.dotShown
        // Leading and trailing follow the layout direction.
        x: button.mirrored ? -4 : button.width - width + 4
        y: -4
        width: 12
        height: 12
        radius: 6
        color: "#E11D48"
        border.width: 2
        border.color: "#F8FAFC"
    }

    AppFilterSheet {
        id: sheet
        objectName: "salesFilterSheet"
        title: qsTr("sales.filterHistory")
        content: Component {
            SalesFilterContent {
                provider: button.provider
                stacked: true
            }
        }
    }
}
