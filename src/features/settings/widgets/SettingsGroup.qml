import QtQuick
import Tillora

// An optional title upper-cased in small secondary type, then the children stacked at full width with `spacing`
// between them.
Column {
    id: group
    objectName: "settingsGroup"

    property string title
    default property alias cards: stack.data

    spacing: 12

    Text {
        objectName: "settingsGroupTitle"
        visible: group.title.length > 0
        width: group.width
        text: group.title.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.6
        color: "#64748B"
        elide: Text.ElideRight
    }
    Column {
        id: stack
        width: group.width
        spacing: group.spacing
        onChildrenChanged: group.fitChildren()
        onWidthChanged: group.fitChildren()
    }
    function fitChildren() {
        for (let i = 0; i < stack.children.length; ++i)
            stack.children[i].width = stack.width
    }
}
