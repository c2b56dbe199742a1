import QtQuick
import Tillora

// The settings area on narrow windows: the groups of rows for the signed-in user, then the device-scope hint. Rows
// lead to their pages (replacing the location) or open the security PIN dialog over the list.
Column {
    id: list
    objectName: "mobileSettingsList"

    readonly property alias listState: settingsList
    SettingsListState { id: settingsList }

    spacing: 4

    function open(row) {
        if (row.opensSecurityPin)
            AccountDialogs.securityPin(list)
        else if (row.path.length > 0 && AppRouter)
            AppRouter.go(row.path)
    }

    Column {
        width: list.width
        Repeater {
            model: settingsList.groups.length
            SettingsListGroup {
                required property int index
                readonly property var group: settingsList.groups[index]
                objectName: "settingsListGroup_" + group.key
                width: list.width
                title: group.title
                rows: group.rows
                onRowTapped: row => list.open(row)
            }
        }
    }
    DeviceScopeHint { width: list.width }
}
