import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The customer form's body: name, phone and address, then Cancel and Save. The texts live in the
// form state; this view shows them and hands presses back.
ColumnLayout {
    id: form

    required property CustomerFormState state
    readonly property alias nameField: nameInput

    spacing: 16

    component FieldLabel: Label {
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.6
        color: "#64748B"
    }

    component FieldBox: Rectangle {
        property Item field
        property int icon: 0
        Layout.fillWidth: true
        radius: 12
        color: "#F8FAFC"
        border.width: field && field.activeFocus ? 2 : 1
        border.color: field && field.activeFocus ? "#2563EB" : "#E2E8F0"
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        FieldLabel { text: qsTr("customers.name").toUpperCase() }
        FieldBox {
            field: nameInput
            implicitHeight: 48
            TextField {
                id: nameInput
                objectName: "customerNameField"
                anchors.fill: parent
                leftPadding: 14
                rightPadding: 14
                background: null
                placeholderText: qsTr("customers.name")
                text: form.state.name
                onTextEdited: form.state.name = text
                inputMethodHints: Qt.ImhNone
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        FieldLabel { text: qsTr("customers.phone").toUpperCase() }
        FieldBox {
            field: phoneInput
            implicitHeight: 48
            AppIcon {
                id: phoneIcon
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xE133 // phone
                size: 16
                color: "#94A3B8"
            }
            TextField {
                id: phoneInput
                objectName: "customerPhoneField"
                anchors.fill: parent
                leftPadding: LayoutMirroring.enabled ? 14 : 40
                rightPadding: LayoutMirroring.enabled ? 40 : 14
                background: null
                placeholderText: "01XXXXXXXXX"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: form.state.phone
                onTextEdited: form.state.phone = text
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        FieldLabel { text: qsTr("customers.address").toUpperCase() }
        FieldBox {
            field: addressInput
            implicitHeight: Math.max(48, addressInput.implicitHeight)
            AppIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.top: parent.top
                anchors.topMargin: 15
                codePoint: 0xE111 // map-pin
                size: 16
                color: "#94A3B8"
            }
            TextArea {
                id: addressInput
                objectName: "customerAddressField"
                anchors.fill: parent
                leftPadding: LayoutMirroring.enabled ? 14 : 40
                rightPadding: LayoutMirroring.enabled ? 40 : 14
                topPadding: 14
                bottomPadding: 14
                background: null
                wrapMode: TextEdit.Wrap
                placeholderText: qsTr("customers.address")
                text: form.state.address
                onTextChanged: if (text !== form.state.address) form.state.address = text
                // Up to two lines are shown; more scroll inside. A line is as tall as its script draws
                // it (a Nastaliq line is nearly twice a Latin one), measured on the text or, while empty,
                // on the placeholder, so neither is cut off.
                implicitHeight: Math.min(Math.max(contentHeight, scriptLine.height),
                                         font.pixelSize * 2.6 * scriptLine.height / Math.max(1, bodyLine.height))
                                + topPadding + bottomPadding
                clip: true
                TextMetrics {
                    id: scriptLine
                    font: addressInput.font
                    text: addressInput.text.length > 0 ? addressInput.text : addressInput.placeholderText
                }
                FontMetrics {
                    id: bodyLine
                    font: addressInput.font
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 12

        Button {
            id: cancel
            objectName: "customerFormCancel"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 48
            enabled: !form.state.saving
            opacity: enabled ? 1 : 0.5
            focusPolicy: Qt.NoFocus
            onClicked: form.state.requestClose()
            background: Rectangle { radius: 12; color: cancel.down ? "#E2E8F0" : "#F1F5F9" }
            contentItem: Label {
                text: qsTr("common.cancel")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.weight: Font.Bold
                color: "#334155"
            }
        }
        Button {
            id: save
            objectName: "customerFormSave"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 48
            enabled: form.state.canSave
            opacity: enabled ? 1 : 0.5
            focusPolicy: Qt.NoFocus
            onClicked: form.state.submit()
            background: Rectangle { radius: 12; color: save.down ? "#1D4ED8" : "#2563EB" }
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                AppSpinner {
                    objectName: "customerFormSpinner"
                    visible: form.state.saving
                    color: "#FFFFFF"
                    implicitWidth: 16
                    implicitHeight: 16
                }
                Label {
                    text: qsTr("common.save")
                    font.weight: Font.Bold
                    color: "#FFFFFF"
                }
                Item { Layout.fillWidth: true }
            }
        }
    }
}
