import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The sort menu: "status", "stock", "name", "value". A choice is reported even when it is
// the selected one. Compact, the face is a square with the sort glyph only.
Item {
    id: sortSelect
    objectName: "inventorySortSelect"

    property string selected: "status"
    property bool compact: false
    readonly property var keys: ["status", "stock", "name", "value"]

    signal choose(string key)

    implicitHeight: 38
    implicitWidth: compact ? 38 : face.implicitWidth

    Rectangle {
        id: face
        objectName: "sortFace"
        anchors.fill: parent
        implicitWidth: faceRow.implicitWidth + 24
        radius: 10
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        RowLayout {
            id: faceRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon { codePoint: 0xE29A; size: 15; color: "#475569" } // arrow up-down
            Text {
                objectName: "sortFaceLabel"
                visible: !sortSelect.compact
                text: qsTr(InventoryRules.sortLabelKey(sortSelect.selected))
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "#334155"
            }
            AppIcon { visible: !sortSelect.compact; codePoint: 0xE06D; size: 14; color: "#64748B" } // chevron down
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: menu.open()
        }
    }

    Menu {
        id: menu
        objectName: "sortMenu"
        y: sortSelect.height + 4
        width: 200
        onAboutToShow: {
            // Opens on the selected key.
            currentIndex = sortSelect.keys.indexOf(sortSelect.selected)
        }
        Repeater {
            model: sortSelect.keys
            delegate: MenuItem {
                required property string modelData
                objectName: "sortEntry_" + modelData
                height: 40
                text: qsTr(InventoryRules.sortLabelKey(modelData))
                font.bold: modelData === sortSelect.selected
                palette.windowText: modelData === sortSelect.selected ? "#2563EB" : "#334155"
                contentItem: Text {
                    text: parent.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.bold: parent.font.bold
                    color: parent.modelData === sortSelect.selected ? "#2563EB" : "#334155"
                    verticalAlignment: Text.AlignVCenter
                    leftPadding: 8
                }
                onTriggered: sortSelect.choose(modelData)
            }
        }
    }
}
