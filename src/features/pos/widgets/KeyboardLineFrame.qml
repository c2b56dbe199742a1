import QtQuick
import Tillora

// A cart line's frame: outlined (70 % opacity) while the sale keyboard is in cart mode with
// this line selected.
KeyboardFrameBase {
    property PosKeyboard keyboard: null
    property string lineId: ""

    objectName: "lineFrame_" + lineId
    outlineOpacity: 0.7
    selected: keyboard !== null && keyboard.inCart && keyboard.lineId === lineId
}
