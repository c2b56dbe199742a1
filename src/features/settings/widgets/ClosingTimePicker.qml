import QtQuick
import QtQuick.Controls
import Tillora

// A 24-hour time picker: an hour and a minute wheel, confirm and cancel. Confirming reports the time; cancelling or a
// tap outside reports nothing.
AppPopup {
    id: picker
    objectName: "closingTimePicker"

    property int hour: 21
    property int minute: 0
    signal chosen(int hour, int minute)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 300
    padding: 20
    // The wheels open standing at the held time rather than spinning there from the last one: a
    // value tapped while they spun would be missed.
    onAboutToShow: {
        hours.currentIndex = hour
        hours.positionViewAtIndex(hour, Tumbler.Center)
        minutes.currentIndex = minute
        minutes.positionViewAtIndex(minute, Tumbler.Center)
    }

    // One wheel of values: dragged, turned by the mouse wheel (a notch a value, wrapping round), or
    // moved by a click on a neighbouring value.
    component TimeWheel: Tumbler {
        id: wheel
        visibleItemCount: 3
        width: 72
        height: 132
        // Touchpads send fractions of a notch: they add up to whole steps.
        property real wheelRest: 0

        function step(by) {
            const count = wheel.count
            if (count > 0)
                wheel.currentIndex = ((wheel.currentIndex + by) % count + count) % count
        }

        WheelHandler {
            objectName: wheel.objectName + "Wheel"
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                wheel.wheelRest += event.angleDelta.y
                const notches = Math.trunc(wheel.wheelRest / 120)
                if (notches !== 0) {
                    wheel.wheelRest -= notches * 120
                    // Turning the wheel towards oneself moves to the next value, as dragging up does.
                    wheel.step(-notches)
                }
            }
        }

        delegate: Component {
        Text {
            id: value
            required property int index
            objectName: wheel.objectName + "_" + index
            text: String(index).padStart(2, "0")
            font.pixelSize: 22
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: AppTheme.onSurface
            opacity: 1.0 - Math.abs(Tumbler.displacement) / 2

            TapHandler {
                onTapped: wheel.currentIndex = value.index
            }
        }
        }
    }

    background: Rectangle { radius: AppTheme.cardRadius + 4; color: "white" }
    contentItem: Column {
        spacing: 16
        Text {
            width: parent.width
            text: qsTr("settings.closingTime")
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.Bold
            color: AppTheme.onSurface
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            // Times read left to right in every language.
            LayoutMirroring.enabled: false
            TimeWheel {
                id: hours
                objectName: "closingTimeHours"
                model: 24
            }
            Text { anchors.verticalCenter: parent.verticalCenter; text: ":"; font.pixelSize: 22; font.weight: Font.Bold }
            TimeWheel {
                id: minutes
                objectName: "closingTimeMinutes"
                model: 60
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "closingTimeCancel"
                text: qsTr("common.cancel")
                flat: true
                onClicked: picker.close()
            }
            Button {
                objectName: "closingTimeConfirm"
                text: qsTr("common.confirm")
                highlighted: true
                onClicked: {
                    picker.close()
                    picker.chosen(hours.currentIndex, minutes.currentIndex)
                }
            }
        }
    }
}
