import QtQuick
import QtQuick.Controls
import Tillora

// One key figure in a tile of its tone: badge, label, figure, optional meter and caption. The
// caller passes the figure already formatted.
AbstractButton {
    id: card
    objectName: "statCard"

    property int iconCode: 0
    property string tone: "blue"
    property string label
    property string value
    property string valueSuffix
    property string hint
    property string caption
    // Both at 0 or above: a meter under the figure.
    property real meterValue: -1
    property real meterMax: -1
    property bool reserveMeterSpace: false
    property bool tintValue: false
    // Makes the card pressable.
    property var tapAction: null
    property real windowWidth: Window.window ? Window.window.width : width

    readonly property bool compact: StatRules.isCompact(windowWidth)
    readonly property bool hasMeter: meterValue >= 0 && meterMax >= 0
    readonly property var _tone: StatRules.tone(tone)

    hoverEnabled: false
    enabled: true
    padding: compact ? 14 : 20
    scale: pressed && typeof tapAction === "function" ? 0.95 : 1
    Accessible.role: typeof tapAction === "function" ? Accessible.Button : Accessible.StaticText
    Accessible.name: label + " " + value
    onClicked: {
        if (typeof tapAction === "function")
            tapAction()
    }
    Behavior on scale {
        NumberAnimation { duration: AppMotion.duration(100) }
    }

    background: Rectangle {
        radius: card.compact ? 20 : 24
        color: card._tone.surface
        border.width: 1
        border.color: card._tone.border
    }

    contentItem: Column {
        spacing: 0

        // Compact: badge and label side by side.
        Row {
            visible: card.compact
            width: parent.width
            spacing: 10
            StatBadge {
                id: smallBadge
                icon: card.iconCode
                tone: card.tone
                size: 32
            }
            Label {
                width: parent.width - smallBadge.width - 10
                anchors.verticalCenter: parent.verticalCenter
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Bold
                lineHeight: 1.25
                color: "#64748B"
            }
        }

        // Wide: badge with the hint at the end, then the label.
        Item {
            visible: !card.compact
            width: parent.width
            height: 40
            StatBadge {
                id: bigBadge
                icon: card.iconCode
                tone: card.tone
                size: 40
            }
            Label {
                objectName: "statCardHint"
                visible: card.hint.length > 0
                anchors.left: bigBadge.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignRight
                text: card.hint.toUpperCase()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.8
                color: Qt.rgba(card._tone.ink.r, card._tone.ink.g, card._tone.ink.b, 0.7)
            }
        }
        Item { visible: !card.compact; width: 1; height: 16 }
        Label {
            visible: !card.compact
            width: parent.width
            text: card.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: Font.Bold
            lineHeight: 1.25
            color: "#64748B"
        }

        Item { width: 1; height: card.compact ? 10 : 6 }
        StatFigure {
            objectName: "statCardFigure"
            width: parent.width
            value: card.value
            suffix: card.valueSuffix
            size: card.compact ? 20 : 28
            color: card.tintValue ? card._tone.ink : "#0F172A"
        }

        Item { visible: card.hasMeter || card.reserveMeterSpace; width: 1; height: card.compact ? 10 : 12 }
        StatMeter {
            visible: card.hasMeter
            width: parent.width
            value: card.meterValue
            max: card.meterMax
            tone: card.tone
        }
        Item { visible: !card.hasMeter && card.reserveMeterSpace; width: 1; height: 6 }

        Item { visible: card.caption.length > 0; width: 1; height: card.compact ? 6 : 8 }
        Label {
            visible: card.caption.length > 0
            width: parent.width
            text: card.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.DemiBold
            lineHeight: 1.3
            color: "#64748B"
        }
    }
}
