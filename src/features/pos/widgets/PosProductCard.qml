import QtQuick
import Tillora

// A product of the sale screen's card view: name, price (a running promotion in red beside the
// struck-through list price), stock tag and stock bar, and the in-cart quantity in the corner.
// `item` is the grid model's row.
BounceTap {
    id: card
    objectName: "posProductCard"

    property var item
    // The desktop tracks the mouse.
    property bool hoverEnabled: false
    readonly property bool hovered: hoverEnabled && hover.hovered
    readonly property bool out: item.outOfStock
    readonly property color accent: "#2563EB"

    implicitWidth: 160
    implicitHeight: 142
    opacity: out ? 0.7 : 1

    HoverHandler {
        id: hover
        enabled: card.hoverEnabled
        cursorShape: Qt.PointingHandCursor
    }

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

        // The content is placed by hand rather than by layouts (a page of cards builds dozens
        // at once): the name at the top, and from the bottom up the stock bar, the stock tag
        // and the price line, 4 apart, the free height between the name and the price line.
        Item {
            id: content
            anchors.fill: parent
            anchors.margins: 12
            // Whole pixels, as a layout would snap them: the texts and bars keep sharp edges.
            readonly property real lineWidth: Math.round(width)

            Text {
                objectName: "cardName"
                width: parent.lineWidth - (card.item.inCart ? badge.width : 0)
                text: card.item.name
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: card.out ? "#94A3B8" : "#0F172A"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            // ---- price line: the price, then beside a promotion the struck list price in what
            // is left and the promotion tag at the end
            Item {
                id: priceLine
                width: parent.lineWidth
                height: Math.ceil(Math.max(price.implicitHeight, listPrice.visible ? listPrice.implicitHeight : 0,
                                           promoTag.visible ? promoTag.implicitHeight : 0))
                y: stockTag.y - 4 - height

                Text {
                    id: price
                    objectName: "cardPrice"
                    // Exactly its own width: the price is what the cashier reads, so the struck
                    // list price beside it gives way first.
                    width: Math.ceil(implicitWidth)
                    y: Math.round((parent.height - height) / 2)
                    text: card.item.priceText
                    // Smaller beside a struck-through price, so that both fit a narrow card.
                    font.pixelSize: card.item.promoActive ? 16 : 18
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    color: card.item.promoActive ? "#E11D48" : (card.out ? "#94A3B8" : card.accent)
                }
                Text {
                    id: listPrice
                    objectName: "cardListPrice"
                    visible: card.item.promoActive
                    x: price.width + 6
                    width: Math.max(0, parent.width - x - (promoTag.visible ? promoTag.width + 6 : 0))
                    y: Math.round((parent.height - height) / 2)
                    // Hidden texts stay empty: laying out a text nobody sees costs as much as one shown.
                    text: visible ? card.item.listPriceText : ""
                    font.pixelSize: 11
                    font.strikeout: true
                    color: "#94A3B8"
                    elide: Text.ElideRight
                }
                // Built only beside a promotion with a percentage off.
                Loader {
                    id: promoTag
                    objectName: "cardPromoTag"
                    active: card.item.shortPromoText !== ""
                    visible: active
                    x: listPrice.x + listPrice.width + 6
                    y: Math.round((parent.height - height) / 2)
                    sourceComponent: Text {
                        width: Math.ceil(implicitWidth)
                        text: card.item.shortPromoText
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: "#FFFFFF"
                        leftPadding: 5
                        rightPadding: 5
                        topPadding: 1
                        bottomPadding: 1
                        Rectangle { anchors.fill: parent; z: -1; radius: 6; color: "#E11D48" }
                    }
                }
            }

            // ---- stock tag
            Rectangle {
                id: stockTag
                objectName: "stockTag"
                readonly property color tone: card.out ? "#EF4444" : (card.item.lowStock ? "#F59E0B" : "#10B981")
                width: Math.min(tagRow.implicitWidth + 12, parent.width)
                height: 18
                y: stockBar.visible ? stockBar.y - 4 - height : parent.height - height
                radius: 6
                color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
                Row {
                    id: tagRow
                    anchors.centerIn: parent
                    spacing: 3
                    AppIcon {
                        visible: card.item.lowStock
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: visible ? 0xE193 : 0 // triangle-alert
                        size: 10
                        color: card.out ? "#EF4444" : "#D97706"
                    }
                    Text {
                        text: card.item.stockTagText
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: card.out ? "#EF4444" : (card.item.lowStock ? "#D97706" : "#16A34A")
                    }
                }
            }

            // ---- stock bar
            Rectangle {
                id: stockBar
                objectName: "stockBar"
                visible: !card.out
                width: parent.lineWidth
                height: 3
                y: parent.height - height
                radius: 1.5
                color: "#F1F5F9"
                Rectangle {
                    objectName: "stockBarFill"
                    width: parent.width * card.item.stockFill
                    height: parent.height
                    radius: 1.5
                    color: card.item.lowStock ? "#F59E0B" : "#10B981"
                }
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
                    anchors.top: parent.top
                    anchors.right: parent.right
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
