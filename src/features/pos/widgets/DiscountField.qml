import QtQuick
import QtQuick.Controls
import Tillora

// The discount's one-line field: right-aligned, digits and one point only (anything else
// empties it), amber while the discount goes beyond the user's limit. It shows the draft's
// text and hands every edit to the draft.
TextField {
    id: field
    objectName: "discountField"

    property DiscountDraft draft: null

    text: draft ? draft.shownText : ""
    horizontalAlignment: TextInput.AlignRight
    placeholderText: draft ? draft.placeholder : "0"
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    selectByMouse: true
    leftPadding: 8
    rightPadding: 8
    background: Rectangle {
        radius: 10
        color: field.draft && field.draft.exceeds ? "#FEF3C7" : "#FFFFFF"
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.draft && field.draft.exceeds ? "#F59E0B" : (field.activeFocus ? "#2563EB" : "#CBD5E1")
    }
    onTextEdited: if (draft) draft.apply(text)
}
