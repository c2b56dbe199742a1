import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The sale screen's continuous scan page: the camera over the active cart, newest line first,
// with steppers, the running total, "done" and "view order". Detections go to the screen's
// camera path, which adds the product (or offers the link sheet and closes the scanner).
ScanSessionPage {
    id: scanPage
    objectName: "posScanPage"

    required property var controller

    title: qsTr("scan.sessionTitle")
    // Read again on every cart change (all of the cart's properties share one notification).
    items: {
        const cart = controller.cart
        const revision = cart ? cart.total + cart.itemCount : 0
        return revision >= 0 ? controller.scanItems() : []
    }
    paused: controller.scanPaused
    onDetected: code => controller.scanDetected(code)
    onCloseRequested: controller.closeScanner()
    onIncrease: key => controller.stepScanLine(key, 1)
    onDecrease: key => controller.stepScanLine(key, -1)
    onQuantityTyped: (key, quantity) => controller.cart.updateQuantity(key, quantity)

    footer: Component {
        RowLayout {
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label { text: qsTr("pos.total").toUpperCase(); color: "#64748B"; font.pixelSize: 11; font.weight: Font.DemiBold }
                Label {
                    objectName: "posScanTotal"
                    Layout.fillWidth: true
                    text: scanPage.controller.cart ? scanPage.controller.totalText(scanPage.controller.cart.total) : ""
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: "#0F172A"
                    elide: Text.ElideRight
                }
            }
            Button {
                id: doneButton
                objectName: "posScanDone"
                text: qsTr("scan.done")
                focusPolicy: Qt.NoFocus
                implicitHeight: 48
                leftPadding: 18
                rightPadding: 18
                // An outline beside the filled "view order", as the app's other secondary buttons.
                contentItem: Label { text: doneButton.text; color: "#334155"; font.weight: Font.Bold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                background: Rectangle { radius: 12; color: doneButton.down ? "#F1F5F9" : "#FFFFFF"; border.color: "#CBD5E1" }
                onClicked: scanPage.controller.closeScanner()
            }
            Button {
                objectName: "posScanViewOrder"
                focusPolicy: Qt.NoFocus
                implicitHeight: 48
                leftPadding: 16
                rightPadding: 16
                enabled: scanPage.controller.cart !== null && scanPage.controller.cart.itemCount > 0
                contentItem: RowLayout {
                    spacing: 6
                    AppIcon { codePoint: 0xE15C; size: 16; color: "#FFFFFF" } // shopping-cart
                    Label { text: qsTr("pos.viewOrder"); color: "#FFFFFF"; font.weight: Font.Bold }
                }
                background: Rectangle { radius: 12; color: parent.enabled ? "#2563EB" : "#93C5FD" }
                onClicked: scanPage.controller.showCartBottomSheet()
            }
        }
    }
}
