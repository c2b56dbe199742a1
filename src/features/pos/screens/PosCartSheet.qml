import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The cart of the narrow layouts, as a bottom sheet 90 % of the window high: the grab bar, the
// "YOUR ORDER" header with its close button, the cart tabs and the compact cart panel. Paying
// closes it first; the numpad and the stock fix open over it and it stays; it closes itself
// once no cart holds lines.
AppPopup {
    id: sheet
    objectName: "posCartSheet"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property bool canFixStock: false
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    parent: Overlay.overlay
    width: windowWidth
    height: Math.max(0, Math.min(Math.round(windowHeight * 0.9), windowHeight))
    x: 0
    y: windowHeight - height
    padding: 0

    Overlay.modal: Rectangle { color: "#660F172A" }
    background: Rectangle {
        color: "#F7FFFFFF"
        radius: 32
        // Only the top corners are rounded.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "y"; from: sheet.windowHeight; to: sheet.windowHeight - sheet.height; duration: 220; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    // The last line of the counter went: close after this frame, if still shown.
    Connections {
        target: sheet.cart
        function onChanged() {
            if (sheet.opened && sheet.cart.isCounterEmpty)
                Qt.callLater(sheet.closeIfCounterEmpty)
        }
    }
    function closeIfCounterEmpty() {
        if (sheet.visible && sheet.cart && sheet.cart.isCounterEmpty)
            sheet.close()
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            objectName: "sheetHandle"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            implicitWidth: 48
            implicitHeight: 6
            radius: 3
            color: "#CBD5E1"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 12
            Layout.topMargin: 8
            Layout.bottomMargin: 4
            spacing: 10
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 10
                color: "#DBEAFE"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE15C; size: 18; color: "#2563EB" }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("pos.yourOrder").toUpperCase()
                font.pixelSize: 15
                font.weight: Font.Black
                elide: Text.ElideRight
            }
            AbstractButton {
                id: closeButton
                objectName: "sheetClose"
                implicitWidth: 36
                implicitHeight: 36
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("common.close")
                background: Rectangle { radius: 18; color: closeButton.down ? "#E2E8F0" : "#F1F5F9" }
                contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#475569" }
                onClicked: sheet.close()
            }
        }

        CartTabs {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            cart: sheet.cart
            variant: "sheet"
            onNewCartOpened: sheet.close()
        }

        CartPanel {
            objectName: "sheetCartPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 12
            cart: sheet.cart
            keyboard: sheet.keyboard
            density: "compact"
            canFixStock: sheet.canFixStock
            onPay: {
                sheet.close()
                sheet.pay()
            }
            onQuickCash: {
                sheet.close()
                sheet.quickCash()
            }
            onFixStock: productId => sheet.fixStock(productId)
            onEditLooseLine: lineId => sheet.editLooseLine(lineId)
        }
    }
}
