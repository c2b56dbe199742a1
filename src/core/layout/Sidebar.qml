import QtQuick
import QtQuick.Controls
import Tillora

// The dark navigation panel beside the page on wide windows: expanded (250) or a rail (72),
// toggled by the round button on its edge. It fills the frame; the frame places the page
// column in the `occupied` width beside the panel.
Item {
    id: sidebar
    objectName: "sidebar"

    property string location
    // Starts collapsed (the "rail" style); the frame builds a fresh sidebar when it changes.
    property bool rail: false
    property bool collapsed: rail
    readonly property bool rtl: LayoutMirroring.enabled
    readonly property int panelWidth: collapsed ? 72 : 250
    // The width the panel takes from the page, following its animation.
    readonly property real occupied: panel.width
    readonly property bool compact: (Window.window ? Window.window.height : 900) <= 860

    Rectangle {
        id: panel
        objectName: "sidebarPanel"
        x: sidebar.rtl ? sidebar.width - width : 0
        width: sidebar.panelWidth
        height: sidebar.height
        Behavior on width { NumberAnimation { duration: AppMotion.duration(300); easing.type: Easing.InOutQuad } }
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.hsla(224 / 360, 0.40, 0.14, 1) }
            GradientStop { position: 1; color: Qt.hsla(224 / 360, 0.42, 0.09, 1) }
        }

        readonly property bool narrowLook: width < 120

        Item {
            id: header
            width: parent.width
            height: 68
            clip: true
            Image {
                id: logo
                x: panel.narrowLook ? (parent.width - 40) / 2 : 16
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                fillMode: Image.PreserveAspectFit
                sourceSize.height: 64
                source: "qrc:/assets/images/logo.png"
            }
            Column {
                visible: !panel.narrowLook
                anchors.verticalCenter: parent.verticalCenter
                x: logo.x + logo.width + 10
                width: parent.width - x - 12
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    color: "#FFFFFF"
                    font.pixelSize: 17
                    font.bold: true
                    text: "Tillora"
                }
                Label {
                    width: parent.width
                    elide: Text.ElideRight
                    color: Qt.rgba(1, 1, 1, 0.4)
                    font.pixelSize: 10
                    font.letterSpacing: 0.5
                    text: qsTr("nav.pos")
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.08)
            }
        }

        NavPanelContent {
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            width: parent.width
            location: sidebar.location
            collapsed: panel.narrowLook
            compact: sidebar.compact
            showTitles: !panel.narrowLook && !sidebar.compact
        }
    }

    AbstractButton {
        id: toggle
        objectName: "sidebarToggle"
        width: 28
        height: 28
        x: (sidebar.rtl ? sidebar.width - panel.width : panel.width) - width / 2
        y: 78
        hoverEnabled: true
        Accessible.name: sidebar.collapsed ? qsTr("common.expandMenu") : qsTr("common.collapseMenu")
        onClicked: sidebar.collapsed = !sidebar.collapsed
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        background: Rectangle {
            radius: 14
            color: AppTheme.surface
            border.color: AppTheme.outline
        }
        contentItem: AppIcon {
            size: 16
            color: AppTheme.onSurface
            // The way the panel will move.
            codePoint: (!sidebar.collapsed !== sidebar.rtl) ? 57454 : 57455
            mirrorsInRtl: false // the glyph is already picked by direction
        }
    }
}
