import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The frame every activity feed card shares: the icon badge and the value block, the title, the
// meta row and the footer of chips and link. What it shows comes from a face of ActivityCards.
// With `wholeCard` the whole card is the tap target (a bounce while pressed); otherwise only the
// link reacts. Without an action nothing reacts.
BounceTap {
    id: card

    required property var face
    property var action: null
    property bool wholeCard: true

    readonly property bool _hasAction: typeof action === "function"

    enabled: wholeCard && _hasAction
    pressedScale: 0.95
    implicitWidth: 280
    implicitHeight: 208
    onTapped: if (card._hasAction) card.action()

    Rectangle {
        id: frame
        objectName: "feedCardFrame"
        width: card.width
        height: card.height
        radius: 24
        color: card.face.background.a > 0 ? Qt.tint(Qt.rgba(1, 1, 1, 0.7), card.face.background) : Qt.rgba(1, 1, 1, 0.7)
        border.width: card.face.border.a > 0 ? 1 : 0
        border.color: card.face.border
        // Voided sales turn grey; the colour-matrix effect is applied where the scene graph runs shaders.
        opacity: card.face.voided ? 0.85 : 1

        Rectangle {
            // A light shadow under the frame.
            z: -1
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: parent.radius
            color: Qt.rgba(0.06, 0.09, 0.16, 0.05)
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    objectName: "feedCardBadge"
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 14
                    color: Qt.rgba(card.face.badgeColor.r, card.face.badgeColor.g, card.face.badgeColor.b, 0.12)
                    AppIcon {
                        anchors.centerIn: parent
                        codePoint: card.face.badgeIcon
                        size: 20
                        color: card.face.badgeColor
                    }
                }
                Item {
                    id: valueBox
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    implicitHeight: valueColumn.implicitHeight
                    ColumnLayout {
                        id: valueColumn
                        anchors.right: parent.right
                        anchors.top: parent.top
                        spacing: 2
                        // Scaled down to fit, never wrapped.
                        scale: Math.min(1, valueBox.width / Math.max(1, implicitWidth))
                        transformOrigin: Item.TopRight
                        RowLayout {
                            Layout.alignment: Qt.AlignRight
                            spacing: 6
                            Rectangle { implicitWidth: 6; implicitHeight: 6; radius: 3; color: card.face.dotColor }
                            Label {
                                text: String(card.face.label).toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.weight: Font.Black
                                font.letterSpacing: 0.6
                                color: "#94A3B8"
                            }
                        }
                        Label {
                            objectName: "feedCardValue"
                            Layout.alignment: Qt.AlignRight
                            text: card.face.value
                            textFormat: Text.PlainText
                            font.pointSize: 20
                            font.weight: Font.Black
                            font.strikeout: card.face.struck
                            color: card.face.valueColor
                            opacity: card.face.valueOpacity
                        }
                    }
                }
            }

            // The title, the time and the user start at the card's start edge, given explicitly: a Latin
            // name or a receipt number would otherwise keep to the left in right-to-left layouts.
            Label {
                objectName: "feedCardTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                Layout.topMargin: 14
                text: card.face.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: card.face.monoTitle ? 15 : 17
                font.family: card.face.monoTitle ? "monospace" : font.family
                font.weight: Font.Black
                color: "#0F172A"
            }

            RowLayout {
                objectName: "feedCardMeta"
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 4
                AppIcon { codePoint: 0xE250; size: 12; color: "#94A3B8" } // clock
                // The time is read whole; the user's name takes what is left and is the one cut short.
                Label {
                    objectName: "feedCardTime"
                    Layout.fillWidth: card.face.user === ""
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: implicitWidth
                    horizontalAlignment: Text.AlignLeft
                    text: card.face.time
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: "#64748B"
                }
                Item { visible: card.face.user !== ""; implicitWidth: 8 }
                AppIcon { visible: card.face.user !== ""; codePoint: 0xE19F; size: 12; color: "#94A3B8" } // user
                Label {
                    objectName: "feedCardUser"
                    visible: card.face.user !== ""
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    horizontalAlignment: Text.AlignLeft
                    text: card.face.user
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: "#64748B"
                }
            }

            Item { Layout.fillHeight: true }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0"; opacity: 0.7 }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 8
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: card.face.chips
                        delegate: Rectangle {
                            required property var modelData
                            readonly property color tone: modelData.color !== "" ? modelData.color : "#64748B"
                            objectName: "feedCardChip"
                            implicitWidth: chipLabel.implicitWidth + 16
                            implicitHeight: chipLabel.implicitHeight + 6
                            radius: height / 2
                            color: modelData.color !== "" ? Qt.rgba(tone.r, tone.g, tone.b, 0.10) : "#F8FAFC"
                            border.width: 1
                            border.color: modelData.color !== "" ? Qt.rgba(tone.r, tone.g, tone.b, 0.20) : "#E2E8F0"
                            Label {
                                id: chipLabel
                                anchors.centerIn: parent
                                text: String(modelData.label).toUpperCase()
                                textFormat: Text.PlainText
                                font.pixelSize: 10
                                font.weight: Font.Bold
                                color: parent.tone
                            }
                        }
                    }
                }
                AbstractButton {
                    id: link
                    objectName: "feedCardLink"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    // Only the adjustment card's link has an action of its own.
                    enabled: !card.wholeCard && card._hasAction
                    focusPolicy: Qt.NoFocus
                    onClicked: card.action()
                    background: null
                    contentItem: RowLayout {
                        spacing: 4
                        Label {
                            text: String(card.face.link).toUpperCase()
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Black
                            color: card.face.linkColor
                        }
                        AppIcon {
                            codePoint: 0xE049 // arrow-right
                            size: 12
                            color: card.face.linkColor
                            // Forward points left in right-to-left languages.
                            transform: Scale {
                                origin.x: 6
                                xScale: Qt.application.layoutDirection === Qt.RightToLeft || card.LayoutMirroring.enabled ? -1 : 1
                            }
                        }
                    }
                }
            }
        }
    }
}
