import QtQuick
import QtQuick.Controls
import Tillora

// "/settings/printers": the printers card alone under a page header. Back goes to a valid "returnTo" (the payment
// flow and the sticker dialog send one), else to "/settings".
Rectangle {
    id: screen
    objectName: "settingsPrintersScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= SettingsKit.wideFrom

    color: AppTheme.background

    Flickable {
        id: page
        objectName: "settingsPrintersPage"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.height + 2 * margin
        readonly property real margin: SettingsPages.pageMargin(screen.windowWidth)
        // Scrolls even when the page fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            objectName: "settingsPrintersContent"
            width: Math.min(720, page.width - 2 * page.margin)
            x: (page.width - width) / 2
            y: page.margin
            spacing: 0

            PageHeader {
                width: content.width
                title: qsTr("printers.title")
                subtitle: qsTr("printers.desc")
                backPath: "/settings"
            }
            Item { width: 1; height: screen.wide ? 24 : 16 }
            PrintersCard {
                width: content.width
                wide: screen.wide
            }
        }
    }
}
