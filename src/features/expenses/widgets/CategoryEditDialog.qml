import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Creates an expense category or renames and recolours one (showCategoryEditDialog). A tap
// outside or Escape closes it without a result; there is no close button.
AppPopup {
    id: dialog
    objectName: "categoryEditDialog"

    required property CategoryEditState state
    readonly property real hostWidth: parent ? parent.width : 448
    readonly property real hostHeight: parent ? parent.height : 800

    padding: 20
    width: Math.min(448, hostWidth - 32)
    x: (hostWidth - width) / 2
    y: Math.max(16, (hostHeight - height) / 2)
    closePolicy: state.busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    background: Rectangle { radius: 24; color: "#FFFFFF" }
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    onAboutToHide: state.dismiss()
    onOpened: nameField.forceActiveFocus()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }
    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 12
                color: "#EFF6FF"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE17F; size: 20; color: "#2563EB" } // tag
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    text: dialog.state.isEditing ? qsTr("expenses.editCategory") : qsTr("expenses.addCategory")
                    font.pixelSize: 18
                    font.weight: Font.Black
                    color: "#0F172A"
                }
                Label {
                    Layout.fillWidth: true
                    text: qsTr("expenses.categoryFormDesc")
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: "#64748B"
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }
        Label {
            Layout.topMargin: 6
            text: qsTr("expenses.categoryName").toUpperCase()
            font.pixelSize: 11
            font.weight: Font.Bold
            color: "#64748B"
        }
        TextField {
            id: nameField
            objectName: "categoryNameField"
            Layout.fillWidth: true
            implicitHeight: 48
            leftPadding: 14
            rightPadding: 14
            maximumLength: 100
            placeholderText: qsTr("expenses.categoryNamePlaceholder")
            color: "#0F172A"
            placeholderTextColor: "#94A3B8"
            background: Rectangle {
                radius: 12
                color: "#F8FAFC"
                border.width: nameField.activeFocus ? 2 : 1
                border.color: nameField.activeFocus ? "#2563EB" : "#E2E8F0"
            }
            text: dialog.state.name
            onTextEdited: dialog.state.name = text
            // Enter does not save.
            Keys.onReturnPressed: event => event.accepted = true
            Keys.onEnterPressed: event => event.accepted = true
        }
        Label {
            Layout.topMargin: 6
            text: qsTr("expenses.color").toUpperCase()
            font.pixelSize: 11
            font.weight: Font.Bold
            color: "#64748B"
        }
        CategoryColorSwatch {
            Layout.fillWidth: true
            keys: dialog.state.colorKeys
            selected: dialog.state.color
            onPicked: key => dialog.state.color = key
        }
        Button {
            id: save
            objectName: "categorySave"
            Layout.fillWidth: true
            Layout.topMargin: 8
            implicitHeight: 48
            enabled: dialog.state.canSave
            opacity: enabled ? 1 : 0.5
            focusPolicy: Qt.NoFocus
            onClicked: dialog.state.submit()
            background: Rectangle { radius: 14; color: save.down ? "#1D4ED8" : "#2563EB" }
            contentItem: RowLayout {
                Item { Layout.fillWidth: true }
                AppSpinner { visible: dialog.state.busy; color: "#FFFFFF"; implicitWidth: 18; implicitHeight: 18 }
                Label { visible: !dialog.state.busy; text: qsTr("common.save"); font.weight: Font.Bold; color: "#FFFFFF" }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
