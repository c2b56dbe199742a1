import QtQuick
import QtQuick.Controls
import Tillora

// One quick-action tile: 104 high on its pale tint, the badge and the label (at most two lines)
// centred, with a ripple; highlighted tiles get the moving border light.
Item {
    id: tile
    property var tileData: ({})
    readonly property bool empty: !tileData || !tileData.key
    signal tapped(string key)

    objectName: empty ? "" : "quickAction_" + tileData.key
    implicitHeight: 104

    HomeBorderSweep {
        anchors.fill: parent
        visible: !tile.empty
        color: tile.empty ? "transparent" : tile.tileData.accent
        // Only the highlighted tiles carry the light.
        active: !tile.empty && tile.tileData.sweep === true
        Item {
            anchors.fill: parent
            ItemDelegate {
                id: body
                anchors.fill: parent
                padding: 8
                onClicked: tile.tapped(tile.tileData.key)
                background: Rectangle {
                    radius: 22
                    color: tile.empty ? "transparent" : tile.tileData.background
                    border.width: 1
                    border.color: tile.empty ? "transparent" : Qt.rgba(tile.tileData.accent.r, tile.tileData.accent.g,
                                                                       tile.tileData.accent.b, 0.18)
                    Rectangle {
                        anchors.fill: parent
                        radius: parent.radius
                        color: "#14000000"
                        visible: body.pressed
                    }
                }
                contentItem: Column {
                    spacing: 8
                    topPadding: (body.availableHeight - badge.height - label.height - 8) / 2
                    HomeBadge {
                        id: badge
                        anchors.horizontalCenter: parent.horizontalCenter
                        icon: tile.empty ? 0 : tile.tileData.icon
                        color: tile.empty ? "transparent" : tile.tileData.accent
                        size: 36
                    }
                    Text {
                        id: label
                        objectName: "quickActionLabel"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: tile.empty ? "" : tile.tileData.label
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: "#1E293B"
                    }
                }
            }
        }
    }
}
