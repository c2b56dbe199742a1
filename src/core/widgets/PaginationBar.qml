import QtQuick
import QtQuick.Controls
import Tillora

// Back and next buttons and a short run of page numbers under a server-paged list. It only
// reports the page asked for (`pageRequested`); the list loads it and passes `page` back in.
// Nothing shows for one page or none.
Item {
    id: bar
    objectName: "paginationBar"

    property int page: 1
    property int totalPages: 0
    // While the list loads: no control reacts.
    property bool disabled: false
    property real windowWidth: Window.window ? Window.window.width : width
    readonly property string language: Translations ? Translations.locale : "en"
    readonly property bool wide: PaginationRules.showsLabels(windowWidth)
    readonly property bool shown: PaginationRules.shown(totalPages)

    signal pageRequested(int page)

    visible: shown
    implicitWidth: shown ? row.implicitWidth : 0
    implicitHeight: shown ? row.implicitHeight : 0

    component StepButton: AbstractButton {
        id: step
        property bool forward: false
        property bool allowed: false
        height: 40
        leftPadding: 10
        rightPadding: 10
        opacity: allowed ? 1 : 0.2
        scale: pressed && allowed ? 0.95 : 1
        Accessible.role: Accessible.Button
        Accessible.name: text
        onClicked: {
            if (allowed)
                bar.pageRequested(forward ? bar.page + 1 : bar.page - 1)
        }
        Behavior on scale {
            NumberAnimation { duration: AppMotion.duration(100) }
        }
        background: Rectangle {
            radius: 12
            color: "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: Row {
            spacing: 6
            layoutDirection: step.forward ? Qt.RightToLeft : Qt.LeftToRight
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: step.forward ? 0xE06F : 0xE06E // chevron-right, chevron-left
                size: 18
                color: "#475569"
                // Back and forward swap sides in right-to-left languages.
                transform: Scale {
                    xScale: step.mirrored ? -1 : 1
                    origin.x: 9
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.wide
                text: step.text.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 0.5
                color: "#475569"
            }
        }
    }

    Row {
        id: row
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8

        StepButton {
            objectName: "paginationBack"
            text: qsTr("common.back")
            allowed: PaginationRules.canGoBack(bar.page, bar.disabled)
        }

        Repeater {
            model: bar.shown ? PaginationRules.items(bar.page, bar.totalPages) : []

            Item {
                id: slot
                required property int modelData
                readonly property bool current: modelData === bar.page
                width: modelData === 0 ? 24 : 40
                height: 40

                Label {
                    anchors.centerIn: parent
                    visible: slot.modelData === 0
                    text: "…"
                    color: "#94A3B8"
                    font.pixelSize: 14
                }

                AbstractButton {
                    id: pageButton
                    objectName: "paginationPage" + slot.modelData
                    anchors.fill: parent
                    visible: slot.modelData !== 0
                    enabled: !bar.disabled
                    text: PaginationRules.pageText(slot.modelData, bar.language)
                    scale: (slot.current ? 1.1 : 1) * (pressed ? 0.9 : 1)
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    onClicked: bar.pageRequested(slot.modelData)
                    Behavior on scale {
                        NumberAnimation { duration: AppMotion.duration(100) }
                    }
                    background: Rectangle {
                        radius: 10
                        color: slot.current ? AppTheme.primary : "#F1F5F9"
                        // A soft shadow under the current page.
                        Rectangle {
                            z: -1
                            visible: slot.current
                            anchors.fill: parent
                            anchors.topMargin: 3
                            anchors.bottomMargin: -3
                            radius: parent.radius
                            color: "#402563EB"
                        }
                    }
                    contentItem: Label {
                        text: pageButton.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 13
                        font.weight: slot.current ? Font.Bold : Font.DemiBold
                        color: slot.current ? "#FFFFFF" : "#64748B"
                    }
                }
            }
        }

        StepButton {
            objectName: "paginationNext"
            forward: true
            text: qsTr("common.next")
            allowed: PaginationRules.canGoForward(bar.page, bar.totalPages, bar.disabled)
        }
    }
}
