import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One toast on screen. It enters when created (grows from zero height, fades in and slides down from 0.4 of its
// height above its place) and plays the same motion backwards when its toast starts closing; the list removes it
// once the exit has run. Under reduced motion it is shown and taken away at once.
Item {
    id: card

    required property int sequence
    required property string message
    required property string description
    required property bool closing
    required property color fill
    required property color border
    required property color ink
    required property int icon

    property real cardWidth: 356

    // 0 = off screen, 1 = in place; every entrance and exit effect follows it.
    property real progress: AppMotion.off ? 1 : 0
    readonly property real fullHeight: frame.implicitHeight + 8

    objectName: "toastCard_" + sequence
    width: cardWidth
    height: fullHeight * progress
    opacity: progress

    Component.onCompleted: {
        if (!AppMotion.off)
            enter.start()
    }
    onClosingChanged: {
        if (!closing)
            return
        enter.stop()
        if (AppMotion.off)
            progress = 0
        else
            leave.start()
    }
    Connections {
        target: AppMotion
        function onOffChanged() {
            if (!AppMotion.off)
                return
            enter.stop()
            leave.stop()
            card.progress = card.closing ? 0 : 1
        }
    }

    NumberAnimation {
        id: enter
        target: card
        property: "progress"
        to: 1
        duration: AppMotion.duration(250)
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: leave
        target: card
        property: "progress"
        to: 0
        duration: AppMotion.duration(250)
        easing.type: Easing.InCubic
    }

    // A soft shadow, black at 10 %, spread below the card.
    Repeater {
        model: 3
        Rectangle {
            required property int index
            x: frame.x - index * 2
            y: frame.y + 4 - index * 2 + 2
            width: frame.width + index * 4
            height: frame.height + index * 4
            radius: 8 + index * 2
            color: Qt.rgba(0, 0, 0, 0.035)
        }
    }

    Rectangle {
        id: frame
        objectName: "toastFrame"
        width: parent.width
        y: -0.4 * implicitHeight * (1 - card.progress)
        implicitHeight: content.implicitHeight + 24
        radius: 8
        color: card.fill
        border.width: 1
        border.color: card.border

        // A press on the card is the card's: it never reaches a dialog or the page below.
        MouseArea {
            objectName: "toastBody"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 8
            anchors.topMargin: 12
            anchors.bottomMargin: 12
            spacing: 10

            AppIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 0
                codePoint: card.icon
                size: 18
                color: card.ink
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 2
                Text {
                    objectName: "toastMessage"
                    Layout.fillWidth: true
                    text: card.message
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    font.weight: 600
                    lineHeight: 1.3
                    color: card.ink
                }
                Text {
                    objectName: "toastDescription"
                    Layout.fillWidth: true
                    visible: card.description !== ""
                    text: card.description
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    font.weight: 500
                    lineHeight: 1.3
                    color: card.ink
                    opacity: 0.8
                }
            }
            AbstractButton {
                id: closeButton
                objectName: "toastClose"
                Layout.alignment: Qt.AlignTop
                implicitWidth: 24
                implicitHeight: 24
                // The field being typed in keeps the keyboard.
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("common.close")
                onClicked: AppToast.close(card.sequence)
                background: Rectangle {
                    radius: width / 2
                    color: card.ink
                    opacity: closeButton.hovered ? 0.08 : 0
                }
                contentItem: AppIcon {
                    codePoint: 0xE1B2 // x
                    size: 14
                    color: card.ink
                    opacity: 0.7
                }
            }
        }
    }
}
