import QtQuick
import Tillora

// A search result's frame: outlined while the sale keyboard highlights this product, in
// either mode.
KeyboardFrameBase {
    property PosKeyboard keyboard: null
    property string productId: ""

    objectName: "resultFrame_" + productId
    selected: keyboard !== null && keyboard.highlightProductId === productId
}
