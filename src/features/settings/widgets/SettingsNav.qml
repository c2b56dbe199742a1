import QtQuick
import Tillora

// The section navigation of the wide settings screen: a rail of tabs (exactly 248 wide) beside the panel, or a grid of
// two tabs a row above it. A tap on any tab, the shown one included, reports its section id.
Item {
    id: nav
    objectName: "settingsNav"

    // [{ id, title, description, icon }] in catalogue order.
    property var sections: []
    property string selectedId
    property bool rail: true
    signal picked(string sectionId)

    implicitWidth: rail ? 248 : 600
    implicitHeight: rail ? railColumn.implicitHeight : grid.implicitHeight

    Column {
        id: railColumn
        objectName: "settingsNavRail"
        visible: nav.rail
        width: 248
        Repeater {
            model: nav.rail ? nav.sections.length : 0
            Item {
                required property int index
                width: railColumn.width
                height: tab.height + 6
                SettingsNavRailTab {
                    id: tab
                    objectName: "settingsRailTab_" + section.id
                    readonly property var section: nav.sections[index]
                    width: parent.width
                    title: section.title
                    description: section.description
                    iconCode: section.icon
                    selected: section.id === nav.selectedId
                    onClicked: nav.picked(section.id)
                }
            }
        }
    }
    SettingsNavGrid {
        id: grid
        visible: !nav.rail
        width: nav.width
        sections: nav.rail ? [] : nav.sections
        selectedId: nav.selectedId
        onPicked: sectionId => nav.picked(sectionId)
    }
}
