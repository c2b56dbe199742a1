import QtQuick
import QtQuick.Controls
import Tillora

// Title, description and a switch; a tap anywhere on the row flips the value.
AbstractButton {
    id: row

    property string title
    property string description
    property bool value: false
    signal toggled(bool value)

    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 16
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checked: value
    onClicked: toggled(!value)

    background: Item {}
    contentItem: Item {
        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Label {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: "#0F172A"
            }
            Label {
                width: parent.width
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: "#64748B"
            }
        }
        Switch {
            id: toggle
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: row.value
            // The row owns the value: the switch only shows it and passes taps on.
            onToggled: { checked = Qt.binding(() => row.value); row.toggled(!row.value) }
        }
    }
}
