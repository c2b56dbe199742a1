import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The shop's expense categories, active and archived (showManageCategoriesDialog). Owners and
// admins add, edit, archive and restore; everyone else sees the lists.
AppPopup {
    id: dialog
    objectName: "manageCategoriesDialog"

    required property ManageCategoriesState state
    readonly property real hostWidth: parent ? parent.width : 512
    readonly property real hostHeight: parent ? parent.height : 800

    padding: 0
    width: Math.min(512, hostWidth - 32)
    height: Math.min(column.implicitHeight + 40, hostHeight * 0.9, hostHeight - 32)
    x: (hostWidth - width) / 2
    y: (hostHeight - height) / 2
    background: Rectangle { radius: 24; color: "#FFFFFF" }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }

    component Badge: Rectangle {
        property string text
        property color tone: "#64748B"
        implicitWidth: badgeText.implicitWidth + 12
        implicitHeight: badgeText.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
        Label { id: badgeText; anchors.centerIn: parent; text: parent.text; font.pixelSize: 10; font.weight: Font.Bold; color: parent.tone }
    }

    component RowAction: AbstractButton {
        id: act
        property int iconCode
        property color tone
        implicitWidth: 36
        implicitHeight: 36
        focusPolicy: Qt.NoFocus
        opacity: enabled ? 1 : 0.4
        background: Rectangle { radius: 12; color: Qt.rgba(act.tone.r, act.tone.g, act.tone.b, act.down ? 0.2 : 0.1) }
        contentItem: Item { AppIcon { anchors.centerIn: parent; codePoint: act.iconCode; size: 16; color: act.tone } }
    }

    component CategoryRow: Rectangle {
        id: row
        property var entry
        objectName: "manageRow_" + entry.id
        Layout.fillWidth: true
        implicitHeight: rowLayout.implicitHeight + 20
        radius: 14
        color: "#F8FAFC"
        opacity: entry.isArchived ? 0.6 : 1
        RowLayout {
            id: rowLayout
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10
            CategoryDot { colorKey: row.entry.color; size: 14 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: row.entry.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Badge { visible: row.entry.isDefault; text: qsTr("expenses.defaultBadge").toUpperCase() }
                    Badge { visible: row.entry.isArchived; text: qsTr("expenses.archivedBadge").toUpperCase(); tone: "#E11D48" }
                    Label { visible: row.entry.count !== ""; text: row.entry.count; font.pixelSize: 10; color: "#94A3B8" }
                }
            }
            RowAction {
                objectName: "manageRestore_" + row.entry.id
                visible: dialog.state.canManage && row.entry.isArchived
                enabled: !dialog.state.busy
                iconCode: 0xE2CD
                tone: "#059669"
                onClicked: dialog.state.restore(row.entry.id)
            }
            RowAction {
                objectName: "manageEdit_" + row.entry.id
                visible: dialog.state.canManage && !row.entry.isArchived
                enabled: !dialog.state.busy
                iconCode: 0xE1F9
                tone: "#64748B"
                onClicked: dialog.state.edit(row.entry.id)
            }
            RowAction {
                objectName: "manageArchive_" + row.entry.id
                visible: dialog.state.canManage && !row.entry.isArchived
                enabled: !dialog.state.busy
                iconCode: 0xE041
                tone: "#E11D48"
                onClicked: dialog.state.archive(row.entry.id)
            }
        }
    }

    contentItem: Flickable {
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ColumnLayout {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 12
                    color: "#EFF6FF"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE17F; size: 20; color: "#2563EB" }
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("expenses.manageCategories")
                    font.pixelSize: 18
                    font.weight: Font.Black
                    color: "#0F172A"
                }
                AbstractButton {
                    id: close
                    objectName: "manageClose"
                    implicitWidth: 36
                    implicitHeight: 36
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("common.close")
                    focusPolicy: Qt.NoFocus
                    onClicked: dialog.close()
                    background: Rectangle { radius: 18; color: close.down ? "#E2E8F0" : "#F1F5F9" }
                    contentItem: Item { AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 16; color: "#64748B" } }
                }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("expenses.manageCategoriesDesc")
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: "#64748B"
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }

            Button {
                id: add
                objectName: "manageAdd"
                visible: dialog.state.canManage
                Layout.fillWidth: true
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                onClicked: dialog.state.add()
                background: Rectangle { radius: 14; color: add.down ? "#1D4ED8" : "#2563EB" }
                contentItem: RowLayout {
                    Item { Layout.fillWidth: true }
                    AppIcon { codePoint: 0xE13D; size: 16; color: "#FFFFFF" }
                    Label { text: qsTr("expenses.addCategory"); font.weight: Font.Bold; color: "#FFFFFF" }
                    Item { Layout.fillWidth: true }
                }
            }

            PageLoader { visible: dialog.state.loading; Layout.fillWidth: true; fill: true }

            ColumnLayout {
                visible: !dialog.state.loading
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "manageActiveLabel"
                    text: dialog.state.activeLabel
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: "#475569"
                }
                Label {
                    visible: dialog.state.activeRows.length === 0
                    text: qsTr("common.noData")
                    font.pixelSize: 12
                    font.italic: true
                    color: "#94A3B8"
                }
                Repeater {
                    model: dialog.state.activeRows
                    delegate: CategoryRow { required property var modelData; entry: modelData }
                }
                AbstractButton {
                    id: toggle
                    objectName: "manageToggleArchived"
                    Layout.topMargin: 4
                    implicitHeight: 36
                    focusPolicy: Qt.NoFocus
                    onClicked: dialog.state.showArchived = !dialog.state.showArchived
                    background: null
                    contentItem: RowLayout {
                        spacing: 6
                        AppIcon { codePoint: 0xE041; size: 14; color: "#2563EB" }
                        Label {
                            text: (dialog.state.showArchived ? qsTr("expenses.hideArchived") : qsTr("expenses.showArchived")).toUpperCase()
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            color: "#2563EB"
                        }
                    }
                }
                Label {
                    visible: dialog.state.showArchived && dialog.state.archivedRows.length > 0
                    text: dialog.state.archivedLabel
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: "#475569"
                }
                Repeater {
                    model: dialog.state.showArchived ? dialog.state.archivedRows : []
                    delegate: CategoryRow { required property var modelData; entry: modelData }
                }
            }
        }
    }
}
