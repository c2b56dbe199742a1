import QtQuick
import Tillora

// The settings navigation as a grid: rows of two equal tabs in catalogue order, an odd last tab across the full width.
Item {
    id: grid
    objectName: "settingsNavGrid"

    property var sections: []
    property string selectedId
    signal picked(string sectionId)

    readonly property real gap: 10
    readonly property real tabHeight: 76
    readonly property int rows: Math.ceil(sections.length / 2)
    implicitHeight: rows > 0 ? rows * tabHeight + (rows - 1) * gap : 0

    Repeater {
        model: grid.sections.length
        SettingsNavGridTab {
            required property int index
            readonly property var section: grid.sections[index]
            readonly property bool spans: index === grid.sections.length - 1 && grid.sections.length % 2 === 1
            readonly property int column: index % 2
            objectName: "settingsGridTab_" + section.id
            x: spans ? 0 : ((grid.LayoutMirroring.enabled ? 1 - column : column) * (grid.width + grid.gap) / 2)
            y: Math.floor(index / 2) * (grid.tabHeight + grid.gap)
            width: spans ? grid.width : (grid.width - grid.gap) / 2
            height: grid.tabHeight
            title: section.title
            iconCode: section.icon
            selected: section.id === grid.selectedId
            onClicked: grid.picked(section.id)
        }
    }
}
