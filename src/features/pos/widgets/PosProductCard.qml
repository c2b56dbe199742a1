import QtQuick
import Tillora

// A product of the sale screen's card view: name, price (a running promotion in red beside the
// struck-through list price), stock tag and stock bar, and the in-cart quantity in the corner.
// `item` is the grid model's row.
BounceTap {
    id: card
    objectName: "posProductCard"

    property var item
    // The mouse is over the card (desktop only). The grid tracks the mouse once for all its
    // cards: a hover handler in every card made each page of cards dearer to build.
    property bool hovered: false
    readonly property bool out: item.outOfStock
    readonly property color accent: "#2563EB"

    implicitWidth: 160
    implicitHeight: 142
    opacity: out ? 0.7 : 1

    // The soft shadow of a hovered card, built the first time the card is hovered (most cards
    // never are); it then fades in and out with the hover.
    property bool _shadowBuilt: false
    onHoveredChanged: if (hovered) _shadowBuilt = true
    Loader {
        anchors.fill: face
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        active: card._shadowBuilt
        sourceComponent: Rectangle {
            readonly property real shown: card.hovered && !card.out && !card.item.highlighted && !card.item.inCart ? 0.08 : 0
            radius: face.radius
            color: "#0F172A"
            // From nothing, so that the first hover fades in too.
            opacity: 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: AppMotion.duration(200) } }
            Component.onCompleted: opacity = Qt.binding(() => shown)
        }
    }

    Rectangle {
        id: face
        objectName: "cardFace"
        width: card.width
        height: card.height
        radius: 16
        readonly property string look: card.item.highlighted ? "highlighted"
                                      : card.item.inCart ? "inCart"
                                      : card.hovered && !card.out ? "hovered" : "plain"
        color: look === "highlighted" ? Qt.rgba(0.145, 0.388, 0.922, 0.12)
             : look === "inCart" ? Qt.rgba(0.145, 0.388, 0.922, 0.04)
             : look === "hovered" ? "#F8FAFC" : "#FFFFFF"
        border.width: look === "plain" ? 1 : 1.5
        border.color: look === "highlighted" ? card.accent
                    : look === "inCart" ? Qt.rgba(0.145, 0.388, 0.922, 0.5)
                    : look === "hovered" ? Qt.rgba(0.145, 0.388, 0.922, 0.3) : "#E2E8F0"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
        Behavior on border.color { ColorAnimation { duration: AppMotion.duration(200) } }

        // The content is placed by hand, straight on the face, rather than by layouts or
        // positioners (a page of cards builds dozens at once): the name at the top, and from
        // the bottom up the stock bar, the stock tag and the price line, 4 apart, the free
        // height between the name and the price line. Widths are whole pixels, as a layout
        // would snap them, so that the texts and bars keep sharp edges.
        readonly property real lineWidth: Math.round(width - 24)
        readonly property real contentBottom: height - 12
        // Right to left the lines start at the right edge and the in-cart badge (anchored)
        // sits in the top-left corner; x is physical, so each line places itself by `startX`.
        readonly property bool mirrored: LayoutMirroring.enabled
        readonly property real badgeRoom: card.item.inCart ? badge.width : 0
        // The x of a line `w` wide that starts `inset` from the start edge.
        function startX(inset, w) { return mirrored ? width - inset - w : inset }

        Text {
            objectName: "cardName"
            x: face.mirrored ? 12 + face.badgeRoom : 12
            y: 12
            width: face.lineWidth - face.badgeRoom
            // Set, so that it follows the layout's direction: a Latin name in a mirrored
            // card starts at the right as the rest of the card does.
            horizontalAlignment: Text.AlignLeft
            text: card.item.name
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: card.out ? "#94A3B8" : "#0F172A"
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        // ---- price line: the price, then beside a promotion the struck list price in what is
        // left and the promotion tag at the end, each centred on the line
        readonly property real priceLineHeight: Math.ceil(Math.max(price.implicitHeight,
                                                                   promoLine.item ? promoLine.item.lineHeight : 0))
        readonly property real priceLineY: stockTag.y - 4 - priceLineHeight

        Text {
            id: price
            objectName: "cardPrice"
            // Its own width, never elided: the price is what the cashier reads, so the struck
            // list price beside it gives way first. (No width is set: a text sized from its own
            // implicit width is laid out twice.)
            x: face.startX(12, width)
            y: face.priceLineY + Math.round((face.priceLineHeight - height) / 2)
            text: card.item.priceText
            // Smaller beside a struck-through price, so that both fit a narrow card.
            font.pixelSize: card.item.promoActive ? 16 : 18
            font.weight: Font.Black
            color: card.item.promoActive ? "#E11D48" : (card.out ? "#94A3B8" : card.accent)
        }
        // The struck list price and the tag, built only beside a running promotion.
        Loader {
            id: promoLine
            active: card.item.promoActive
            sourceComponent: Item {
                readonly property real lineHeight: Math.max(listPrice.implicitHeight, promoTag.visible ? promoTag.implicitHeight : 0)
                Text {
                    id: listPrice
                    objectName: "cardListPrice"
                    x: face.mirrored ? price.x - 6 - width : price.x + Math.ceil(price.implicitWidth) + 6
                    width: Math.max(0, face.lineWidth - Math.ceil(price.implicitWidth) - 6
                                       - (promoTag.visible ? Math.ceil(promoTag.implicitWidth) + 6 : 0))
                    y: face.priceLineY + Math.round((face.priceLineHeight - height) / 2)
                    text: card.item.listPriceText
                    font.pixelSize: 11
                    font.strikeout: true
                    color: "#94A3B8"
                    elide: Text.ElideRight
                }
                Text {
                    id: promoTag
                    objectName: "cardPromoTag"
                    visible: card.item.shortPromoText !== ""
                    x: face.mirrored ? listPrice.x - 6 - width : listPrice.x + listPrice.width + 6
                    y: face.priceLineY + Math.round((face.priceLineHeight - height) / 2)
                    text: card.item.shortPromoText
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: "#FFFFFF"
                    leftPadding: 5
                    rightPadding: 5
                    topPadding: 1
                    bottomPadding: 1
                    Rectangle { width: Math.ceil(parent.width); height: parent.height; z: -1; radius: 6; color: "#E11D48" }
                }
            }
        }

        // ---- stock tag: the warning icon while low, then the stock, centred in the tag
        Rectangle {
            id: stockTag
            objectName: "stockTag"
            readonly property color tone: card.out ? "#EF4444" : (card.item.lowStock ? "#F59E0B" : "#10B981")
            // Where the stock text starts inside the tag, after the icon while low.
            readonly property real textStart: stockIcon.active ? 6 + 10 + 3 : 6
            x: face.startX(12, width)
            width: Math.min(textStart + stockText.implicitWidth + 6, face.lineWidth)
            height: 18
            y: stockBar.visible ? stockBar.y - 4 - height : face.contentBottom - height
            radius: 6
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
            Loader {
                id: stockIcon
                active: card.item.lowStock
                sourceComponent: AppIcon {
                    // Centred on the text's line, as in a row of the two.
                    readonly property real line: Math.max(stockText.implicitHeight, 10)
                    x: face.mirrored ? stockTag.width - 6 - 10 : 6
                    y: Math.round((stockTag.height - line) / 2) + Math.round((line - 10) / 2)
                    codePoint: 0xE193 // triangle-alert
                    size: 10
                    color: card.out ? "#EF4444" : "#D97706"
                }
            }
            Text {
                id: stockText
                x: face.mirrored ? stockTag.width - stockTag.textStart - implicitWidth : stockTag.textStart
                y: Math.round((parent.height - Math.max(implicitHeight, stockIcon.active ? 10 : 0)) / 2)
                text: card.item.stockTagText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: card.out ? "#EF4444" : (card.item.lowStock ? "#D97706" : "#16A34A")
            }
        }

        // ---- stock bar
        Rectangle {
            id: stockBar
            objectName: "stockBar"
            visible: !card.out
            x: 12
            width: face.lineWidth
            height: 3
            y: face.contentBottom - height
            radius: 1.5
            color: "#F1F5F9"
            Rectangle {
                objectName: "stockBarFill"
                x: face.mirrored ? parent.width - width : 0
                width: parent.width * card.item.stockFill
                height: parent.height
                radius: 1.5
                color: card.item.lowStock ? "#F59E0B" : "#10B981"
            }
        }

        // ---- in-cart badge, its top-end corner rounded like the card's (the clip keeps the
        // other corners square); built only while the product is in the cart
        Loader {
            id: badge
            objectName: "cartQtyBadge"
            active: card.item.inCart
            visible: active
            anchors.top: parent.top
            anchors.right: parent.right
            sourceComponent: Item {
                width: Math.max(30, badgeText.implicitWidth + 14)
                height: 24
                clip: true
                Rectangle {
                    // Overhangs the clip at the bottom and the inner side, so only the corner
                    // on the card's edge is rounded.
                    x: face.mirrored ? 0 : -radius
                    width: parent.width + radius
                    height: parent.height + radius
                    radius: face.radius
                    color: card.accent
                }
                Text {
                    id: badgeText
                    objectName: "cartQtyText"
                    anchors.centerIn: parent
                    text: card.item.inCartText
                    color: "#FFFFFF"
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
            }
        }
    }
}
