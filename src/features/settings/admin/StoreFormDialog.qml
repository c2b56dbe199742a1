import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The store form, opened by showStoreFormDialog: the name, address and phone; when editing also the status and, for
// an owner, the quick-sale switch. Every decision is its StoreFormState's.
AdminDialogCard {
    id: dialog
    objectName: "storeFormDialog"

    required property StoreFormState state
    readonly property bool wide: windowWidth >= AdminKit.formWideFrom

    icon: 0xE3E4 // store
    title: state.title
    subtitle: state.subtitle
    maxWidth: AdminKit.storeFormMaxWidth
    firstField: nameField

    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }
    onClosed: state.viewGone()

    component StatusPair: RowLayout {
        id: pair
        property bool value: true
        property string name
        signal picked(bool value)
        Layout.fillWidth: true
        spacing: 12
        StoreStatusButton {
            objectName: pair.name + "-active"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("status.active")
            iconCode: 0xE226 // circle-check
            tone: AdminKit.toneColor("green")
            selected: pair.value
            onClicked: pair.picked(true)
        }
        StoreStatusButton {
            objectName: pair.name + "-disabled"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("status.disabled")
            iconCode: 0xE051 // ban
            tone: AdminKit.toneColor("rose")
            selected: !pair.value
            onClicked: pair.picked(false)
        }
    }

    AdminFormProblem {
        Layout.fillWidth: true
        message: dialog.state.error
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        AdminFieldLabel { Layout.fillWidth: true; label: qsTr("auth.storeName") + " *" }
        AdminTextField {
            id: nameField
            objectName: "storeNameField"
            Layout.fillWidth: true
            placeholderText: qsTr("store.namePlaceholder")
            text: dialog.state.name
            onTextEdited: dialog.state.name = text
        }
    }

    GridLayout {
        objectName: "storeContactFields"
        Layout.fillWidth: true
        columns: dialog.wide ? 2 : 1
        columnSpacing: 12
        rowSpacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 6
            AdminFieldLabel { Layout.fillWidth: true; label: qsTr("store.address") }
            AdminTextField {
                objectName: "storeAddressField"
                Layout.fillWidth: true
                placeholderText: "123 Business St."
                text: dialog.state.address
                onTextEdited: dialog.state.address = text
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 6
            AdminFieldLabel { Layout.fillWidth: true; label: qsTr("store.phone") }
            AdminTextField {
                objectName: "storePhoneField"
                Layout.fillWidth: true
                placeholderText: "+8801700000000"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: dialog.state.phone
                onTextEdited: dialog.state.phone = text
            }
        }
    }

    ColumnLayout {
        objectName: "storeStatusSection"
        Layout.fillWidth: true
        visible: dialog.state.showsStatus
        spacing: 8
        AdminFieldLabel { Layout.fillWidth: true; label: qsTr("common.status") }
        StatusPair {
            name: "storeStatus"
            value: dialog.state.isActive
            onPicked: value => dialog.state.setActive(value)
        }
    }

    ColumnLayout {
        objectName: "storeQuickSaleSection"
        Layout.fillWidth: true
        visible: dialog.state.showsQuickSale
        spacing: 8
        AdminFieldLabel { Layout.fillWidth: true; label: qsTr("store.quickSaleToggle") }
        StatusPair {
            name: "storeQuickSale"
            value: dialog.state.quickSaleEnabled
            onPicked: value => dialog.state.setQuickSaleEnabled(value)
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("store.quickSaleToggleDesc")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: "#64748B"
        }
    }

    AdminDialogFooter {
        objectName: "storeFormFooter"
        Layout.fillWidth: true
        Layout.topMargin: 4
        submitLabel: qsTr("store.saveDetails")
        busy: dialog.state.busy
        cancelActive: !dialog.state.busy
        submitActive: !dialog.state.busy
        onCancelled: dialog.close()
        onSubmitted: dialog.state.submit()
    }
}
