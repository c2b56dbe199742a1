import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/support/:id": the ticket's conversation, newest at the bottom, grouped by day and sender;
// the reply bar with photos, or the closed notice. Every decision is SupportTicketScreenState's.
Rectangle {
    id: screen
    objectName: "supportTicketScreen"

    required property string ticketId
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= 768
    readonly property alias pageState: page
    readonly property SupportTicketProvider provider: page.provider

    color: "#F8FAFC"

    SupportTicketScreenState {
        id: page
        view: screen
        ticketId: screen.ticketId
    }
    Component.onDestruction: page.dispose()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // ---- header
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: headRow.implicitHeight + 20
            color: "white"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#E2E8F0" }
            RowLayout {
                id: headRow
                x: screen.wide ? 20 : 10
                y: 10
                width: parent.width - 2 * x
                spacing: 8
                ToolButton {
                    objectName: "supportTicketBack"
                    Accessible.name: qsTr("support.back")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("support.back")
                    ToolTip.delay: 500
                    onClicked: page.back()
                    contentItem: AppIcon { codePoint: 0xE048; size: 20; color: "#334155" }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        objectName: "supportTicketTitle"
                        Layout.fillWidth: true
                        text: page.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        color: "#0F172A"
                    }
                    Text {
                        objectName: "supportTicketLine"
                        visible: page.loaded
                        Layout.fillWidth: true
                        text: page.headerLine
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: "#64748B"
                    }
                }
                TicketStatusBadge {
                    objectName: "supportTicketStatus"
                    visible: page.loaded
                    status: page.statusWire
                }
                AbstractButton {
                    id: refreshButton
                    objectName: "supportTicketRefresh"
                    implicitWidth: 40
                    implicitHeight: 40
                    enabled: screen.provider && !screen.provider.refreshing
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("support.refresh")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("support.refresh")
                    ToolTip.delay: 500
                    onClicked: page.refreshFromButton()
                    background: Rectangle { radius: 20; color: refreshButton.down ? "#F1F5F9" : "transparent" }
                    contentItem: Item {
                        AppIcon {
                            anchors.centerIn: parent
                            visible: refreshButton.enabled
                            codePoint: 0xE145
                            size: 18
                            color: "#475569"
                        }
                        AppSpinner {
                            anchors.centerIn: parent
                            visible: !refreshButton.enabled
                            width: 18
                            height: 18
                        }
                    }
                }
                AbstractButton {
                    id: closeButton
                    objectName: "supportTicketClose"
                    visible: page.loaded && !page.closed
                    implicitWidth: 40
                    implicitHeight: 40
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("support.close")
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("support.close")
                    ToolTip.delay: 500
                    onClicked: page.askClose()
                    background: Rectangle { radius: 20; color: closeButton.down ? "#F1F5F9" : "transparent" }
                    contentItem: AppIcon { codePoint: 0xE226; size: 20; color: "#16A34A" }
                }
            }
        }

        // ---- body, first match
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            AppSpinner {
                objectName: "supportTicketLoading"
                anchors.centerIn: parent
                visible: screen.provider && screen.provider.loading && !page.loaded
                width: 32
                height: 32
            }
            QueryErrorState {
                objectName: "supportTicketError"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 480)
                visible: screen.provider && !(screen.provider.loading && !page.loaded) && screen.provider.error !== ""
                variant: "page"
                message: screen.provider ? screen.provider.error : ""
                onRetry: page.retry()
            }
            Text {
                objectName: "supportTicketNotFound"
                anchors.centerIn: parent
                visible: screen.provider && !screen.provider.loading && screen.provider.error === "" && !page.loaded
                text: qsTr("support.notFound")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#334155"
            }
            AppRefreshIndicator {
                anchors.fill: parent
                visible: page.loaded && screen.provider.error === ""
                target: page
                // Watched only while the user moves it: a list drawn from the bottom keeps a stale
                // overshoot after its height changed, which would show the ring at rest.
                flickable: thread.moving ? thread : null

                ListView {
                    id: thread
                    objectName: "supportThread"
                    anchors.fill: parent
                    clip: true
                    verticalLayoutDirection: ListView.BottomToTop
                    boundsBehavior: Flickable.DragOverBounds
                    // Always scrollable, also when short.
                    flickableDirection: Flickable.VerticalFlick
                    model: page.entries
                    // A new message or the pending reply: back to the newest, settled at the bottom.
                    onCountChanged: Qt.callLater(thread.positionViewAtBeginning)
                    // A bar below that changes its height (the closed notice) leaves no overshoot behind.
                    onHeightChanged: Qt.callLater(thread.positionViewAtBeginning)
                    delegate: Item {
                        id: entry
                        required property var modelData
                        required property int index
                        readonly property bool mine: modelData.mine
                        readonly property bool pending: modelData.kind === "pending"
                        readonly property real maxBubble: screen.windowWidth * 0.8
                        objectName: pending ? "supportPending" : "supportEntry_" + index
                        width: thread.width
                        height: entryColumn.implicitHeight

                        Column {
                            id: entryColumn
                            x: screen.wide ? 20 : 12
                            width: parent.width - 2 * x
                            topPadding: entry.pending ? 10 : entry.modelData.gap

                            // Day separator
                            RowLayout {
                                objectName: "supportDay_" + entry.index
                                visible: !entry.pending && entry.modelData.startsDay
                                width: parent.width
                                height: visible ? 36 : 0
                                spacing: 10
                                Rectangle { Layout.fillWidth: true; height: 1; color: "#E2E8F0" }
                                Text {
                                    text: entry.pending ? "" : entry.modelData.dayLabel
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                    color: "#94A3B8"
                                }
                                Rectangle { Layout.fillWidth: true; height: 1; color: "#E2E8F0" }
                            }

                            Row {
                                id: bubbleRow
                                spacing: 8
                                layoutDirection: entry.mine ? Qt.RightToLeft : Qt.LeftToRight
                                width: parent.width

                                // The staff's avatar column: the avatar only on a group's first message.
                                Item {
                                    visible: !entry.mine
                                    width: 32
                                    height: 32
                                    Rectangle {
                                        objectName: "supportAvatar_" + entry.index
                                        visible: !entry.modelData.grouped
                                        anchors.fill: parent
                                        radius: 16
                                        color: "#DBEAFE"
                                        AppIcon { anchors.centerIn: parent; codePoint: SupportViewRules.icons_headset; size: 16; color: "#1D4ED8" }
                                    }
                                }
                                Column {
                                    spacing: 3
                                    opacity: entry.pending ? 0.6 : 1
                                    Text {
                                        objectName: "supportAuthor_" + entry.index
                                        visible: entry.pending || !entry.modelData.grouped
                                        anchors.right: entry.mine ? parent.right : undefined
                                        text: entry.mine ? qsTr("support.you") : qsTr("support.team")
                                        textFormat: Text.PlainText
                                        font.pixelSize: 11
                                        font.weight: Font.Bold
                                        color: "#64748B"
                                    }
                                    Rectangle {
                                        id: bubble
                                        anchors.right: entry.mine ? parent.right : undefined
                                        width: Math.min(entry.maxBubble, Math.max(bodyText.implicitWidth, gallery.visible ? gallery.implicitWidth : 0) + 28)
                                        height: bubbleColumn.implicitHeight + 20
                                        radius: 16
                                        color: entry.mine ? "#EFF6FF" : "white"
                                        border.width: 1
                                        border.color: entry.mine ? "#93C5FD" : "#E2E8F0"
                                        Column {
                                            id: bubbleColumn
                                            x: 14
                                            y: 10
                                            width: bubble.width - 28
                                            spacing: 8
                                            Text {
                                                id: bodyText
                                                objectName: "supportBody_" + entry.index
                                                width: Math.min(implicitWidth, parent.width)
                                                text: entry.modelData.body
                                                textFormat: Text.PlainText
                                                wrapMode: Text.Wrap
                                                font.pixelSize: 14
                                                color: "#0F172A"
                                            }
                                            SupportAttachmentGallery {
                                                id: gallery
                                                width: parent.width
                                                attachments: entry.modelData.attachments
                                            }
                                            Row {
                                                visible: entry.pending
                                                spacing: 6
                                                AppSpinner { width: 12; height: 12; strokeWidth: 1.5 }
                                                Text {
                                                    text: qsTr("support.sending")
                                                    textFormat: Text.PlainText
                                                    font.pixelSize: 11
                                                    color: "#64748B"
                                                }
                                            }
                                        }
                                    }
                                    Text {
                                        visible: !entry.pending
                                        anchors.right: entry.mine ? parent.right : undefined
                                        text: entry.pending ? "" : entry.modelData.time
                                        textFormat: Text.PlainText
                                        font.pixelSize: 10
                                        color: "#94A3B8"
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        // ---- bottom bar: none before the ticket is loaded
        Rectangle {
            objectName: "supportClosedNotice"
            visible: page.loaded && page.closed
            Layout.fillWidth: true
            implicitHeight: closedColumn.implicitHeight + 28
            color: "white"
            Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
            ColumnLayout {
                id: closedColumn
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 480)
                spacing: 6
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("support.closed")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("support.closedHint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#64748B"
                }
                AbstractButton {
                    id: closedNewTicket
                    objectName: "supportClosedNewTicket"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                    implicitWidth: closedNewTicketText.implicitWidth + 32
                    implicitHeight: 40
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("support.newTicket")
                    onClicked: page.newTicket()
                    background: Rectangle { radius: 12; color: closedNewTicket.down ? "#1D4ED8" : "#2563EB" }
                    contentItem: Text {
                        id: closedNewTicketText
                        text: qsTr("support.newTicket")
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
        Rectangle {
            objectName: "supportReplyBar"
            visible: page.loaded && !page.closed
            Layout.fillWidth: true
            implicitHeight: replyBox.implicitHeight + 20
            color: "white"
            Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
            Rectangle {
                id: replyBox
                x: screen.wide ? 20 : 10
                y: 10
                width: parent.width - 2 * x
                implicitHeight: replyColumn.implicitHeight + 16
                radius: 16
                color: "#F8FAFC"
                border.width: 1
                border.color: "#E2E8F0"
                ColumnLayout {
                    id: replyColumn
                    x: 12
                    y: 8
                    width: parent.width - 24
                    spacing: 6
                    ScrollView {
                        Layout.fillWidth: true
                        // One line, growing to five.
                        Layout.preferredHeight: Math.min(replyField.implicitHeight,
                                                         Math.ceil(replyField.font.pixelSize * 1.4 * 5) + replyField.topPadding + replyField.bottomPadding)
                        CappedTextArea {
                            id: replyField
                            objectName: "supportReplyField"
                            enabled: !page.sending
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 14
                            placeholderText: qsTr("support.replyPlaceholder")
                            placeholderTextColor: "#94A3B8"
                            inputMethodHints: Qt.ImhNone
                            background: null
                            onEdited: value => page.replyText = value
                            Connections {
                                target: page
                                function onChanged() { replyField.show(page.replyText) }
                            }
                            Keys.onPressed: event => {
                                const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                if (enter && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
                                    event.accepted = true
                                    page.sendFromKeyboard()
                                }
                            }
                        }
                    }
                    // Photos at the start, the count and the send button at the end. Placed by
                    // hand: as a nested row layout it missed the picker turning up once the photo
                    // switch had loaded (the picker kept no width), and a picked photo then hung
                    // out below the bar.
                    Item {
                        id: replyActions
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.max(replyButton.implicitHeight, pickerSlot.visible ? pickerSlot.implicitHeight : 0)
                        SupportAttachmentPicker {
                            id: pickerSlot
                            visible: page.pickerShown
                            x: LayoutMirroring.enabled ? parent.width - width : 0
                            width: Math.max(0, parent.width - replyButton.width - 8
                                                 - (replyRemaining.visible ? replyRemaining.implicitWidth + 8 : 0))
                            list: page.attachments
                            compact: true
                            disabled: page.sending
                        }
                        Text {
                            id: replyRemaining
                            objectName: "supportReplyRemaining"
                            visible: page.remainingShown
                            x: LayoutMirroring.enabled ? replyButton.width + 8 : parent.width - replyButton.width - 8 - width
                            anchors.verticalCenter: replyButton.verticalCenter
                            text: page.remaining
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            color: "#64748B"
                        }
                        Button {
                            id: replyButton
                            objectName: "supportReplySend"
                            x: LayoutMirroring.enabled ? 0 : parent.width - width
                            enabled: !page.sending
                            implicitHeight: 40
                            onClicked: page.send()
                            Accessible.name: qsTr("support.reply")
                            background: Rectangle {
                                radius: 12
                                color: !replyButton.enabled ? "#93C5FD" : (replyButton.down ? "#1D4ED8" : "#2563EB")
                            }
                            contentItem: Row {
                                spacing: 6
                                leftPadding: 6
                                rightPadding: 6
                                AppIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: !page.sending
                                    codePoint: SupportViewRules.icons_send
                                    size: 16
                                    color: "white"
                                }
                                AppSpinner {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: page.sending
                                    width: 16
                                    height: 16
                                    color: "white"
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: qsTr("support.reply")
                                    textFormat: Text.PlainText
                                    font.pixelSize: 14
                                    font.weight: Font.Bold
                                    color: "white"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
