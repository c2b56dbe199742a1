import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The quick expense sheet: an amount, one category, Save. Its QuickExpenseState holds the
// rules and the save.
PosSheetPopup {
    id: sheet
    objectName: "quickExpenseSheet"

    required property QuickExpenseState state

    dismissible: !state.saving
    onAboutToHide: state.close()
    Connections {
        target: sheet.state
        function onFinished() { sheet.close() }
    }

    contentItem: Flickable {
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Rectangle {
                    width: 40; height: 40; radius: 12; color: "#FFE4E6"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE3D3; size: 20; color: "#E11D48" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: qsTr("pos.quickExpense"); font.pixelSize: 17; font.weight: Font.DemiBold }
                    Label {
                        text: qsTr("pos.quickExpenseHint")
                        color: "#64748B"
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
                NumpadSheetCloseButton {
                    objectName: "quickExpenseClose"
                    enabled: !sheet.state.saving
                    onClicked: sheet.state.close()
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Label { text: sheet.state.currencySymbol; font.pixelSize: 22; color: "#64748B" }
                Label {
                    objectName: "quickExpenseDisplay"
                    text: sheet.state.displayText
                    font.pixelSize: sheet.state.amountText.length >= 7 ? 30 : 40
                    font.weight: Font.Bold
                }
            }

            Label {
                text: qsTr("expenses.category").toUpperCase()
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: "#64748B"
            }
            Label {
                objectName: "quickExpenseNoCategory"
                visible: sheet.state.categories.length === 0
                text: qsTr("pos.quickExpenseNoCategory")
                color: "#64748B"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Flickable {
                visible: sheet.state.categories.length > 0
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(132, tiles.implicitHeight)
                contentHeight: tiles.implicitHeight
                clip: true
                Flow {
                    id: tiles
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: sheet.state.categories
                        delegate: Button {
                            id: tile
                            required property var modelData
                            readonly property bool selected: modelData.id === sheet.state.selectedCategoryId
                            objectName: "quickExpenseCategory_" + modelData.id
                            focusPolicy: Qt.NoFocus
                            background: Rectangle {
                                radius: 10
                                color: tile.selected ? "#DBEAFE" : "#F8FAFC"
                                border.color: tile.selected ? "#2563EB" : "#E2E8F0"
                            }
                            contentItem: Row {
                                spacing: 6
                                Rectangle {
                                    width: 8; height: 8; radius: 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: tile.modelData.color
                                }
                                Label {
                                    text: tile.modelData.name
                                    textFormat: Text.PlainText
                                    color: tile.selected ? "#1D4ED8" : "#0F172A"
                                }
                            }
                            onClicked: sheet.state.selectCategory(modelData.id)
                        }
                    }
                }
            }

            NumpadGrid {
                Layout.fillWidth: true
                onKeyPressed: key => sheet.state.press(key)
            }

            NumpadConfirmButton {
                objectName: "quickExpenseSave"
                text: sheet.state.saveLabel
                busy: sheet.state.saving
                enabled: sheet.state.canSave
                onClicked: sheet.state.save()
            }
        }
    }
}
