import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The composer of a new ticket in a bottom sheet: category, topic, then the message with photos.
// Only its white panel shows (round top corners, a grab handle), at most 90 % of the window high
// and lifted above the on-screen keyboard. Every rule is its NewTicketSheetState's.
AppPopup {
    id: sheet
    objectName: "newTicketSheet"

    required property NewTicketSheetState state

    readonly property real hostWidth: parent ? parent.width : 640
    readonly property real hostHeight: parent ? parent.height : 800
    readonly property real bottomLift: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    readonly property real panelWidth: Math.min(hostWidth, 640)
    property real dragOffset: 0

    parent: Overlay.overlay
    x: (hostWidth - width) / 2
    width: panelWidth
    height: Math.min(panel.implicitHeight, hostHeight * 0.9 - bottomLift)
    y: hostHeight - height - bottomLift + dragOffset
    padding: 0
    background: null
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: "#660F172A" }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "dragOffset"; from: 200; to: 0; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 }
    }

    // Any way the popup closes that was not Send answers nothing (a sent sheet ignores it).
    onClosed: state.dismiss()
    Connections {
        target: sheet.state
        function onFinished() { sheet.close() }
    }

    component StepLabel: Text {
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.6
        color: "#64748B"
    }
    component BackLink: AbstractButton {
        id: link
        focusPolicy: Qt.NoFocus
        implicitHeight: 28
        implicitWidth: linkRow.implicitWidth
        Accessible.name: qsTr("support.back")
        contentItem: Item {
            Row {
                id: linkRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE06E; size: 14; color: "#64748B" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("support.back")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: link.down ? "#334155" : "#64748B"
                }
            }
        }
        background: null
    }
    component OptionTile: AbstractButton {
        id: tile
        property string label
        Layout.fillWidth: true
        implicitHeight: 48
        focusPolicy: Qt.NoFocus
        Accessible.name: label
        background: Rectangle {
            radius: 12
            color: tile.down ? "#DBEAFE" : "#F8FAFC"
            border.width: 1
            border.color: tile.down ? "#93C5FD" : "#E2E8F0"
        }
        contentItem: Item {
            Text {
                x: 14
                width: parent.width - 28
                anchors.verticalCenter: parent.verticalCenter
                text: tile.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: "#0F172A"
            }
        }
    }

    contentItem: Rectangle {
        id: panel
        objectName: "newTicketPanel"
        color: "#FFFFFF"
        radius: 24
        implicitHeight: head.height + body.implicitHeight + 24
        // Only the top corners are round.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }

        Column {
            id: head
            width: parent.width
            topPadding: 10
            spacing: 6
            Item {
                width: parent.width
                height: 5
                Rectangle {
                    objectName: "newTicketHandle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 44
                    height: 5
                    radius: 2.5
                    color: "#CBD5E1"
                }
            }
            RowLayout {
                x: 20
                width: parent.width - 28
                Text {
                    Layout.fillWidth: true
                    text: qsTr("support.newTicket")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                ToolButton {
                    objectName: "newTicketClose"
                    Accessible.name: qsTr("common.close")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("common.close")
                    ToolTip.delay: 500
                    onClicked: sheet.close()
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#475569" }
                }
            }
        }
        // A downward drag on the head dismisses the sheet.
        DragHandler {
            target: null
            xAxis.enabled: false
            grabPermissions: PointerHandler.CanTakeOverFromAnything
            onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
            onActiveChanged: {
                if (active)
                    return
                if (sheet.dragOffset > 80)
                    sheet.close()
                else
                    sheet.dragOffset = 0
            }
        }

        Flickable {
            id: scroller
            objectName: "newTicketScroll"
            anchors.top: head.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                x: 20
                y: 8
                width: scroller.width - 40
                spacing: 8

                // ---- step 1
                StepLabel {
                    visible: sheet.state.step === "category"
                    text: qsTr("support.step1")
                }
                Repeater {
                    model: sheet.state.step === "category" ? sheet.state.categories : []
                    delegate: OptionTile {
                        required property var modelData
                        objectName: "newTicketCategory_" + modelData.wire
                        label: modelData.label
                        onClicked: sheet.state.chooseCategory(modelData.wire)
                    }
                }

                // ---- step 2
                BackLink {
                    objectName: "newTicketBackToCategory"
                    visible: sheet.state.step === "topic"
                    onClicked: sheet.state.back()
                }
                StepLabel {
                    visible: sheet.state.step === "topic"
                    text: qsTr("support.step2")
                }
                Repeater {
                    model: sheet.state.step === "topic" ? sheet.state.topics : []
                    delegate: OptionTile {
                        required property var modelData
                        objectName: "newTicketTopic_" + modelData.id
                        label: modelData.label
                        onClicked: sheet.state.chooseTopic(modelData.id)
                    }
                }

                // ---- step 3
                BackLink {
                    objectName: "newTicketBackToTopic"
                    visible: sheet.state.step === "message"
                    onClicked: sheet.state.back()
                }
                Rectangle {
                    visible: sheet.state.step === "message"
                    Layout.fillWidth: true
                    implicitHeight: subjectText.implicitHeight + 24
                    radius: 12
                    color: "#EFF6FF"
                    Text {
                        id: subjectText
                        objectName: "newTicketSubject"
                        x: 14
                        y: 12
                        width: parent.width - 28
                        text: sheet.state.subject
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#1E3A8A"
                    }
                }
                StepLabel {
                    visible: sheet.state.step === "message"
                    Layout.topMargin: 4
                    text: qsTr("support.step3")
                }
                ScrollView {
                    id: fieldBox
                    visible: sheet.state.step === "message"
                    Layout.fillWidth: true
                    // Nine lines of the field's text.
                    Layout.preferredHeight: Math.ceil(message.font.pixelSize * 1.4 * 9) + message.topPadding + message.bottomPadding
                    CappedTextArea {
                        id: message
                        objectName: "newTicketMessage"
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 14
                        placeholderText: qsTr("support.bodyPlaceholder")
                        placeholderTextColor: "#94A3B8"
                        background: Rectangle {
                            radius: 12
                            color: "#F1F5F9"
                            border.width: message.activeFocus ? 1 : 0
                            border.color: "#2563EB"
                        }
                        Component.onCompleted: show(sheet.state.messageText)
                        onEdited: value => sheet.state.setMessageText(value)
                        Connections {
                            target: sheet.state
                            function onChanged() { message.show(sheet.state.messageText) }
                        }
                    }
                }
                RowLayout {
                    visible: sheet.state.step === "message"
                    Layout.fillWidth: true
                    Text {
                        objectName: "newTicketTooShort"
                        visible: sheet.state.tooShort
                        Layout.fillWidth: true
                        text: qsTr("support.bodyTooShort")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: "#64748B"
                    }
                    Item { visible: !sheet.state.tooShort; Layout.fillWidth: true }
                    Text {
                        objectName: "newTicketCounter"
                        text: sheet.state.length + " / " + sheet.state.maxLength
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: "#64748B"
                    }
                }
                Loader {
                    objectName: "newTicketPickerSlot"
                    active: sheet.state.step === "message" && sheet.state.pickerShown
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: SupportAttachmentPicker {
                        width: body.width
                        list: sheet.state.attachments
                        compact: false
                        disabled: false
                    }
                }
                RowLayout {
                    visible: sheet.state.step === "message"
                    Layout.fillWidth: true
                    spacing: 8
                    AppIcon { Layout.alignment: Qt.AlignTop; codePoint: 0xE0F9; size: 14; color: "#64748B" }
                    Text {
                        Layout.fillWidth: true
                        text: qsTr("support.diagnosticsDesc")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: "#64748B"
                    }
                }
                Button {
                    id: sendButton
                    objectName: "newTicketSend"
                    visible: sheet.state.step === "message"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    implicitHeight: 48
                    enabled: sheet.state.canSend
                    text: qsTr("support.send")
                    onClicked: sheet.state.send()
                    background: Rectangle {
                        radius: 12
                        color: !sendButton.enabled ? "#CBD5E1" : (sendButton.down ? "#1D4ED8" : "#2563EB")
                    }
                    contentItem: Text {
                        text: sendButton.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: "#FFFFFF"
                    }
                }
            }
        }
    }
}
