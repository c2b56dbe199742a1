import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The searchable list of the shop's active categories, opened by showCategoryPickerDialog; its
// footer asks to add a category or to manage them.
AppPopup {
    id: dialog
    objectName: "categoryPickerDialog"

    required property CategoryPickerState state
    readonly property real hostWidth: parent ? parent.width : 480
    readonly property real hostHeight: parent ? parent.height : 800

    padding: 0
    width: Math.min(480, hostWidth - 32)
    x: (hostWidth - width) / 2
    y: Math.max(16, (hostHeight - height) / 2)
    background: Rectangle { radius: 24; color: "#FFFFFF" }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    onAboutToHide: state.dismiss()
    onOpened: search.forceActiveFocus()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }
    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }

    contentItem: ColumnLayout {
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 0
            Label {
                Layout.fillWidth: true
                text: qsTr("expenses.pickCategory")
                font.pixelSize: 18
                font.weight: Font.Black
                color: "#0F172A"
            }
            AbstractButton {
                id: close
                implicitWidth: 36
                implicitHeight: 36
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("common.close")
                focusPolicy: Qt.NoFocus
                onClicked: dialog.state.dismiss()
                background: Rectangle { radius: 18; color: close.down ? "#E2E8F0" : "#F1F5F9" }
                contentItem: Item { AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 16; color: "#64748B" } }
            }
        }
        TextField {
            id: search
            objectName: "categoryPickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: 44
            leftPadding: LayoutMirroring.enabled ? 10 : 40
            rightPadding: LayoutMirroring.enabled ? 40 : 10
            placeholderText: qsTr("expenses.searchCategories")
            onTextChanged: dialog.state.search = text
            background: Rectangle {
                radius: 16
                color: "#F8FAFC"
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? "#2563EB" : "#E2E8F0"
            }
            AppIcon { anchors.left: parent.left; anchors.leftMargin: 14; anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE151; size: 16; color: "#94A3B8" }
        }
        ListView {
            id: list
            objectName: "categoryPickerList"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.preferredHeight: Math.min(contentHeight, Math.min(0.6 * dialog.hostHeight, 450))
            visible: count > 0
            clip: true
            spacing: 8
            model: dialog.state.rows
            delegate: AbstractButton {
                id: row
                required property var modelData
                objectName: "categoryPickerRow_" + modelData.id
                width: list.width
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                onClicked: dialog.state.choose(modelData.id)
                background: Rectangle {
                    radius: 14
                    color: row.modelData.selected ? "#EFF6FF" : "#F8FAFC"
                    border.width: row.modelData.selected ? 1 : 0
                    border.color: "#2563EB"
                }
                contentItem: RowLayout {
                    spacing: 10
                    CategoryDot { Layout.leftMargin: 14; colorKey: row.modelData.color; size: 14 }
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.weight: Font.Bold
                        color: row.modelData.selected ? "#2563EB" : "#0F172A"
                    }
                    Label {
                        visible: row.modelData.isDefault
                        text: qsTr("expenses.defaultBadge").toUpperCase()
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: "#64748B"
                    }
                    AppIcon { visible: row.modelData.selected; Layout.rightMargin: 14; codePoint: 0xE06C; size: 16; color: "#2563EB" }
                }
            }
        }
        ColumnLayout {
            objectName: "categoryPickerEmpty"
            visible: list.count === 0
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            spacing: 8
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 48
                implicitHeight: 48
                radius: 24
                color: "#F1F5F9"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE17F; size: 20; color: "#94A3B8" }
            }
            Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("common.noData"); color: "#94A3B8" }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.topMargin: 4
            spacing: 12
            Button {
                id: addEntry
                objectName: "categoryPickerAdd"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                onClicked: dialog.state.choose("__add__")
                background: Rectangle { radius: 14; color: "#EFF6FF" }
                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    AppIcon { codePoint: 0xE13D; size: 16; color: "#2563EB" }
                    Label { text: qsTr("expenses.addCategory").toUpperCase(); font.pixelSize: 12; font.weight: Font.Bold; color: "#2563EB" }
                    Item { Layout.fillWidth: true }
                }
            }
            Button {
                id: manageEntry
                objectName: "categoryPickerManage"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                onClicked: dialog.state.choose("__manage__")
                background: Rectangle { radius: 14; color: "#F8FAFC"; border.width: 1; border.color: "#E2E8F0" }
                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    AppIcon { codePoint: 0xE1F9; size: 16; color: "#475569" } // pencil
                    Label { text: qsTr("expenses.categoriesShort").toUpperCase(); font.pixelSize: 12; font.weight: Font.Bold; color: "#475569" }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
