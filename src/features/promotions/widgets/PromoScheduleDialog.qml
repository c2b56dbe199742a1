import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The first and last day of one promotion (showPromoScheduleModal): a card at most 420 wide.
// Clear answers an empty window, save (not while invalid) the days; close, a tap outside or
// Back answer nothing.
AppPopup {
    id: dialog
    objectName: "promoScheduleDialog"

    required property PromoScheduleState state
    readonly property real hostWidth: parent ? parent.width : 420
    readonly property real hostHeight: parent ? parent.height : 800
    property bool pickingStart: true

    padding: 20
    width: Math.min(420, hostWidth - 32)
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
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.95; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
    }

    AppDateRangePicker {
        id: calendar
        singleDate: true
        firstDay: dialog.state.firstDay
        lastDay: dialog.state.lastDay
        onDone: (start, end) => { if (start) dialog.state.picked(dialog.pickingStart, start) }
    }
    function pick(isStart) {
        pickingStart = isStart
        calendar.openDay(state.pickFrom(isStart))
    }

    contentItem: ColumnLayout {
        spacing: 16
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                implicitWidth: 40; implicitHeight: 40; radius: 12
                color: "#DBEAFE"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE063; size: 18; color: "#2563EB" } // calendar
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("promo.schedule")
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "#0F172A"
            }
            AbstractButton {
                id: close
                objectName: "promoScheduleClose"
                implicitWidth: 36; implicitHeight: 36
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("common.close")
                onClicked: dialog.state.dismiss()
                background: Rectangle { radius: 18; color: close.down ? "#E2E8F0" : "#F1F5F9" }
                contentItem: Item { AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 16; color: "#64748B" } }
            }
        }
        Label {
            Layout.fillWidth: true
            text: dialog.state.productName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#64748B"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            PromoDateField {
                objectName: "promoStartField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: qsTr("promo.startDate")
                value: dialog.state.startText
                onTapped: dialog.pick(true)
            }
            PromoDateField {
                objectName: "promoEndField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: qsTr("promo.endDate")
                value: dialog.state.endText
                error: dialog.state.invalid
                onTapped: dialog.pick(false)
            }
        }
        Label {
            objectName: "promoScheduleStatus"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: dialog.state.statusText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: dialog.state.invalid ? "#DC2626" : "#64748B"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Button {
                id: clearButton
                objectName: "promoScheduleClear"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                onClicked: dialog.state.clear()
                background: Rectangle { radius: 12; color: clearButton.down ? "#F1F5F9" : "#FFFFFF"; border.color: "#CBD5E1" }
                contentItem: Label { text: qsTr("promo.clearSchedule"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#334155"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; elide: Text.ElideRight }
            }
            Button {
                id: saveButton
                objectName: "promoScheduleSave"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                enabled: !dialog.state.invalid
                onClicked: dialog.state.apply()
                background: Rectangle { radius: 12; color: saveButton.enabled ? (saveButton.down ? "#1D4ED8" : "#2563EB") : "#CBD5E1" }
                contentItem: Label { text: qsTr("common.save"); textFormat: Text.PlainText; font.weight: Font.Bold; color: "#FFFFFF"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
            }
        }
    }
}
