import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One drop-down choice of the sales filters: a white face with the current option's label and a
// chevron; a tap opens the options anchored under it, the current one bold and blue. Picking
// reports the option, also the current one; dismissing reports nothing.
Item {
    id: select
    objectName: "salesFilterSelect"

    property string value
    property var options: []
    // Absent (-1): as wide as the parent allows.
    property real faceWidth: -1
    property string namePrefix: "salesOption_"
    readonly property alias menu: menu

    signal selected(string option)

    implicitWidth: faceWidth >= 0 ? faceWidth : 180
    implicitHeight: 44

    Rectangle {
        id: face
        objectName: select.objectName + "Face"
        anchors.fill: parent
        radius: 12
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 12
            spacing: 8
            Text {
                objectName: select.objectName + "Label"
                Layout.fillWidth: true
                text: { Translations ? Translations.locale : ""; return SalesViews.label(select.value) }
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "#334155"
            }
            AppIcon { codePoint: 0xE06D; size: 14; color: "#64748B" } // chevron down
        }
        TapHandler {
            onTapped: menu.open()
        }
    }

    Menu {
        id: menu
        objectName: select.objectName + "Menu"
        y: select.height + 4
        width: Math.max(select.width, 180)
        onAboutToShow: currentIndex = select.options.indexOf(select.value)
        Repeater {
            model: select.options
            delegate: MenuItem {
                id: entry
                required property string modelData
                readonly property bool current: modelData === select.value
                objectName: select.namePrefix + modelData
                height: 40
                text: SalesViews.label(modelData)
                contentItem: Text {
                    text: entry.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.bold: entry.current
                    color: entry.current ? "#2563EB" : "#334155"
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 8
                }
                onTriggered: select.selected(modelData)
            }
        }
    }
}
