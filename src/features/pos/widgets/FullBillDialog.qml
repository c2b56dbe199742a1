import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The whole active cart near full screen (96 % x 92 % of the window), opened from the dock's
// view-order button. The popup lives on the window's overlay, outside the sale screen, so the
// screen hands it its cart explicitly. Paying closes it first, so the checkout never opens on
// top of the bill; the stock fix and a loose line's numpad open above it and it stays. It
// closes itself once the active cart is empty, and only once whatever asks.
AppPopup {
    id: dialog
    objectName: "fullBillDialog"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property bool canFixStock: false
    // Set by the first close request; every later one does nothing.
    property bool closedOnce: false
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property alias panel: billPanel

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    // The one way the dialog closes: once, then what was asked to run after it.
    function closeThen(then) {
        if (closedOnce)
            return
        closedOnce = true
        close()
        if (then)
            then()
    }

    parent: Overlay.overlay
    width: Math.round(windowWidth * 0.96)
    height: Math.round(windowHeight * 0.92)
    x: Math.round(windowWidth * 0.02)
    y: Math.round(windowHeight * 0.04)
    padding: 0
    // A tap on the margin closes it too, with nothing run after (closePolicy of the base).
    onAboutToHide: closedOnce = true

    Overlay.modal: Rectangle { color: "#660F172A" }
    background: Rectangle { color: "#FFFFFF"; radius: 24 }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    // The cart emptied (last line removed, cleared from the foot, closed elsewhere): close
    // after this frame, if still shown.
    Connections {
        target: dialog.cart
        function onChanged() {
            if (dialog.cart && dialog.cart.isEmpty)
                Qt.callLater(dialog.closeIfEmpty)
        }
    }
    function closeIfEmpty() {
        if (dialog.visible && dialog.cart && dialog.cart.isEmpty)
            dialog.closeThen(null)
    }
    onOpened: closeIfEmpty()

    contentItem: ColumnLayout {
        spacing: 0
        clip: true

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 12
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            Label {
                Layout.fillWidth: true
                text: qsTr("pos.yourOrder").toUpperCase()
                font.pixelSize: 17
                font.weight: Font.Black
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            ToolButton {
                objectName: "fullBillClose"
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("common.close")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.close")
                contentItem: AppIcon { codePoint: 0xE1B2; size: 20; color: "#475569" }
                onClicked: dialog.closeThen(null)
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }

        CartFirstPanel {
            id: billPanel
            Layout.fillWidth: true
            Layout.fillHeight: true
            cart: dialog.cart
            keyboard: dialog.keyboard
            canFixStock: dialog.canFixStock
            onPay: dialog.closeThen(() => dialog.pay())
            onQuickCash: dialog.closeThen(() => dialog.quickCash())
            onFixStock: productId => dialog.fixStock(productId)
            onEditLooseLine: lineId => dialog.editLooseLine(lineId)
        }
    }
}
