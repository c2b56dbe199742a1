import QtQuick
import Tillora

// A product of the sale screen's card view: name, price (a running promotion in red beside the
// struck-through list price), stock tag and stock bar, and the in-cart quantity in the corner.
// The face reads its row of the grid model itself and is drawn by one item (a page of cards is
// built at once while scrolling); the card around it makes it pressable.
BounceTap {
    id: card
    objectName: "posProductCard"

    // The grid model and the card's row in it.
    property alias model: face.model
    property alias row: face.row
    // The mouse is over the card (desktop only). The grid tracks the mouse once for all its
    // cards: a hover handler in every card made each page of cards dearer to build.
    property alias hovered: face.hovered
    readonly property alias face: face

    implicitWidth: 160
    implicitHeight: 142
    opacity: face.outOfStock ? 0.7 : 1

    PosCardFace {
        id: face
        objectName: "cardFace"
        width: card.width
        // Its own height and, below it, the room of the hover shadow.
        height: card.height + shadowRoom
        mirrored: LayoutMirroring.enabled
    }
}
