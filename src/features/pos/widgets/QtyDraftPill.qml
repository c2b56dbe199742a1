import QtQuick
import QtQuick.Controls
import Tillora

// The quantity being typed on the keyboard for a cart line, in a highlighted pill; "…" while
// nothing is typed yet. Display only.
Rectangle {
    property string draft: ""

    objectName: "qtyDraftPill"
    implicitWidth: Math.max(32, label.implicitWidth + 12)
    implicitHeight: 28
    radius: 8
    color: "#DBEAFE"
    border.color: "#2563EB"

    Label {
        id: label
        anchors.centerIn: parent
        text: parent.draft === "" ? "…" : parent.draft
        font.family: "DejaVu Sans Mono"
        font.weight: Font.Bold
        color: "#1D4ED8"
    }
}
