import QtQuick
import QtQuick.Controls
import Tillora

// A message field that takes at most SupportViewRules.maxMessageLength characters: typing and
// pasting stop at the cap (the rest of a paste is cut) and the cursor stays after what was kept.
// `edited` reports every accepted text.
TextArea {
    id: field

    property string acceptedText: ""
    signal edited(string text)

    // Shows a text the owner set (a template, a cleared reply) without reporting it back.
    function show(value) {
        if (value === text)
            return
        acceptedText = value
        text = value
    }

    onTextChanged: {
        if (text === acceptedText)
            return
        if (text.length > SupportViewRules.maxMessageLength) {
            const capped = SupportViewRules.capText(acceptedText, text, cursorPosition)
            acceptedText = capped.text
            text = capped.text
            cursorPosition = capped.cursor
        } else {
            acceptedText = text
        }
        edited(acceptedText)
    }
}
