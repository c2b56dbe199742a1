import QtQuick
import QtQuick.Controls
import Tillora

// The checkout dialog over the sale screen: the payment flow's view in the counter's sheet
// frame. It is not closed by a tap outside; the flow decides when it closes.
PosSheetPopup {
    id: dialog
    objectName: "paymentDialog"

    required property PaymentModalState state

    maxDialogWidth: 448
    // A dialog at every window width, never a bottom sheet.
    alwaysDialog: true
    dismissible: false
    padding: 0

    Connections {
        target: dialog.state
        function onClosed() { dialog.close() }
    }
    onAboutToHide: {
        if (dialog.state.isOpen)
            dialog.state.dismiss()
    }

    contentItem: PaymentModal {
        flow: dialog.state
        implicitHeight: Math.min(implicitContentHeight + topPadding + bottomPadding, dialog.windowHeight - 32)
    }
}
