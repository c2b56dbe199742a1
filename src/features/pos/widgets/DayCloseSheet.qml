import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The day-close sheet: the day's cash movements, the opening float and the counted cash, the
// expected cash and the verdict, and Save; or the saved close when the day is already closed.
// Its DayCloseSheetState holds the rules, the load and the save.
PosSheetPopup {
    id: sheet
    objectName: "dayCloseSheet"

    required property DayCloseSheetState state

    readonly property color frameColor: {
        switch (state.verdictKind) {
        case "exact": return "#16A34A"
        case "short": return "#DC2626"
        case "over": return "#D97706"
        }
        return "#0D9488"
    }

    maxDialogWidth: 400
    onAboutToHide: state.close()
    Connections {
        target: sheet.state
        function onFinished() { sheet.close() }
    }

    // A decimal field whose edits the state accepts or refuses (a refused keystroke leaves the
    // last accepted text, caret at the end).
    component AmountInput: TextField {
        id: input
        property var edit: null
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onTextEdited: {
            const accepted = input.edit(text)
            if (accepted !== text) {
                text = accepted
                cursorPosition = accepted.length
            }
        }
    }

    component Figure: ColumnLayout {
        property string label
        property string amount
        property color ink: "#0F172A"
        spacing: 2
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Label { text: parent.label; font.pixelSize: 11; color: "#64748B"; Layout.alignment: Qt.AlignHCenter }
        Label {
            text: parent.amount
            color: parent.ink
            font.pixelSize: 16
            font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        // Header.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                width: 40; height: 40; radius: 12; color: "#CCFBF1"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE052; size: 20; color: "#0D9488" }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label { text: qsTr("dayClose.title"); font.pixelSize: 17; font.weight: Font.DemiBold }
                Label {
                    text: qsTr("dayClose.hint")
                    color: "#64748B"
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            NumpadSheetCloseButton {
                objectName: "dayCloseClose"
                onClicked: sheet.state.close()
            }
        }

        Flickable {
            id: body
            clip: true
            contentHeight: bodyColumn.implicitHeight
            implicitHeight: Math.min(bodyColumn.implicitHeight, 480)
            boundsBehavior: Flickable.StopAtBounds
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                id: bodyColumn
                width: body.width
                spacing: 12

                // Loading.
                ColumnLayout {
                    visible: sheet.state.loading
                    spacing: 12
                    Layout.fillWidth: true
                    Rectangle { implicitHeight: 60; radius: 14; color: "#F1F5F9"; Layout.fillWidth: true }
                    Rectangle { implicitHeight: 200; radius: 14; color: "#F1F5F9"; Layout.fillWidth: true }
                    Rectangle { implicitHeight: 110; radius: 14; color: "#F1F5F9"; Layout.fillWidth: true }
                }

                // Load error.
                ColumnLayout {
                    objectName: "dayCloseError"
                    visible: sheet.state.loadError !== ""
                    spacing: 8
                    Layout.fillWidth: true
                    AppIcon { codePoint: 0xE077; size: 28; color: "#DC2626"; Layout.alignment: Qt.AlignHCenter }
                    Label {
                        text: sheet.state.loadError
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: "#DC2626"
                        Layout.fillWidth: true
                    }
                }

                // Already closed.
                Rectangle {
                    objectName: "savedClose"
                    visible: sheet.state.alreadyClosed
                    radius: 16
                    color: "#F0FDF4"
                    implicitHeight: savedColumn.implicitHeight + 24
                    Layout.fillWidth: true
                    ColumnLayout {
                        id: savedColumn
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        Row {
                            spacing: 8
                            Layout.alignment: Qt.AlignHCenter
                            AppIcon { codePoint: 0xE226; size: 18; color: "#16A34A"; anchors.verticalCenter: parent.verticalCenter }
                            Label { text: qsTr("dayClose.alreadyClosed"); font.weight: Font.DemiBold; color: "#15803D" }
                        }
                        RowLayout {
                            objectName: "savedUser"
                            visible: sheet.state.savedUserName !== ""
                            spacing: 6
                            Layout.alignment: Qt.AlignHCenter
                            Layout.maximumWidth: savedColumn.width
                            AppIcon { codePoint: 0xE19F; size: 14; color: "#64748B" }
                            Label {
                                text: sheet.state.savedUserName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "#475569"
                                Layout.fillWidth: true
                            }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            Figure { label: qsTr("dayClose.expected"); amount: sheet.state.savedExpectedText }
                            Figure { label: qsTr("dayClose.counted"); amount: sheet.state.savedCountedText }
                            Figure {
                                objectName: "savedDifference"
                                label: qsTr("dayClose.difference")
                                amount: sheet.state.savedDifferenceText
                                ink: sheet.state.savedShort ? "#DC2626" : "#16A34A"
                            }
                        }
                    }
                }

                // Day open: opening float, ledger, count.
                ColumnLayout {
                    objectName: "dayOpen"
                    visible: sheet.state.saveBarShown
                    spacing: 12
                    Layout.fillWidth: true

                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        AppIcon { codePoint: 0xE204; size: 18; color: "#0D9488" }
                        Label { text: qsTr("dayClose.openingFloat"); font.weight: Font.DemiBold; Layout.fillWidth: true }
                        AmountInput {
                            objectName: "openingFloat"
                            edit: function(t) { return sheet.state.editOpeningFloat(t) }
                            placeholderText: sheet.state.openingFloatHint
                            horizontalAlignment: TextInput.AlignRight
                            leftPadding: LayoutMirroring.enabled ? 8 : 24
                            rightPadding: LayoutMirroring.enabled ? 24 : 8
                            implicitWidth: 120
                            implicitHeight: 40
                            Label {
                                text: sheet.state.currencySymbol
                                color: "#64748B"
                                anchors.left: parent.left
                                anchors.leftMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }

                    Rectangle {
                        radius: 16
                        color: "#F8FAFC"
                        border.color: "#E2E8F0"
                        implicitHeight: ledger.implicitHeight + 24
                        Layout.fillWidth: true
                        ColumnLayout {
                            id: ledger
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 8
                            // The rows sit in a plain Column: a layout that holds a Repeater's
                            // delegates directly can keep a destroyed row when the day's figures
                            // replace them, and crash at its next polish.
                            Column {
                                spacing: 8
                                Layout.fillWidth: true
                                Repeater {
                                    model: sheet.state.rows
                                    RowLayout {
                                        required property var modelData
                                        required property int index
                                        readonly property color ink: modelData.zero ? "#94A3B8" : (modelData.inflow ? "#16A34A" : "#DC2626")
                                        objectName: "ledger_" + modelData.labelKey
                                        spacing: 8
                                        width: parent ? parent.width : 0
                                        Rectangle {
                                            width: 26; height: 26; radius: 13
                                            color: Qt.lighter(parent.ink, 1.8)
                                            AppIcon {
                                                anchors.centerIn: parent
                                                codePoint: modelData.inflow ? 0xE13D : 0xE11C
                                                size: 14
                                                color: parent.parent.ink
                                            }
                                        }
                                        Label { text: qsTr(modelData.labelKey); color: "#334155"; Layout.fillWidth: true }
                                        Label {
                                            objectName: "amount"
                                            text: modelData.text
                                            color: parent.ink
                                            font.weight: Font.DemiBold
                                        }
                                    }
                                }
                            }
                            Rectangle { color: "#E2E8F0"; implicitHeight: 1; Layout.fillWidth: true }
                            RowLayout {
                                Layout.fillWidth: true
                                Label { text: qsTr("dayClose.expected"); font.weight: Font.DemiBold; Layout.fillWidth: true }
                                Label {
                                    objectName: "expectedCash"
                                    text: sheet.state.expectedText
                                    font.pixelSize: 22
                                    font.weight: Font.Bold
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "countCard"
                        radius: 16
                        color: "white"
                        border.width: 2
                        border.color: sheet.frameColor
                        implicitHeight: countColumn.implicitHeight + 24
                        Layout.fillWidth: true
                        Behavior on border.color { ColorAnimation { duration: AppMotion.duration(200) } }
                        ColumnLayout {
                            id: countColumn
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 8
                            Label { text: qsTr("dayClose.counted"); color: "#475569"; Layout.alignment: Qt.AlignHCenter }
                            AmountInput {
                                objectName: "countedCash"
                                edit: function(t) { return sheet.state.editCounted(t) }
                                placeholderText: "0"
                                horizontalAlignment: TextInput.AlignHCenter
                                font.pixelSize: 26
                                font.weight: Font.Bold
                                implicitHeight: 56
                                leftPadding: 36
                                rightPadding: 36
                                Layout.fillWidth: true
                                Label {
                                    text: sheet.state.currencySymbol
                                    font.pixelSize: 20
                                    color: "#64748B"
                                    anchors.left: parent.left
                                    anchors.leftMargin: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                            Row {
                                objectName: "verdict"
                                visible: sheet.state.verdictKind !== ""
                                spacing: 6
                                Layout.alignment: Qt.AlignHCenter
                                Accessible.role: Accessible.AlertMessage
                                Accessible.name: sheet.state.verdictText
                                AppIcon {
                                    codePoint: sheet.state.verdictKind === "exact" ? 0xE06C : 0xE077
                                    size: 16
                                    color: sheet.frameColor
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Label {
                                    objectName: "verdictText"
                                    text: sheet.state.verdictText
                                    color: sheet.frameColor
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                    }
                }
            }
        }

        // Save bar.
        Button {
            objectName: "dayCloseSave"
            visible: sheet.state.saveBarShown
            enabled: sheet.state.canSave
            implicitHeight: 48
            Layout.fillWidth: true
            onClicked: sheet.state.save()
            background: Rectangle { radius: 12; color: parent.enabled ? "#0D9488" : "#94A3B8" }
            contentItem: Item {
    implicitHeight: 24
    Row {
                spacing: 8
                anchors.centerIn: parent
                AppSpinner {
                    visible: sheet.state.saving
                    color: "white"
                    width: 16; height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                AppIcon {
                    visible: !sheet.state.saving
                    codePoint: 0xE06C
                    size: 16
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: qsTr("dayClose.save")
                    color: "white"
                    font.weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
}
        }
    }
}
