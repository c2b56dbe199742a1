import QtQuick
import Tillora

// The one stack of toasts, placed once by the root view beside the window's popup overlay, just above it. It takes
// no input itself: taps beside the cards reach what lies below; a card keeps the presses on it. Newest card on top, 16 px in from the top-right corner.
Item {
    id: stack
    objectName: "toastStack"

    readonly property real cardWidth: AppToast.cardWidthFor(width)

    Component.onCompleted: AppToast.attachStack(stack)

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 16
        width: stack.cardWidth

        Repeater {
            objectName: "toastRepeater"
            model: AppToast
            delegate: ToastCard {
                cardWidth: stack.cardWidth
            }
        }
    }
}
