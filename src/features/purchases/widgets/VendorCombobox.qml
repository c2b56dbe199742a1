import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A free vendor-name input with the names used before offered under it while it has the
// keyboard. Any typed text is kept; a tapped suggestion fills the input and closes the list.
// The list lives inside this focus scope and its tiles take no focus, so a tap on it is
// handled before the input loses the keyboard. The controller stays with the caller.
FocusScope {
    id: combo
    objectName: "vendorCombobox"

    property TextController controller: null
    property var suggestions: []
    property string hintText: ""

    readonly property var filtered: PurchaseFormRules.filterVendorSuggestions(suggestions, controller ? controller.text : "")
    readonly property bool panelShown: input.activeFocus && filtered.length > 0

    function select(name) {
        if (combo.controller)
            combo.controller.text = name
        input.focus = false
        combo.focus = false
    }

    implicitWidth: 320
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 6

        Rectangle {
            width: parent.width
            height: 56
            radius: 16
            color: "#F8FAFC"
            border.width: 1
            border.color: input.activeFocus ? AppTheme.primary : "#E2E8F0"

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 10
                AppIcon { codePoint: 0xE3E4; size: 18; color: "#64748B" } // store
                BareTextField {
                    id: input
                    objectName: "vendorInput"
                    Layout.fillWidth: true
                    focus: true
                    placeholderText: combo.hintText
                    text: combo.controller ? combo.controller.text : ""
                    onTextEdited: if (combo.controller) combo.controller.text = text
                }
            }
        }

        Rectangle {
            id: panel
            objectName: "vendorSuggestions"
            visible: combo.panelShown
            width: parent.width
            height: visible ? Math.min(250, list.contentHeight + 8) : 0
            radius: 14
            color: "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"

            ListView {
                id: list
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: combo.filtered
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    objectName: "vendorSuggestion_" + index
                    width: list.width
                    height: 44
                    focusPolicy: Qt.NoFocus
                    text: modelData
                    contentItem: Label {
                        text: modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 14
                        color: "#0F172A"
                    }
                    onClicked: combo.select(modelData)
                }
            }
        }
    }
}
