import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The loose-good numpad: quantity or amount, the other figure live, presets, keypad and
// confirm. Every rule is its NumpadState's; this view draws it.
PosSheetPopup {
    id: sheet
    objectName: "smartNumpad"

    required property NumpadState state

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
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "numpadProductName"
                        text: sheet.state.productName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 17
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    Label {
                        text: sheet.state.priceLine
                        textFormat: Text.PlainText
                        color: "#64748B"
                        font.pixelSize: 13
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                NumpadSheetCloseButton { objectName: "numpadClose"; onClicked: sheet.state.close() }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: [{ mode: "qty", label: qsTr("pos.byQty") }, { mode: "amount", label: sheet.state.byAmountLabel }]
                    delegate: Button {
                        required property var modelData
                        objectName: "numpadMode_" + modelData.mode
                        Layout.fillWidth: true
                        focusPolicy: Qt.NoFocus
                        text: modelData.label
                        highlighted: sheet.state.mode === modelData.mode
                        onClicked: sheet.state.selectMode(modelData.mode)
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6
                    Label {
                        objectName: "numpadDisplay"
                        text: sheet.state.displayText
                        font.pixelSize: sheet.state.entry.length > 6 ? 30 : 36
                        font.weight: Font.Bold
                    }
                    Label {
                        text: sheet.state.displaySuffix
                        color: "#64748B"
                        font.pixelSize: 16
                        Layout.alignment: Qt.AlignBaseline
                    }
                    ToolButton {
                        visible: sheet.state.entry !== ""
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("payment.clearAmount")
                        Accessible.name: qsTr("payment.clearAmount")
                        contentItem: AppIcon { codePoint: 0xE1B2; size: 14; color: "#64748B" }
                        onClicked: sheet.state.press("CLEAR")
                    }
                }
                Label {
                    objectName: "numpadSecondary"
                    Layout.alignment: Qt.AlignHCenter
                    text: sheet.state.secondaryText
                    color: "#64748B"
                    font.pixelSize: 13
                }
            }

            Label {
                text: sheet.state.presetsHeading
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: "#64748B"
            }
            // The quick amounts wrap onto a second line rather than run past the sheet's edge.
            Flow {
                objectName: "numpadPresets"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: sheet.state.presetLabels
                    delegate: Button {
                        required property string modelData
                        required property int index
                        objectName: "numpadPreset_" + index
                        focusPolicy: Qt.NoFocus
                        height: 36
                        text: modelData
                        onClicked: sheet.state.selectPreset(index)
                    }
                }
            }

            NumpadGrid {
                Layout.fillWidth: true
                onKeyPressed: key => sheet.state.press(key)
            }

            Label {
                objectName: "numpadOverStock"
                visible: sheet.state.exceedsStock
                text: sheet.state.overStockText
                textFormat: Text.PlainText
                color: "#B45309"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Label {
                objectName: "numpadCap"
                visible: sheet.state.capHit
                text: sheet.state.capText
                textFormat: Text.PlainText
                color: "#B91C1C"
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            NumpadConfirmButton {
                objectName: "numpadConfirm"
                text: sheet.state.confirmLabel
                enabled: sheet.state.isValid
                onClicked: sheet.state.confirm()
            }
        }
    }
}
