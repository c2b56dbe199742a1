import QtQuick
import Tillora

// The options of a layout card, wrapping 10 apart in offered order: two per row from a body 420 wide, else one.
Flow {
    id: flow

    property LayoutCardState cardState
    property string keyPrefix

    spacing: 10
    readonly property real optionWidth: cardState ? cardState.optionWidth(width) : width
    // Names follow a language switch; the tiles stay (their previews repaint only for a new layout or selection).
    readonly property var options: {
        Translations ? Translations.locale : ""
        return cardState ? cardState.options : []
    }

    Repeater {
        model: flow.options.length
        LayoutOptionTile {
            required property int index
            readonly property var modelData: flow.options[index] || ({})
            objectName: flow.keyPrefix + "-option-" + modelData.id
            previewName: flow.keyPrefix + "-preview"
            width: flow.optionWidth
            layoutId: modelData.id
            mobile: flow.cardState.mobile
            name: modelData.name
            description: modelData.description
            selected: modelData.selected
            onClicked: flow.cardState.select(modelData.id)
        }
    }
}
