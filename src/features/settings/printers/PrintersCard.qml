import QtQuick
import QtQuick.Controls
import Tillora

// This device's printer profiles: one row per printer with its default mark and actions, the add button, and the
// defaults in the footnote; or the empty state with the add button.
SettingsCard {
    id: card
    objectName: "printersCard"

    readonly property alias cardState: printers
    PrintersCardState { id: printers }
    Component.onDestruction: printers.viewGone()

    icon: 0xE141 // printer
    title: qsTr("printers.title")
    description: qsTr("printers.desc")
    footnote: {
        const language = Translations ? Translations.locale : ""
        return printers.footnote
    }
    body: Column {
        id: content
        spacing: 0

        // Empty: the printer icon, the two texts and the add button, centred.
        Column {
            objectName: "printersEmpty"
            visible: printers.empty
            width: content.width
            topPadding: 8
            bottomPadding: 8
            spacing: 8
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                codePoint: 0xE141 // printer
                size: 36
                color: "#CBD5E1"
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("printers.empty")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#0F172A"
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("printers.emptyDesc")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#64748B"
            }
            Item { width: 1; height: 4 }
            PrinterAddButton {
                objectName: "printersAddEmpty"
                anchors.horizontalCenter: parent.horizontalCenter
                onClicked: printers.add()
            }
        }

        // A plain Column: a Repeater with a changing model directly in a layout crashes at the next polish.
        Column {
            objectName: "printerRows"
            visible: !printers.empty
            width: content.width
            spacing: 8
            Repeater {
                model: printers.rows
                PrinterRow {
                    objectName: "printer-row-" + modelData.id
                    width: content.width
                    row: modelData
                    onTestPrint: printers.testPrint(modelData.id)
                    onMakeDefault: printers.makeDefault(modelData.id)
                    onEdit: printers.edit(modelData.id)
                    onRemove: printers.remove(modelData.id)
                }
            }
            Item { width: 1; height: 1 }
            PrinterAddButton {
                objectName: "printersAdd"
                onClicked: printers.add()
            }
        }
    }
}
