import QtQuick
import Tillora

// The dark blue-to-violet card of the takings (the gradient runs from the top-left corner):
// two faint glows behind the content, clipped to the card; compact: smaller radius and
// tighter spacing.
Item {
    id: hero
    objectName: "heroCard"
    default property alias content: column.data
    property bool compact: false
    readonly property real padding: compact ? 16 : 24
    property alias spacing: column.spacing

    implicitHeight: column.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 18
        anchors.bottomMargin: -6
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        radius: card.radius
        color: "#264F46E5"
    }
    Rectangle {
        id: card
        anchors.fill: parent
        radius: hero.compact ? 22 : 28
        clip: true
        color: "transparent"
        HeroCardPainter {
            anchors.fill: parent
            radius: card.radius
        }
        HeroCardGlow {
            tint: "#24FFFFFF"
            diameter: 220
            x: card.width - diameter - 10
            y: -70
        }
        HeroCardGlow {
            tint: "#40D946EF"
            diameter: 200
            x: 10
            y: card.height - diameter + 70
        }
    }
    Column {
        id: column
        x: hero.padding
        y: hero.padding
        width: hero.width - 2 * hero.padding
        spacing: hero.compact ? 12 : 16
    }
}
