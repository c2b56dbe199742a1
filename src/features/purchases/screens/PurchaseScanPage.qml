import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The camera page of the new-purchase form: every line with a product, in the form's order,
// each with its own quantity input between minus and plus; the grand total and "scan.done"
// below. It draws from the same form as the cards, so a quantity typed here shows there at once.
ScanSessionPage {
    id: scanPage
    objectName: "purchaseScanPage"

    required property PurchaseNewScreenState state

    title: qsTr("scan.sessionTitle")
    items: state.scanItems
    paused: state.linkSheetOpen
    onDetected: code => state.scanDetected(code)
    onCloseRequested: state.closeScanner()

    // The rows are drawn again at every change of the form: the quantity field being typed in
    // takes the focus back in its new row, with the cursor where it was.
    property string focusedKey: ""
    property int focusedCursor: -1

    trailing: Component {
        RowLayout {
            id: controls
            readonly property var row: parent && parent.modelData ? parent.modelData : null
            readonly property var line: row ? row.line : null
            spacing: 2

            RoundButton {
                objectName: "purchaseScanMinus"
                visible: controls.row ? controls.row.canDecrease : false
                implicitWidth: 32; implicitHeight: 32
                flat: true
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("scan.decrease")
                contentItem: AppIcon { codePoint: 0xE11C; size: 16; color: "#334155" } // minus
                onClicked: {
                    scanPage.session.markByHand(controls.row.key)
                    scanPage.state.scanDecrease(controls.row.key)
                }
            }
            // Keeps the row's width when the minus is not offered.
            Item { visible: controls.row ? !controls.row.canDecrease : false; implicitWidth: 32; implicitHeight: 32 }
            Rectangle {
                implicitWidth: 60
                implicitHeight: 36
                radius: 10
                color: "#F8FAFC"
                border.width: 1
                border.color: quantity.activeFocus ? AppTheme.primary : "#E2E8F0"
                BareTextField {
                    id: quantity
                    objectName: "purchaseScanQuantity"
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                    Accessible.name: qsTr("purchases.quantity")
                    text: controls.line ? controls.line.quantityText : ""
                    onTextEdited: {
                        if (!controls.line)
                            return
                        scanPage.focusedKey = controls.row.key
                        scanPage.focusedCursor = cursorPosition
                        scanPage.session.markByHand(controls.row.key)
                        controls.line.quantityText = text
                    }
                    onActiveFocusChanged: {
                        if (activeFocus && controls.row)
                            scanPage.focusedKey = controls.row.key
                        else if (!activeFocus && controls.row && scanPage.focusedKey === controls.row.key && scanPage.focusedCursor < 0)
                            scanPage.focusedKey = ""
                    }
                    Component.onCompleted: {
                        if (controls.row && controls.row.key === scanPage.focusedKey && scanPage.focusedCursor >= 0) {
                            forceActiveFocus()
                            cursorPosition = Math.min(scanPage.focusedCursor, text.length)
                            scanPage.focusedCursor = -1
                        }
                    }
                }
            }
            RoundButton {
                objectName: "purchaseScanPlus"
                implicitWidth: 32; implicitHeight: 32
                flat: true
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("scan.increase")
                contentItem: AppIcon { codePoint: 0xE13D; size: 16; color: "#334155" } // plus
                onClicked: {
                    scanPage.session.markByHand(controls.row.key)
                    scanPage.state.scanIncrease(controls.row.key)
                }
            }
        }
    }

    footer: Component {
        RowLayout {
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    text: qsTr("purchases.grandTotal").toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                    color: "#64748B"
                }
                Label {
                    objectName: "purchaseScanTotal"
                    Layout.fillWidth: true
                    text: scanPage.state.totalText
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 20
                    font.weight: Font.Black
                    color: "#0F172A"
                }
            }
            Button {
                id: doneButton
                objectName: "purchaseScanDone"
                implicitWidth: Math.max(120, doneLabel.implicitWidth + 32)
                implicitHeight: 48
                focusPolicy: Qt.NoFocus
                contentItem: Label {
                    id: doneLabel
                    text: qsTr("scan.done")
                    textFormat: Text.PlainText
                    color: "#FFFFFF"
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 12; color: doneButton.down ? "#047857" : "#059669" }
                onClicked: scanPage.state.closeScanner()
            }
        }
    }
}
