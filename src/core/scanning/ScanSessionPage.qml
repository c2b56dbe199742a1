import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The page for scanning many items in a row: the camera on top, the scanned items below with
// their quantities, and the host's footer. The host owns the items and rebuilds `items`
// (objects with key, name, detail, amount, quantity, quantityText, canIncrease, canDecrease,
// typedQuantity) after every change; the page finds the row a scan added or grew, highlights
// it for a moment and names it in the chip over the camera.
Rectangle {
    id: page
    objectName: "scanSessionPage"

    property string title: ""
    property var items: []
    property bool paused: false
    property real safeTop: 0
    property real safeBottom: 0
    // The host's footer (totals and buttons).
    property Component footer: null
    // In place of a row's quantity buttons, when set: the host's own control for the row
    // (it reads `modelData`).
    property Component trailing: null

    signal detected(string code)
    signal closeRequested()
    signal increase(string key)
    signal decrease(string key)
    signal quantityTyped(string key, real quantity)

    readonly property real topOffset: Math.max(12, safeTop + 8)
    readonly property alias session: sessionState

    color: "#0B1120"

    // The page covers the screen it was opened over: a tap or wheel on an empty part of it must
    // not reach (and add) a product tile below. First child, so everything on the page is above.
    MouseArea {
        objectName: "scanSessionBlocker"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }

    ScanSessionState {
        id: sessionState
        onScrollRequested: key => scrollTimer.restartFor(key)
    }
    Component.onCompleted: sessionState.updateFrom(items)
    onItemsChanged: sessionState.updateFrom(items)

    // After the frame: scroll the scanned row to the middle, while shown and on screen.
    Timer {
        id: scrollTimer
        property string key: ""
        interval: 0
        function restartFor(k) { key = k; restart() }
        onTriggered: {
            if (!page.visible)
                return
            for (let i = 0; i < page.items.length; ++i) {
                if (page.items[i].key !== key)
                    continue
                const target = Math.max(0, Math.min(list.contentHeight - list.height,
                    i * (list.rowHeight + list.spacing) - (list.height - list.rowHeight) / 2))
                scrollAnimation.to = target
                scrollAnimation.restart()
                return
            }
        }
    }
    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: AppMotion.duration(250)
        easing.type: Easing.OutCubic
    }

    // ---- camera pane
    Item {
        id: pane
        objectName: "scanSessionPane"
        width: parent.width
        height: sessionState.paneHeight(page.height)

        BarcodeScannerOverlay {
            anchors.fill: parent
            bare: true
            fullScreen: true
            paused: page.paused
            insetTop: page.topOffset + 48
            insetBottom: 76
            onDetected: code => page.detected(code)
            onCloseRequested: page.closeRequested()
        }

        Rectangle {
            width: parent.width
            height: page.topOffset + 56
            gradient: Gradient {
                GradientStop { position: 0; color: "#B3000000" }
                GradientStop { position: 1; color: "#00000000" }
            }
        }
        RowLayout {
            x: 12
            y: page.topOffset
            width: parent.width - 24
            Item { implicitWidth: 40 }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.title
                color: "#FFFFFF"
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            RoundButton {
                objectName: "scanSessionClose"
                implicitWidth: 40; implicitHeight: 40
                focusPolicy: Qt.NoFocus
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.close")
                Accessible.name: qsTr("common.close")
                background: Rectangle { radius: 20; color: "#66000000" }
                contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#FFFFFF" }
                onClicked: page.closeRequested()
            }
        }

        // The chip: the name of what was just scanned, else the aiming hint.
        Rectangle {
            id: chip
            objectName: "scanSessionChip"
            readonly property bool recent: sessionState.recentName !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height - 36 - height
            width: Math.min(chipRow.implicitWidth + 24, parent.width - 48)
            height: 32
            radius: 16
            color: recent ? "#16A34A" : "#99000000"
            Accessible.role: Accessible.StaticText
            Accessible.name: recent ? sessionState.recentName : qsTr("scan.aimHint")
            RowLayout {
                id: chipRow
                anchors.centerIn: parent
                width: Math.min(implicitWidth, chip.width - 24)
                spacing: 6
                AppIcon { visible: chip.recent; codePoint: 0xE06C; size: 14; color: "#FFFFFF" } // check
                Label {
                    objectName: "scanSessionChipText"
                    Layout.fillWidth: true
                    text: chip.recent ? sessionState.recentName : qsTr("scan.aimHint")
                    textFormat: Text.PlainText
                    color: "#FFFFFF"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
            }
            // Every new highlight, also for the same name, fades and grows the chip in.
            Connections {
                target: sessionState
                function onHighlightCounterChanged() {}
                function onHighlightChanged() { chipAnimation.restart() }
            }
            ParallelAnimation {
                id: chipAnimation
                NumberAnimation { target: chip; property: "opacity"; from: 0; to: 1; duration: AppMotion.duration(150) }
                NumberAnimation { target: chip; property: "scale"; from: 0.9; to: 1; duration: AppMotion.duration(150) }
            }
        }
    }

    // ---- the sheet
    Rectangle {
        id: sheet
        y: pane.height - 24
        width: parent.width
        height: parent.height - y
        radius: 20
        color: "#F8FAFC"

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                implicitWidth: 40; implicitHeight: 4; radius: 2
                color: "#CBD5E1"
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 16
                Label {
                    text: qsTr("scan.addedItems")
                    font.weight: Font.Bold
                    font.pixelSize: 15
                    color: "#0F172A"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                }
                Rectangle {
                    implicitWidth: countLabel.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: "#DBEAFE"
                    Label { id: countLabel; objectName: "scanSessionCount"; anchors.centerIn: parent; text: String(page.items.length); color: "#1D4ED8"; font.weight: Font.Bold; font.pixelSize: 12 }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    objectName: "scanSessionEmpty"
                    anchors.centerIn: parent
                    visible: page.items.length === 0
                    spacing: 6
                    AppIcon { Layout.alignment: Qt.AlignHCenter; codePoint: 0xE258; size: 32; color: "#94A3B8" } // scan-line
                    Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("scan.emptyTitle"); font.weight: Font.Bold; color: "#334155" }
                    Label { Layout.alignment: Qt.AlignHCenter; text: qsTr("scan.emptyHint"); color: "#64748B"; font.pixelSize: 12 }
                }

                ListView {
                    id: list
                    objectName: "scanSessionList"
                    readonly property real rowHeight: 64
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    visible: page.items.length > 0
                    clip: true
                    spacing: 8
                    model: page.items
                    delegate: Rectangle {
                        id: row
                        required property var modelData
                        readonly property bool highlighted: sessionState.highlightedKey === modelData.key
                        objectName: "scanRow_" + modelData.key
                        width: list.width
                        height: list.rowHeight
                        radius: 12
                        color: highlighted ? "#F0FDF4" : "#FFFFFF"
                        border.color: highlighted ? "#22C55E" : "#E2E8F0"
                        border.width: highlighted ? 2 : 1
                        Behavior on color { ColorAnimation { duration: AppMotion.duration(500) } }
                        Behavior on border.color { ColorAnimation { duration: AppMotion.duration(500) } }

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 8
                            spacing: 8
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label { Layout.fillWidth: true; text: row.modelData.name; textFormat: Text.PlainText; font.weight: Font.Bold; elide: Text.ElideRight; color: "#0F172A" }
                                RowLayout {
                                    Layout.fillWidth: true
                                    Label { Layout.fillWidth: true; text: row.modelData.detail || ""; textFormat: Text.PlainText; elide: Text.ElideRight; color: "#64748B"; font.pixelSize: 12 }
                                    Label { visible: !!row.modelData.amount; text: row.modelData.amount || ""; font.weight: Font.Bold; font.pixelSize: 12; color: "#0F172A" }
                                }
                            }
                            Loader {
                                visible: page.trailing !== null
                                active: visible
                                property var modelData: row.modelData
                                sourceComponent: page.trailing
                            }
                            Rectangle {
                                visible: page.trailing === null
                                implicitWidth: controls.implicitWidth + 8
                                implicitHeight: 40
                                radius: 20
                                color: "#F1F5F9"
                                RowLayout {
                                    id: controls
                                    anchors.centerIn: parent
                                    spacing: 2
                                    RoundButton {
                                        objectName: "scanRowMinus"
                                        implicitWidth: 32; implicitHeight: 32
                                        flat: true
                                        focusPolicy: Qt.NoFocus
                                        enabled: row.modelData.canDecrease !== false
                                        ToolTip.visible: hovered
                                        ToolTip.text: qsTr("scan.decrease")
                                        Accessible.name: qsTr("scan.decrease")
                                        contentItem: AppIcon { codePoint: 0xE11C; size: 16; color: "#334155" } // minus
                                        onClicked: { sessionState.markByHand(row.modelData.key); page.decrease(row.modelData.key) }
                                    }
                                    // The quantity, typed by tapping it.
                                    Item {
                                        implicitWidth: Math.max(40, shown.implicitWidth + 8)
                                        implicitHeight: 32
                                        Label {
                                            id: shown
                                            objectName: "scanRowQuantity"
                                            anchors.centerIn: parent
                                            visible: !edit.visible
                                            text: row.modelData.quantityText
                                            font.weight: Font.Bold
                                            color: "#0F172A"
                                            Accessible.role: Accessible.Button
                                            Accessible.name: qsTr("purchases.quantity")
                                            MouseArea {
                                                anchors.fill: parent
                                                anchors.margins: -6
                                                enabled: row.modelData.typedQuantity === true
                                                onClicked: {
                                                    edit.text = sessionState.quantityEditText(row.modelData.quantity)
                                                    edit.visible = true
                                                    edit.selectAll()
                                                    edit.forceActiveFocus()
                                                }
                                            }
                                        }
                                        TextField {
                                            id: edit
                                            objectName: "scanRowQuantityEdit"
                                            anchors.centerIn: parent
                                            width: 56
                                            visible: false
                                            horizontalAlignment: Text.AlignHCenter
                                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                                            function commit() {
                                                if (!visible)
                                                    return
                                                visible = false
                                                const value = sessionState.acceptTypedQuantity(text)
                                                if (value > 0) {
                                                    sessionState.markByHand(row.modelData.key)
                                                    page.quantityTyped(row.modelData.key, value)
                                                }
                                            }
                                            onAccepted: commit()
                                            onActiveFocusChanged: if (!activeFocus) commit()
                                        }
                                    }
                                    RoundButton {
                                        objectName: "scanRowPlus"
                                        implicitWidth: 32; implicitHeight: 32
                                        flat: true
                                        focusPolicy: Qt.NoFocus
                                        enabled: row.modelData.canIncrease !== false
                                        ToolTip.visible: hovered
                                        ToolTip.text: qsTr("scan.increase")
                                        Accessible.name: qsTr("scan.increase")
                                        contentItem: AppIcon { codePoint: 0xE13D; size: 16; color: "#334155" } // plus
                                        onClicked: { sessionState.markByHand(row.modelData.key); page.increase(row.modelData.key) }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // The host's footer.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: footerLoader.implicitHeight + 12 + Math.max(12, page.safeBottom + 8)
                color: "#FFFFFF"
                Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
                Loader {
                    id: footerLoader
                    x: 16
                    y: 12
                    width: parent.width - 32
                    sourceComponent: page.footer
                }
            }
        }
    }
}
