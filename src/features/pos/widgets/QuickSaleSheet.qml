import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The quick sale sheet: an amount on the keypad and an optional note. Its QuickSaleState
// holds the rules.
PosSheetPopup {
    id: sheet
    objectName: "quickSaleSheet"

    required property QuickSaleState state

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
                    width: 40; height: 40; radius: 12; color: "#F1F5F9"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE1B4; size: 20; color: "#475569" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: qsTr("pos.quickSale"); font.pixelSize: 17; font.weight: Font.DemiBold }
                    Label {
                        text: qsTr("pos.quickSaleHint")
                        color: "#64748B"
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                NumpadSheetCloseButton { objectName: "quickSaleClose"; onClicked: sheet.state.close() }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Label { text: sheet.state.currencySymbol; font.pixelSize: 22; color: "#64748B" }
                Label {
                    objectName: "quickSaleDisplay"
                    text: sheet.state.displayText
                    font.pixelSize: sheet.state.entry.length > 6 ? 30 : 36
                    font.weight: Font.Bold
                    maximumLineCount: 1
                }
            }

            TextField {
                id: note
                objectName: "quickSaleNote"
                Layout.fillWidth: true
                placeholderText: qsTr("pos.quickSaleNote")
                text: sheet.state.note
                onTextEdited: sheet.state.note = text
                onActiveFocusChanged: sheet.state.noteFocused = activeFocus
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                AppIcon { codePoint: 0xE193; size: 14; color: "#B45309" }
                Label {
                    text: qsTr("pos.quickSaleTradeoff")
                    color: "#92400E"
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }

            NumpadGrid {
                Layout.fillWidth: true
                onKeyPressed: key => sheet.state.press(key)
            }

            NumpadConfirmButton {
                objectName: "quickSaleConfirm"
                text: sheet.state.confirmLabel
                enabled: sheet.state.isValid
                onClicked: sheet.state.confirm()
            }
        }
    }
}
