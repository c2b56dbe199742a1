import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The expense form's category field: the chosen category (or the hint) and a chevron; a tap opens
// the picker. Follows the provider's categories.
AbstractButton {
    id: field
    objectName: "expenseCategoryField"

    required property ExpenseFormState state
    readonly property var chosen: { field.state.categoryId; field.state.provider ? field.state.provider.categories : null; return field.state.chosenCategory() }

    implicitHeight: 56
    focusPolicy: Qt.NoFocus
    onClicked: state.openCategoryPicker()
    background: Rectangle { radius: 14; color: "#FFFFFF"; border.width: 1; border.color: "#E2E8F0" }
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.leftMargin: 10
            implicitWidth: 36
            implicitHeight: 36
            radius: 12
            color: "#F1F5F9"
            CategoryDot { visible: field.chosen.chosen; anchors.centerIn: parent; colorKey: field.chosen.color; size: 14 }
            AppIcon { visible: !field.chosen.chosen; anchors.centerIn: parent; codePoint: 0xE17F; size: 16; color: "#2563EB" } // tag
        }
        Label {
            objectName: "expenseCategoryName"
            Layout.fillWidth: true
            text: field.chosen.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: field.chosen.chosen ? "#0F172A" : "#94A3B8"
            font.weight: Font.Bold
        }
        AppIcon { Layout.rightMargin: 14; codePoint: 0xE06D; size: 16; color: "#94A3B8" } // chevron-down
    }
}
