import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/support": the organisation's tickets with their status, reply mark and message count, the
// refresh, and the composer of a new ticket. Every decision is SupportScreenState's.
Rectangle {
    id: screen
    objectName: "supportScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool labelled: windowWidth >= 640
    readonly property bool wide: windowWidth >= 768
    readonly property alias pageState: page
    readonly property SupportProvider provider: page.provider
    readonly property var tickets: provider.tickets

    color: "#F8FAFC"

    SupportScreenState {
        id: page
        view: screen
    }
    Component.onDestruction: page.dispose()

    component NewTicketButton: AbstractButton {
        id: nb
        property bool iconOnly: false
        implicitHeight: 44
        implicitWidth: iconOnly ? 44 : nbRow.implicitWidth + 28
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("support.newTicket")
        onClicked: page.openComposer()
        background: Rectangle {
            radius: 12
            color: nb.down ? "#1D4ED8" : "#2563EB"
        }
        contentItem: Item {
            Row {
                id: nbRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE13D; size: 18; color: "white" }
                Text {
                    visible: !nb.iconOnly
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("support.newTicket")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "white"
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: screen.wide ? 24 : 16
        spacing: 16

        // ---- header
        RowLayout {
            Layout.fillWidth: true
            Layout.maximumWidth: 960
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "supportTitle"
                    Layout.fillWidth: true
                    text: qsTr("support.title")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: screen.labelled ? 26 : 20
                    font.weight: Font.Black
                    color: "#0F172A"
                }
                Text {
                    objectName: "supportDesc"
                    visible: screen.wide
                    Layout.fillWidth: true
                    text: qsTr("support.desc")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    color: "#64748B"
                }
            }
            AbstractButton {
                id: refreshButton
                objectName: "supportRefresh"
                implicitWidth: 44
                implicitHeight: 44
                enabled: !screen.provider.refreshing
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("support.refresh")
                ToolTip.visible: hovered
                ToolTip.text: qsTr("support.refresh")
                ToolTip.delay: 500
                onClicked: page.refreshFromButton()
                background: Rectangle {
                    radius: 12
                    color: refreshButton.down ? "#F1F5F9" : "white"
                    border.width: 1
                    border.color: "#E2E8F0"
                }
                contentItem: Item {
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !screen.provider.refreshing
                        codePoint: 0xE145
                        size: 18
                        color: "#475569"
                    }
                    AppSpinner {
                        anchors.centerIn: parent
                        visible: screen.provider.refreshing
                        width: 18
                        height: 18
                    }
                }
            }
            NewTicketButton {
                objectName: screen.labelled ? "supportNewTicket" : "supportNewTicketIcon"
                iconOnly: !screen.labelled
            }
        }

        // ---- body, first match
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            AppSpinner {
                objectName: "supportLoading"
                anchors.centerIn: parent
                visible: screen.provider.loading && screen.tickets.length === 0
                width: 32
                height: 32
            }
            QueryErrorState {
                objectName: "supportError"
                anchors.centerIn: parent
                width: Math.min(parent.width, 480)
                visible: !(screen.provider.loading && screen.tickets.length === 0) && screen.provider.error !== ""
                variant: "page"
                message: screen.provider.error
                onRetry: page.retry()
            }
            ColumnLayout {
                objectName: "supportEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 32, 360)
                visible: !screen.provider.loading && screen.provider.error === "" && screen.tickets.length === 0
                spacing: 10
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 72
                    implicitHeight: 72
                    radius: 36
                    color: "#EFF6FF"
                    AppIcon { anchors.centerIn: parent; codePoint: SupportViewRules.icons_headset; size: 32; color: "#2563EB" }
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("support.emptyTitle")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("support.emptyDesc")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: "#64748B"
                }
                NewTicketButton {
                    objectName: "supportEmptyNewTicket"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 6
                }
            }

            AppRefreshIndicator {
                id: refresher
                anchors.fill: parent
                visible: screen.provider.error === "" && screen.tickets.length > 0
                target: page
                flickable: list

                ListView {
                    id: list
                    objectName: "supportTickets"
                    anchors.fill: parent
                    clip: true
                    spacing: 10
                    boundsBehavior: Flickable.DragOverBounds
                    model: screen.tickets
                    footer: Item { width: 1; height: 96 }
                    delegate: AbstractButton {
                        id: card
                        required property var modelData
                        required property int index
                        objectName: "supportTicket_" + modelData.id
                        width: Math.min(list.width, 960)
                        x: (list.width - width) / 2
                        implicitHeight: cardColumn.implicitHeight + 28
                        focusPolicy: Qt.NoFocus
                        Accessible.name: modelData.subject
                        onClicked: page.openTicket(modelData.id)
                        background: Rectangle {
                            radius: 16
                            color: card.down ? "#F1F5F9" : "white"
                            border.width: 1
                            border.color: "#E2E8F0"
                        }
                        contentItem: Item {
                            ColumnLayout {
                                id: cardColumn
                                x: 16
                                y: 14
                                width: parent.width - 56
                                spacing: 8
                                Item {
                                    Layout.fillWidth: true
                                    implicitHeight: subjectText.implicitHeight
                                    Text {
                                        id: subjectText
                                        width: parent.width - 20
                                        text: card.modelData.subject
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                        color: "#0F172A"
                                    }
                                    // The reply dot right after the subject as drawn.
                                    Rectangle {
                                        objectName: "supportUnread_" + card.modelData.id
                                        visible: card.modelData.hasUnreadReply
                                        x: Math.min(subjectText.contentWidth, subjectText.width) + 8
                                        anchors.verticalCenter: subjectText.verticalCenter
                                        width: 8
                                        height: 8
                                        radius: 4
                                        color: "#2563EB"
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: qsTr("support.newReply")
                                    }
                                }
                                Flow {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    TicketStatusBadge { status: card.modelData.status.wire }
                                    Text {
                                        objectName: "supportCount_" + card.modelData.id
                                        visible: card.modelData.messageCount > 1
                                        height: 22
                                        verticalAlignment: Text.AlignVCenter
                                        text: { Translations ? Translations.locale : ""; return visible ? SupportViewRules.messageCount(card.modelData.messageCount) : "" }
                                        textFormat: Text.PlainText
                                        font.pixelSize: 12
                                        color: "#64748B"
                                    }
                                }
                            }
                            AppIcon {
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                codePoint: 0xE06F
                                size: 18
                                color: "#94A3B8"
                            }
                        }
                    }
                }
            }
        }
    }
}
