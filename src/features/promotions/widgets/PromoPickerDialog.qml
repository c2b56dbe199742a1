import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Products ticked in one go for the promotions list (showPromoProductPickerDialog): a card at
// most 480 wide, 16 from the edges. Close, a tap outside or Back answer nothing; the footer
// answers the ticked products in tick order.
AppPopup {
    id: dialog
    objectName: "promoPickerDialog"

    required property PromoPickerState state
    readonly property real hostWidth: parent ? parent.width : 480
    readonly property real hostHeight: parent ? parent.height : 800

    padding: 0
    width: Math.min(480, hostWidth - 32)
    height: Math.min(implicitHeight, hostHeight - 32)
    x: (hostWidth - width) / 2
    y: Math.max(16, (hostHeight - height) / 2)
    background: Rectangle { radius: 24; color: "#FFFFFF" }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    onAboutToHide: state.dismiss()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }
    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }

    contentItem: ColumnLayout {
        spacing: 0
        PromoPickerHeader {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 12
            onCloseRequested: dialog.state.dismiss()
        }
        SearchField {
            objectName: "promoPickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.bottomMargin: 12
            boxHeight: 52
            debounce: 300
            hint: qsTr("common.search")
            onChanged: text => dialog.state.onSearchChanged(text)
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: Math.min(450, dialog.state.loading ? loader.implicitHeight
                                          : dialog.state.tiles.length === 0 ? empty.implicitHeight
                                          : list.contentHeight + 24)
            Column {
                id: loader
                visible: dialog.state.loading
                width: parent.width
                topPadding: 48
                bottomPadding: 48
                PageLoader { width: parent.width }
            }
            PromoPickerEmpty {
                id: empty
                visible: !dialog.state.loading && dialog.state.tiles.length === 0
                width: parent.width
            }
            ListView {
                id: list
                objectName: "promoPickerList"
                visible: !dialog.state.loading && dialog.state.tiles.length > 0
                anchors.fill: parent
                anchors.margins: 12
                clip: true
                spacing: 8
                model: dialog.state.tiles
                delegate: PromoProductTile {
                    required property var modelData
                    entry: modelData
                    width: list.width
                    onClicked: dialog.state.toggle(modelData.id)
                }
            }
        }
        PickerAddFooter {
            Layout.fillWidth: true
            count: dialog.state.selectedCount
            addAction: dialog.state.selectedCount > 0 ? () => dialog.state.confirm() : null
        }
    }
}
