import QtQuick
import QtQuick.Controls
import Tillora

// A line's quantity that can be typed over: the keyboard's draft when it has one for the line,
// else the quantity; a tap opens a small field (or runs `tapped` when the host handles taps,
// as for loose goods), which commits on Enter or when it loses the focus.
Item {
    id: root

    property string lineId: ""
    property string quantityText: ""
    property string editText: ""
    // The keyboard's draft for this line; undefined: none.
    property var draft: undefined
    // When set, a tap calls `tapped` instead of opening the field.
    property bool tapHandledByHost: false
    property bool editing: false

    signal committed(string text)
    signal tapped()

    implicitWidth: editing ? 48 : Math.max(32, shown.implicitWidth)
    implicitHeight: 28

    function beginEdit() {
        field.text = root.editText
        root.editing = true
        field.forceActiveFocus()
        field.selectAll()
    }
    function commit() {
        if (!root.editing)
            return
        root.editing = false
        root.committed(field.text)
    }

    TextField {
        id: field
        objectName: "qtyEditField"
        visible: root.editing
        anchors.fill: parent
        horizontalAlignment: Text.AlignHCenter
        font.bold: true
        padding: 2
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onTextEdited: {
            const cut = text.match(/^\d*\.?\d{0,3}/)[0]
            if (cut !== text)
                text = cut
        }
        onAccepted: root.commit()
        onActiveFocusChanged: {
            if (!activeFocus)
                root.commit()
        }
    }

    QtyDraftPill {
        visible: !root.editing && root.draft !== undefined && root.draft !== null
        anchors.centerIn: parent
        draft: visible ? String(root.draft) : ""
    }

    Label {
        id: shown
        objectName: "qtyText"
        visible: !root.editing && (root.draft === undefined || root.draft === null)
        anchors.centerIn: parent
        text: root.quantityText
        font.bold: true
        TapHandler {
            onTapped: root.tapHandledByHost ? root.tapped() : root.beginEdit()
        }
    }
}
