import QtQuick
import QtQuick.Controls
import Tillora

// The search box of the list screens. It reports the text as typed (untrimmed) after a pause
// in typing, and at once on Enter and on the clear button; the keyboard's search shortcut puts
// the cursor into it. Filtering is the owner's business; `showText` puts the owner's text back.
Rectangle {
    id: field
    objectName: "searchField"

    // Read once, when the field is first drawn.
    property string initialValue
    property string hint
    // Read once, at the first edit.
    property int debounce: 300
    property real boxHeight: 44
    readonly property alias text: input.text

    signal changed(string text)

    function focusField() {
        input.forceActiveFocus()
    }
    // The owner's filter changed other than from this box (a reset, a store switch): show its
    // text and drop a pending report, so an older keystroke does not bring the old search back.
    // Nothing is reported.
    function showText(value) {
        searchState.shown()
        if (input.text !== value)
            input.text = value
    }

    implicitWidth: 280
    implicitHeight: boxHeight
    radius: 12
    color: input.activeFocus ? "#FFFFFF" : "#F1F5F9"
    border.width: 1
    border.color: input.activeFocus ? AppTheme.primary : "#E2E8F0"

    SearchFieldState {
        id: searchState
        debounce: field.debounce
        onReport: text => field.changed(text)
    }

    PageActionBinding {
        actions: ({ search: () => field.focusField() })
    }

    AppIcon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        codePoint: 0xE151 // search
        size: 18
        color: input.activeFocus ? AppTheme.primary : "#94A3B8"
    }

    TextField {
        id: input
        objectName: "searchInput"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: clearButton.visible ? 0 : 12
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        background: null
        placeholderText: field.hint
        placeholderTextColor: "#94A3B8"
        font.pixelSize: 14
        color: AppTheme.onSurface
        EnterKey.type: Qt.EnterKeySearch
        Component.onCompleted: text = field.initialValue

        onTextEdited: searchState.edited(text)
        onAccepted: searchState.submitted(text)
    }

    AbstractButton {
        id: clearButton
        objectName: "searchClear"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: Math.max(40, field.height)
        visible: input.text.length > 0
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("common.clearSearch")
        onClicked: {
            input.text = ""
            searchState.cleared()
        }
        contentItem: AppIcon {
            codePoint: 0xE1B2 // x
            size: 16
            color: "#64748B"
        }
        background: null
    }
}
