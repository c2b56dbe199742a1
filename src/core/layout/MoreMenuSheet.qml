import QtQuick
import QtQuick.Controls
import Tillora

// The bottom bar's "More": a sheet with a grid of the other destinations and sign-out.
AppPopup {
    id: sheet
    objectName: "moreSheet"

    readonly property Item host: Overlay.overlay
    readonly property real hostWidth: host ? host.width : 400
    readonly property real hostHeight: host ? host.height : 800

    parent: Overlay.overlay
    width: hostWidth
    height: Math.min(implicitHeight, hostHeight * 0.9)
    x: 0
    y: hostHeight - height
    padding: 16
    bottomPadding: 32

    SignedInUser {
        id: user
        onLoggedOut: AppRouter.go("/login")
    }
    readonly property var rows: NavTable.more(user.roles)
    readonly property int columns: hostWidth >= 768 ? 5 : (hostWidth >= 520 ? 4 : 3)

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.hostHeight; duration: AppMotion.dialogAnimated ? 200 : 0 }
    }

    background: Rectangle {
        color: AppTheme.background
        radius: 32
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 32
            color: AppTheme.background
        }
    }

    component Tile: AbstractButton {
        id: tile
        property int glyph
        property color tint
        property string label
        height: 104
        Accessible.name: label
        background: Rectangle {
            radius: 24
            color: "#FFFFFF"
            border.color: Qt.rgba(0, 0, 0, 0.04)
        }
        contentItem: Column {
            topPadding: 12
            spacing: 8
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                radius: 16
                color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.1)
                AppIcon {
                    anchors.centerIn: parent
                    codePoint: tile.glyph
                    size: 22
                    color: tile.tint
                }
            }
            Label {
                width: tile.width - 8
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                font.bold: true
                color: AppTheme.onSurface
                text: tile.label
            }
        }
    }

    contentItem: Column {
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 6
            radius: 3
            color: "#CBD5E1"
        }
        Item {
            width: parent.width
            height: 36
            Label {
                // Anchored, not placed at x 0, so that mirrored it moves to the right with the
                // close button going left.
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 20
                font.bold: true
                color: AppTheme.onSurface
                text: qsTr("nav.more")
            }
            ToolButton {
                objectName: "moreSheetClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.close")
                contentItem: AppIcon { codePoint: 57778; size: 18; color: AppTheme.onSurface }
                onClicked: sheet.close()
            }
        }
        Flickable {
            width: parent.width
            height: Math.min(grid.height, sheet.hostHeight * 0.9 - 120)
            contentHeight: grid.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Grid {
                id: grid
                objectName: "moreGrid"
                width: parent.width
                columns: sheet.columns
                spacing: 12
                readonly property real tileWidth: (width - (columns - 1) * spacing) / columns
                Repeater {
                    model: sheet.rows
                    delegate: Tile {
                        objectName: "moreTile_" + modelData.path
                        width: grid.tileWidth
                        glyph: modelData.icon
                        tint: modelData.colour
                        label: qsTr(modelData.labelKey)
                        onClicked: {
                            sheet.close()
                            AppRouter.go(modelData.path)
                        }
                    }
                }
                Tile {
                    objectName: "moreTileLogout"
                    width: grid.tileWidth
                    glyph: 57614
                    tint: AppTheme.error
                    label: qsTr("auth.logout")
                    onClicked: {
                        sheet.close()
                        user.logout()
                    }
                }
            }
        }
    }
}
