import QtQuick
import QtQuick.Controls
import Tillora

// The bar heading every signed-in page: the drawer's menu button, the store switcher and the
// breadcrumbs on the start side; support and the language on the end side.
Rectangle {
    id: bar
    objectName: "topbar"

    property string location
    // "full", "slim" or "compact".
    property string variant: "full"
    property bool mobileDrawer: false
    property bool mobileSupportLabel: true
    signal menuRequested()

    readonly property bool minimal: variant !== "full"
    readonly property bool hideCrumbs: minimal || width < AppTheme.shellWideFrom
    readonly property bool narrow: width < AppTheme.shellNarrowBelow
    readonly property bool menu: (variant === "slim" && width >= AppTheme.shellWideFrom) || (narrow && mobileDrawer)
    readonly property var crumbs: Breadcrumbs.trail(location, Translations ? Translations.locale : "")

    color: "#FFFFFF"
    implicitHeight: variant === "slim" ? 60 : (variant === "compact" ? 68 : 64)

    Row {
        id: start
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        width: Math.max(0, bar.width - end.width - 48)
        clip: true

        ToolButton {
            id: menuButton
            objectName: "topbarMenu"
            visible: bar.menu
            anchors.verticalCenter: parent.verticalCenter
            ToolTip.visible: hovered
            ToolTip.text: qsTr("nav.more")
            contentItem: AppIcon { codePoint: 57621; size: 20; color: AppTheme.onSurface }
            onClicked: bar.menuRequested()
        }
        Item { visible: bar.menu; width: 4; height: 1 }

        StoreSwitcher {
            visible: !(bar.menu && bar.narrow)
            anchors.verticalCenter: parent.verticalCenter
            maxWidth: Math.max(0, start.width - (bar.menu ? menuButton.width + 4 : 0))
        }

        Row {
            objectName: "breadcrumbs"
            visible: !bar.hideCrumbs
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            Item { width: 16; height: 1 }
            Rectangle { width: 1; height: 24; color: AppTheme.outline; anchors.verticalCenter: parent.verticalCenter }
            Item { width: 16; height: 1 }
            Label {
                objectName: "crumbRoot"
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Qt.rgba(0, 0, 0, 0.54)
                text: qsTr("nav.pos")
                TapHandler { onTapped: AppRouter.go("/pos") }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
            Repeater {
                model: bar.crumbs
                delegate: Row {
                    anchors.verticalCenter: parent.verticalCenter
                    AppIcon {
                        width: 30
                        codePoint: 57455
                        size: 14
                        color: Qt.rgba(0, 0, 0, 0.38)
                        transform: Scale { xScale: bar.LayoutMirroring.enabled ? -1 : 1; origin.x: 15 }
                    }
                    Label {
                        objectName: "crumb_" + index
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: modelData.last ? Font.DemiBold : Font.Medium
                        color: modelData.last ? Qt.rgba(0, 0, 0, 0.87) : Qt.rgba(0, 0, 0, 0.54)
                        text: modelData.label
                        TapHandler {
                            enabled: !modelData.last
                            onTapped: AppRouter.go(modelData.target)
                        }
                    }
                }
            }
        }
    }

    Row {
        id: end
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        SupportButton {
            anchors.verticalCenter: parent.verticalCenter
            showLabel: bar.narrow ? bar.mobileSupportLabel : true
        }
        LanguagePicker {
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppTheme.outline
    }
}
