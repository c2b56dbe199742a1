import QtQuick
import QtQuick.Controls
import Tillora

// The sections, account rows and account footer shared by the sidebar and the drawer.
Item {
    id: content
    property string location
    property bool collapsed: false
    property bool compact: false
    property bool showTitles: true
    property int tileHeight: 36
    // Runs before a row's navigation and before signing out (the drawer closes itself).
    property var beforeAction: null

    SignedInUser {
        id: user
        onLoggedOut: AppRouter.go("/login")
    }

    readonly property var sections: NavTable.sections(user.roles)
    readonly property var accountItems: NavTable.accountItems(user.roles)

    function tapActionFor(item) {
        if (!content.beforeAction)
            return null
        return () => {
            content.beforeAction()
            AppRouter.go(item.path)
        }
    }

    Flickable {
        id: list
        anchors.top: parent.top
        anchors.bottom: footer.top
        width: parent.width
        contentHeight: sectionColumn.height + 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: sectionColumn
            x: 8
            width: list.width - 16
            Repeater {
                model: content.sections
                delegate: NavSection {
                    width: sectionColumn.width
                    title: qsTr(modelData.titleKey)
                    first: index === 0
                    showTitle: content.showTitles
                    Repeater {
                        model: modelData.items
                        delegate: NavTile {
                            width: sectionColumn.width
                            item: modelData
                            active: NavTable.isActive(modelData.matchPath, content.location)
                            collapsed: content.collapsed
                            compact: content.compact
                            tileHeight: content.tileHeight
                            tapAction: content.tapActionFor(modelData)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: footer
        anchors.bottom: parent.bottom
        x: 8
        width: parent.width - 16
        bottomPadding: 8
        Rectangle {
            width: footer.width
            height: 1
            color: Qt.rgba(1, 1, 1, 0.08)
        }
        Item { width: 1; height: 6 }
        Repeater {
            model: content.accountItems
            delegate: NavTile {
                width: footer.width
                item: modelData
                active: NavTable.isActive(modelData.matchPath, content.location)
                collapsed: content.collapsed
                compact: content.compact
                tileHeight: content.tileHeight
                tapAction: content.tapActionFor(modelData)
            }
        }
        NavAccountRow {
            objectName: "navAccountRow"
            width: footer.width
            name: user.name
            rolesText: user.rolesText
            collapsed: content.collapsed
            compact: content.compact
            onLogoutRequested: {
                if (content.beforeAction)
                    content.beforeAction()
                user.logout()
            }
        }
    }
}
