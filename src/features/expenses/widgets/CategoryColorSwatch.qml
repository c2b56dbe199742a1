import QtQuick
import QtQuick.Controls
import Tillora

// The twelve category colours as buttons, six to a row; the selected one filled with its lightest
// tint and bordered in its border tint. Keeps no state: a tap reports the key.
Flow {
    id: swatch
    objectName: "categoryColorSwatch"

    property string selected: "slate"
    property var keys: []
    signal picked(string key)

    spacing: 8
    Repeater {
        model: swatch.keys
        delegate: AbstractButton {
            id: button
            required property string modelData
            readonly property bool current: modelData === swatch.selected
            readonly property var style: CategoryStyles.style(modelData)
            objectName: "swatch_" + modelData
            width: Math.max(0, (swatch.width - 40) / 6)
            height: 40
            focusPolicy: Qt.NoFocus
            onClicked: swatch.picked(modelData)
            background: Rectangle {
                radius: 12
                color: button.current ? button.style.lightest : "transparent"
                border.width: button.current ? 2 : 1
                border.color: button.current ? button.style.border : Qt.rgba(0.8, 0.84, 0.88, 0.4)
            }
            contentItem: Item { CategoryDot { anchors.centerIn: parent; colorKey: button.modelData; size: 16 } }
        }
    }
}
