import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The date and status choices of the sales history. Inline (on the page): the two faces side by
// side, 180 wide each. Stacked (in the filter sheet): captions above full-width faces, then the
// clear button. Every pick applies at once; the faces always show the provider's filters.
GridLayout {
    id: content
    objectName: stacked ? "salesFilterSheetContent" : "salesFilterInline"

    required property SalesProvider provider
    property bool stacked: false

    columns: stacked ? 1 : 2
    columnSpacing: 12
    rowSpacing: 0

    FilterSheetLabel {
        visible: content.stacked
        Layout.fillWidth: true
        text: qsTr("sales.date")
    }
    SalesFilterSelect {
        objectName: content.stacked ? "salesSheetDate" : "salesInlineDate"
        namePrefix: objectName + "_"
        Layout.fillWidth: content.stacked
        Layout.preferredWidth: content.stacked ? -1 : 180
        faceWidth: content.stacked ? -1 : 180
        value: content.provider.dateFilter
        options: SalesViews.dateOptions
        onSelected: option => content.provider.setDateFilter(option)
    }
    Item { visible: content.stacked; implicitHeight: 16 }
    FilterSheetLabel {
        visible: content.stacked
        Layout.fillWidth: true
        text: qsTr("sales.status")
    }
    SalesFilterSelect {
        objectName: content.stacked ? "salesSheetStatus" : "salesInlineStatus"
        namePrefix: objectName + "_"
        Layout.fillWidth: content.stacked
        Layout.preferredWidth: content.stacked ? -1 : 180
        faceWidth: content.stacked ? -1 : 180
        value: content.provider.statusFilter
        options: SalesViews.statusOptions
        onSelected: option => content.provider.setStatusFilter(option)
    }
    Item { visible: content.stacked; implicitHeight: 24 }
    AbstractButton {
        id: clear
        objectName: "salesFilterClear"
        visible: content.stacked
        Layout.fillWidth: true
        implicitHeight: 52
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("sales.clearArchives")
        onClicked: content.provider.clearFilters()
        background: Rectangle {
            radius: 16
            color: clear.down ? "#E2E8F0" : "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: Text {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("sales.clearArchives").toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.Black
            font.letterSpacing: 0.5
            color: "#475569"
        }
    }
}
