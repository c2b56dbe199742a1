import QtQuick
import QtQuick.Controls
import Tillora

// A row of single-digit boxes for a one-time code. Typed or pasted digits spread over the
// boxes, Backspace steps back; `changed` reports the code after every edit and `completed`
// once more whenever every box is filled. The rules live in OtpCodeState.
Item {
    id: input
    objectName: "otpCodeInput"

    // The number of boxes; changing it empties them.
    property int length: 6
    // Paints every box in the error colour (while the owner shows an error text).
    property bool hasError: false
    readonly property string code: codeState.code
    // The boxes' texts, for an owner that reads or writes them itself.
    readonly property alias boxes: codeState

    signal changed(string code)
    signal completed(string code)

    // Empties every box and focuses the first.
    function clear() {
        codeState.clear()
    }
    function faded(colour, opacity) {
        return Qt.rgba(colour.r, colour.g, colour.b, opacity)
    }
    function focusBox(index) {
        const box = boxRepeater.itemAt(index)
        if (box) {
            box.forceActiveFocus()
            box.cursorPosition = box.text.length
        }
    }

    implicitWidth: 400
    implicitHeight: row.height

    OtpCodeState {
        id: codeState
        length: input.length
        onChanged: code => input.changed(code)
        onCompleted: code => input.completed(code)
        onFocusRequested: index => input.focusBox(index)
        // The fields hold what the rules wrote, also when that equals their previous text
        // (a letter typed into an empty box leaves it empty).
        onBoxesChanged: {
            for (let i = 0; i < boxRepeater.count; ++i) {
                const box = boxRepeater.itemAt(i)
                if (box && box.text !== codeState.boxes[i])
                    box.text = codeState.boxes[i]
            }
        }
    }

    Row {
        id: row
        readonly property real cell: input.length > 0 ? width / input.length : 0
        width: Math.min(input.width, 400)
        anchors.horizontalCenter: parent.horizontalCenter

        Repeater {
            id: boxRepeater
            model: input.length

            TextField {
                id: box
                required property int index
                objectName: "otpBox" + index

                readonly property int outline: codeState.outlineFor(input.enabled, activeFocus,
                                                                        input.hasError, text.length > 0)

                width: row.cell
                height: row.cell
                leftInset: 4
                rightInset: 4
                topInset: 4
                bottomInset: 4
                padding: 0
                enabled: input.enabled
                text: codeState.boxes[index] ?? ""
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                inputMethodHints: Qt.ImhDigitsOnly
                font.pixelSize: Math.max(14, Math.min(28, row.cell * 0.45))
                font.weight: Font.Black
                color: AppTheme.onSurface
                selectByMouse: false

                cursorDelegate: Rectangle {
                    width: 2
                    color: AppTheme.primary
                    visible: box.activeFocus && box.cursorVisible
                }

                background: Rectangle {
                    radius: 12
                    color: box.text.length > 0 ? input.faded(AppTheme.primary, 0.05) : "transparent"
                    border.width: box.outline === OtpCodeState.Disabled ? 1
                                : (box.outline === OtpCodeState.Focused
                                   || box.outline === OtpCodeState.FocusedError) ? 2 : 1.5
                    border.color: {
                        switch (box.outline) {
                        case OtpCodeState.Disabled: return "#9994A3B8" // slate grey at 60 %
                        case OtpCodeState.Focused: return AppTheme.primary
                        case OtpCodeState.FocusedError:
                        case OtpCodeState.Error: return input.faded(AppTheme.error, 0.6)
                        case OtpCodeState.Filled: return input.faded(AppTheme.primary, 0.35)
                        default: return AppTheme.outline
                        }
                    }
                }

                onTextEdited: codeState.handleInput(index, text)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace && !event.isAutoRepeat)
                        event.accepted = codeState.handleBackspace(index)
                }
            }
        }
    }
}
