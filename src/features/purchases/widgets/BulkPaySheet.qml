import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Asks how the selected purchases are paid in one go, opened by showBulkPaySheet: how many and
// how much, the tender grid (cash at every opening), cancel and confirm. It only answers the
// chosen tender; the caller pays. A drag down, a tap outside or Escape answer nothing.
AppPopup {
    id: sheet
    objectName: "bulkPaySheet"

    required property BulkPaySheetState state

    readonly property real hostWidth: parent ? parent.width : 480
    readonly property real hostHeight: parent ? parent.height : 800
    // A desktop window has no bottom system inset; the sheet still keeps its own padding.
    readonly property real systemBottomInset: 0
    property real dragOffset: 0

    x: 0
    width: hostWidth
    height: Math.min(card.implicitHeight, hostHeight)
    y: hostHeight - height + dragOffset
    padding: 0
    background: null
    Overlay.modal: Rectangle { color: "#660F172A" }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    onAboutToShow: dragOffset = 0
    onAboutToHide: state.dismiss()
    Connections {
        target: sheet.state
        function onFinished() { sheet.close() }
    }

    contentItem: Rectangle {
        id: card
        objectName: "bulkPayCard"
        color: "#FFFFFF"
        radius: 28
        implicitHeight: column.implicitHeight + 12 + 20 + sheet.systemBottomInset

        // Only the top corners are round.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }

        DragHandler {
            target: null
            yAxis.enabled: true
            xAxis.enabled: false
            onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
            onActiveChanged: {
                if (active)
                    return
                if (sheet.dragOffset > 80)
                    sheet.state.dismiss()
                else
                    sheet.dragOffset = 0
            }
        }

        ColumnLayout {
            id: column
            x: 20
            y: 12
            width: parent.width - 40
            spacing: 0

            Rectangle {
                objectName: "bulkPayHandle"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 40
                implicitHeight: 4
                radius: 2
                color: "#CBD5E1"
            }

            RowLayout {
                Layout.topMargin: 16
                Layout.fillWidth: true
                spacing: 10
                Rectangle {
                    implicitWidth: 36
                    implicitHeight: 36
                    radius: 10
                    color: "#D1FAE5"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE204; size: 18; color: "#059669" } // wallet
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("purchases.bulkPayTitle")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.weight: Font.Black
                    color: "#0F172A"
                }
            }

            Rectangle {
                objectName: "bulkPaySummary"
                Layout.topMargin: 16
                Layout.fillWidth: true
                implicitHeight: summary.implicitHeight + 32
                radius: 16
                color: "#ECFDF5"
                border.width: 1
                border.color: "#A7F3D0"
                ColumnLayout {
                    id: summary
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 4
                    Text {
                        objectName: "bulkPayCount"
                        Layout.fillWidth: true
                        text: sheet.state.countText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: "#64748B"
                    }
                    Text {
                        objectName: "bulkPayTotal"
                        text: sheet.state.totalText
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 26
                        font.weight: Font.Black
                        color: "#059669"
                    }
                }
            }

            Text {
                Layout.topMargin: 20
                text: qsTr("purchases.paymentMethod")
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "#64748B"
            }
            PaymentMethodGrid {
                Layout.topMargin: 8
                Layout.fillWidth: true
                codes: sheet.state.methods
                selected: sheet.state.selected
                onChosen: code => sheet.state.choose(code)
            }

            RowLayout {
                Layout.topMargin: 20
                Layout.fillWidth: true
                spacing: 8
                AbstractButton {
                    id: cancel
                    objectName: "bulkPayCancel"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    focusPolicy: Qt.NoFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("common.cancel")
                    onClicked: sheet.state.dismiss()
                    background: Rectangle {
                        radius: 14
                        color: cancel.down ? "#F1F5F9" : "#FFFFFF"
                        border.width: 1
                        border.color: "#E2E8F0"
                    }
                    contentItem: Text {
                        text: qsTr("common.cancel")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#334155"
                    }
                }
                AbstractButton {
                    id: confirm
                    objectName: "bulkPayConfirm"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 48
                    focusPolicy: Qt.NoFocus
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("purchases.bulkPayConfirm")
                    onClicked: sheet.state.confirm()
                    background: Rectangle {
                        radius: 14
                        color: confirm.down ? "#047857" : "#059669"
                    }
                    contentItem: Text {
                        text: qsTr("purchases.bulkPayConfirm")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#FFFFFF"
                    }
                }
            }
        }
    }
}
