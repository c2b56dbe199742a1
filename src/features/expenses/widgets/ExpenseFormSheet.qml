import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The add / edit panel of one expense, opened by showExpenseFormSheet: a full-height panel at the
// end edge over a dimmed barrier. Every rule is its ExpenseFormState's; this view binds.
AppPopup {
    id: panel
    objectName: "expenseFormSheet"

    required property ExpenseFormState state

    readonly property real hostWidth: parent ? parent.width : 672
    readonly property real hostHeight: parent ? parent.height : 800
    readonly property bool rtl: Qt.application.layoutDirection === Qt.RightToLeft
    readonly property real panelWidth: hostWidth >= 640 ? 672 : hostWidth

    closePolicy: Popup.NoAutoClose
    padding: 0
    // The popup covers the window and draws the panel at its end edge: a press beside the panel
    // lands on the popup's own barrier. (The overlay's pressed signal cannot be the barrier: it
    // fires for every press while a popup is shown, the panel's own buttons included, so a typed
    // form asked the discard question at each press on Save.)
    x: 0
    y: 0
    width: hostWidth
    height: hostHeight
    background: null
    // How far the panel still is from its place while it slides in (towards the end edge).
    property real slide: 0

    Overlay.modal: Rectangle {
        Accessible.name: "expense-form"
        color: Qt.rgba(0, 0, 0, 0.4)
    }

    enter: Transition {
        NumberAnimation {
            property: "slide"
            from: Math.min(panel.panelWidth, panel.hostWidth)
            to: 0
            duration: AppMotion.duration(250)
            easing.type: Easing.OutCubic
        }
    }

    Connections {
        target: panel.state
        function onFinished() { panel.close() }
    }
    onOpened: if (!state.isEditing) amount.forceActiveFocus()

    PageActionBinding {
        actions: ({ save: () => panel.state.submit() })
    }

    AppDateRangePicker {
        id: dayPicker
        singleDate: true
        lastDay: Qt.formatDate(panel.state.today, "yyyy-MM-dd")
        onDone: (start, end) => { if (start) panel.state.setDay(start) }
    }

    component FieldLabel: Label {
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.6
        color: "#64748B"
    }

    contentItem: Item {
        focus: true
        Keys.onEscapePressed: event => { event.accepted = true; panel.state.dismiss() }
        Keys.onBackPressed: event => { event.accepted = true; panel.state.dismiss() }

        MouseArea {
            objectName: "expenseFormBarrier"
            anchors.fill: parent
            onPressed: panel.state.dismiss()
        }

        Rectangle {
            id: sheet
            objectName: "expenseFormPanel"
            readonly property real sheetWidth: Math.min(panel.panelWidth, panel.hostWidth)
            width: sheetWidth
            height: parent.height
            x: panel.rtl ? -panel.slide : parent.width - width + panel.slide
            color: "#FFFFFF"

            // Presses on the panel between its fields stay on the panel.
            MouseArea { anchors.fill: parent }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 20
                    spacing: 12
                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 14
                        color: "#FFF1F2"
                        AppIcon { anchors.centerIn: parent; codePoint: 0xE204; size: 20; color: "#E11D48" } // wallet
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "expenseFormTitle"
                            Layout.fillWidth: true
                            text: panel.state.isEditing ? qsTr("expenses.edit") : qsTr("expenses.add")
                            elide: Text.ElideRight
                            font.pixelSize: 18
                            font.weight: Font.Black
                            color: "#0F172A"
                        }
                        Label {
                            visible: panel.hostWidth >= 768
                            Layout.fillWidth: true
                            text: qsTr("expenses.formDesc")
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: "#64748B"
                        }
                    }
                    AbstractButton {
                        id: closeButton
                        objectName: "expenseFormClose"
                        implicitWidth: 36
                        implicitHeight: 36
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("common.close")
                        onClicked: panel.state.requestClose()
                        background: Rectangle { radius: 18; color: closeButton.down ? "#E2E8F0" : "#F1F5F9" }
                        contentItem: Item { AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 16; color: "#64748B" } }
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }

                Flickable {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentHeight: fields.implicitHeight + 40
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    ColumnLayout {
                        id: fields
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 8

                        FieldLabel { text: qsTr("expenses.amount").toUpperCase() }
                        TextField {
                            id: amount
                            objectName: "expenseAmountField"
                            Layout.fillWidth: true
                            implicitHeight: 60
                            leftPadding: 16
                            rightPadding: 16
                            placeholderText: "0.00"
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            font.pixelSize: 26
                            font.weight: Font.Black
                            color: "#0F172A"
                            placeholderTextColor: "#CBD5E1"
                            // In a box like the form's other fields, blue while typing.
                            background: Rectangle {
                                radius: 14
                                color: "#F8FAFC"
                                border.width: amount.activeFocus ? 2 : 1
                                border.color: amount.activeFocus ? "#2563EB" : "#E2E8F0"
                            }
                            text: panel.state.amountText
                            onTextEdited: {
                                panel.state.amountText = text
                                if (text !== panel.state.amountText)
                                    text = panel.state.amountText
                            }
                        }

                        FieldLabel { Layout.topMargin: 12; text: qsTr("expenses.category").toUpperCase() }
                        CategoryPickerField {
                            Layout.fillWidth: true
                            state: panel.state
                        }

                        FieldLabel { Layout.topMargin: 12; text: qsTr("expenses.date").toUpperCase() }
                        AbstractButton {
                            id: dayBox
                            objectName: "expenseDayField"
                            Layout.fillWidth: true
                            implicitHeight: 48
                            focusPolicy: Qt.NoFocus
                            onClicked: dayPicker.openDay(panel.state.day)
                            background: Rectangle { radius: 12; color: "#F8FAFC"; border.width: 1; border.color: "#E2E8F0" }
                            contentItem: RowLayout {
                                spacing: 10
                                AppIcon { Layout.leftMargin: 14; codePoint: 0xE063; size: 16; color: "#64748B" } // calendar
                                Label { Layout.fillWidth: true; text: panel.state.dayText; color: "#0F172A" }
                            }
                        }

                        FieldLabel {
                            Layout.topMargin: 12
                            text: (qsTr("expenses.notes") + " (" + qsTr("expenses.optional") + ")").toUpperCase()
                        }
                        TextArea {
                            id: notesField
                            objectName: "expenseNotesField"
                            Layout.fillWidth: true
                            wrapMode: TextEdit.Wrap
                            padding: 14
                            color: "#0F172A"
                            placeholderTextColor: "#94A3B8"
                            background: Rectangle {
                                radius: 12
                                color: "#F8FAFC"
                                border.width: notesField.activeFocus ? 2 : 1
                                border.color: notesField.activeFocus ? "#2563EB" : "#E2E8F0"
                            }
                            placeholderText: qsTr("expenses.notesPlaceholder")
                            text: panel.state.notes
                            onTextChanged: if (text !== panel.state.notes) panel.state.notes = text
                            // Three to five lines.
                            implicitHeight: Math.max(font.pixelSize * 4.2, Math.min(contentHeight, font.pixelSize * 7)) + topPadding + bottomPadding
                        }
                    }
                }

                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.margins: 20
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        FieldLabel { text: qsTr("expenses.amount").toUpperCase() }
                        Item { Layout.fillWidth: true }
                        Label {
                            objectName: "expenseFooterAmount"
                            text: panel.state.amountLabel
                            font.pixelSize: 24
                            font.weight: Font.Black
                            color: "#E11D48"
                        }
                    }
                    Button {
                        id: save
                        objectName: "expenseSave"
                        Layout.fillWidth: true
                        implicitHeight: 52
                        enabled: panel.state.canSave
                        opacity: enabled ? 1 : 0.5
                        focusPolicy: Qt.NoFocus
                        onClicked: panel.state.submit()
                        background: Rectangle { radius: 14; color: save.down ? "#BE123C" : "#E11D48" }
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            AppSpinner { visible: panel.state.busy; color: "#FFFFFF"; implicitWidth: 18; implicitHeight: 18 }
                            AppIcon { visible: !panel.state.busy; codePoint: 0xE06C; size: 16; color: "#FFFFFF" } // check
                            Label { visible: !panel.state.busy; text: qsTr("expenses.save"); font.weight: Font.Bold; color: "#FFFFFF" }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }
            }
        }
    }
}
