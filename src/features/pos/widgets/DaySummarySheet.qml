import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The end-of-day summary: today's sales, profit and customer dues, and the ways on. Its
// DaySummarySheetState holds the texts and the actions.
PosSheetPopup {
    id: sheet
    objectName: "daySummarySheet"

    required property DaySummarySheetState state

    maxDialogWidth: 400
    onAboutToHide: state.close()
    Connections {
        target: sheet.state
        function onFinished() { sheet.close() }
    }

    component Tile: Rectangle {
        property string label
        property string amount
        property color ink
        radius: 14
        color: Qt.lighter(ink, 1.85)
        implicitHeight: 72
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 2
            Label { text: parent.parent.label; font.pixelSize: 12; color: "#475569" }
            Label {
                objectName: "tileAmount"
                text: parent.parent.amount
                color: parent.parent.ink
                font.pixelSize: 18
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                Layout.fillWidth: true
            }
        }
    }

    contentItem: Flickable {
        clip: true
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 12

            // Hero card.
            Rectangle {
                radius: 18
                implicitHeight: hero.implicitHeight + 32
                Layout.fillWidth: true
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#4F46E5" }
                    GradientStop { position: 1; color: "#7C3AED" }
                }
                ColumnLayout {
                    id: hero
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    RowLayout {
                        spacing: 10
                        Layout.fillWidth: true
                        Rectangle {
                            width: 36; height: 36; radius: 10; color: "#33FFFFFF"
                            AppIcon { anchors.centerIn: parent; codePoint: 0xE17A; size: 18; color: "white" }
                        }
                        ColumnLayout {
                            spacing: 0
                            Layout.fillWidth: true
                            Label { text: qsTr("daySummary.title"); color: "white"; font.pixelSize: 16; font.weight: Font.Bold }
                            Label { objectName: "dateLine"; text: sheet.state.dateLine; color: "#E0E7FF"; font.pixelSize: 12 }
                        }
                        ToolButton {
                            objectName: "daySummaryClose"
                            Accessible.name: qsTr("common.close")
                            onClicked: sheet.state.close()
                            background: Rectangle { radius: 16; color: "#33FFFFFF" }
                            contentItem: AppIcon { codePoint: 0xE1B2; size: 16; color: "white" }
                        }
                    }
                    Label {
                        objectName: "salesLabel"
                        text: sheet.state.salesLabel
                        color: "#E0E7FF"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    Label {
                        objectName: "salesTotal"
                        text: sheet.state.salesTotalText
                        color: "white"
                        font.pixelSize: 34
                        font.weight: Font.Bold
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 14
                        Layout.fillWidth: true
                    }
                }
            }

            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Tile {
                    objectName: "profitTile"
                    label: qsTr("reports.netProfit")
                    amount: sheet.state.profitText
                    ink: sheet.state.profitNegative ? "#DC2626" : "#16A34A"
                }
                Tile {
                    objectName: "duesTile"
                    label: qsTr("pos.todayBaki")
                    amount: sheet.state.duesText
                    ink: "#D97706"
                }
            }

            Label {
                objectName: "unknownProfit"
                visible: sheet.state.unknownProfitNote !== ""
                text: sheet.state.unknownProfitNote
                color: "#64748B"
                font.pixelSize: 12
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }

            Button {
                objectName: "summarySend"
                implicitHeight: 46
                Layout.fillWidth: true
                onClicked: sheet.state.sendToChat()
                background: Rectangle { radius: 12; color: "#16A34A" }
                contentItem: Item {
    implicitHeight: 24
    Row {
                    spacing: 8
                    anchors.centerIn: parent
                    AppIcon { codePoint: 0xE156; size: 16; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: qsTr("payment.sendWhatsApp"); color: "white"; font.weight: Font.Bold; anchors.verticalCenter: parent.verticalCenter }
                }
}
            }
            RowLayout {
                spacing: 10
                Layout.fillWidth: true
                Button {
                    objectName: "summaryDayClose"
                    text: qsTr("dayClose.title")
                    implicitHeight: 44
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: sheet.state.countCash()
                }
                Button {
                    objectName: "summaryReport"
                    text: qsTr("daySummary.viewReport")
                    implicitHeight: 44
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    onClicked: sheet.state.viewReport()
                }
            }
            Button {
                objectName: "summaryDone"
                text: qsTr("daySummary.done")
                flat: true
                Layout.fillWidth: true
                onClicked: sheet.state.close()
            }
        }
    }
}
