import QtQuick
import QtQuick.Controls
import Tillora

// The headline figure on a blue-to-violet card, with a pill and optional chips.
// chips: [{ icon, label, value }], figures already formatted.
AbstractButton {
    id: hero
    objectName: "statHero"

    // "icon" is AbstractButton's own (final) property.
    property int iconCode: 0
    property string label
    property string value
    property string pill
    property var chips: []
    property var tapAction: null
    property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool compact: StatRules.isCompact(windowWidth)

    padding: compact ? 16 : 20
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

    // A soft glow: rings of a colour fading towards the rim.
    component Glow: Item {
        id: glow
        property color tint: "white"
        property real diameter: 200
        width: diameter
        height: diameter
        Repeater {
            model: 6
            Rectangle {
                required property int index
                anchors.centerIn: parent
                width: glow.diameter * (1 - index / 6)
                height: width
                radius: width / 2
                color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, glow.tint.a / 6)
            }
        }
    }

    background: Item {
        // The shadow under the card.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 18
            anchors.bottomMargin: -6
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            radius: hero.compact ? 24 : 28
            color: "#264F46E5"
        }
        Rectangle {
            id: card
            anchors.fill: parent
            radius: hero.compact ? 24 : 28
            clip: true
            color: "#4F46E5"
            // On the card itself, so its round corners stay round (a clip cuts only square corners).
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: "#2563EB" }
                GradientStop { position: 0.55; color: "#4F46E5" }
                GradientStop { position: 1.0; color: "#7C3AED" }
            }
            Glow {
                tint: "#24FFFFFF"
                diameter: 220
                x: card.width + 50 - diameter
                y: -80
            }
            // Far enough from the start edge that no pink falls in the rounded corner's cut-out
            // (the clip is the card's square box, not its rounded shape).
            Glow {
                tint: "#4DD946EF"
                diameter: 210
                x: 44
                y: card.height + 100 - diameter
            }
        }
    }

    contentItem: Column {
        spacing: 0

        Item {
            width: parent.width
            height: hero.compact ? 36 : 40
            // Both ends are anchored, so a mirrored layout swaps them (an x would keep the icon on the
            // left, under the pill).
            Rectangle {
                id: iconBox
                objectName: "statHeroIcon"
                anchors.left: parent.left
                width: parent.height
                height: parent.height
                radius: 12
                color: "#26FFFFFF"
                border.width: 1
                border.color: "#33FFFFFF"
                AppIcon {
                    anchors.centerIn: parent
                    codePoint: hero.iconCode
                    size: hero.compact ? 18 : 20
                    color: "#FFFFFF"
                }
            }
            Rectangle {
                objectName: "statHeroPill"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: hero.pill.length > 0
                height: 28
                width: Math.min(pillRow.implicitWidth + 20, parent.width - iconBox.width - 12)
                radius: 14
                color: "#26FFFFFF"
                border.width: 1
                border.color: "#26FFFFFF"
                Row {
                    id: pillRow
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Rectangle { width: 6; height: 6; radius: 3; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        text: hero.pill.toUpperCase()
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 0.8
                        color: "#FFFFFF"
                    }
                }
            }
        }
        Item { width: 1; height: hero.compact ? 16 : 24 }
        Label {
            width: parent.width
            text: hero.label.toUpperCase()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 0.8
            color: "#B3FFFFFF"
        }
        Item { width: 1; height: 6 }
        StatFigure {
            objectName: "statHeroFigure"
            width: parent.width
            value: hero.value
            size: hero.compact ? 32 : 38
            color: "#FFFFFF"
        }
        Item { visible: hero.chips.length > 0; width: 1; height: 16 }
        Flow {
            visible: hero.chips.length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: hero.chips
                Rectangle {
                    required property var modelData
                    height: 44
                    width: chipRow.implicitWidth + 24
                    radius: 16
                    color: "#26FFFFFF"
                    Row {
                        id: chipRow
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        Rectangle {
                            width: 28
                            height: 28
                            radius: 10
                            color: "#33FFFFFF"
                            AppIcon { anchors.centerIn: parent; codePoint: modelData.icon || 0; size: 16; color: "#FFFFFF" }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            Label {
                                text: (modelData.label || "").toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 9
                                font.weight: Font.Black
                                font.letterSpacing: 0.8
                                color: "#A6FFFFFF"
                            }
                            Label {
                                text: modelData.value || ""
                                textFormat: Text.PlainText
                                font.family: AppTheme.displayFont
                                font.pixelSize: 14
                                font.weight: Font.Black
                                color: "#FFFFFF"
                            }
                        }
                    }
                }
            }
        }
    }
}
