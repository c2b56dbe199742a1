import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Tillora

// The barcode sticker dialog: the 2 × 1 inch preview, the label printer line, and Download and
// Print once the sticker is built. It stays open after a print.
AppPopup {
    id: dialog
    objectName: "printStickerDialog"

    property string barcode
    property string productName
    property string priceText
    readonly property alias sticker: sticker

    parent: Overlay.overlay
    width: Math.min(384, (parent ? parent.width : 400) - 32)
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    padding: 20
    background: Rectangle { radius: 20; color: "#FFFFFF" }
    Overlay.modal: Rectangle { color: "#660F172A" }
    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
    }

    StickerDialogState {
        id: sticker
        barcode: dialog.barcode
        productName: dialog.productName
        priceText: dialog.priceText
        onCloseRequested: dialog.close()
    }
    onAboutToShow: sticker.start()

    FileDialog {
        id: saveDialog
        fileMode: FileDialog.SaveFile
        nameFilters: ["PDF (*.pdf)"]
        selectedFile: "file:///" + sticker.fileName
        onAccepted: sticker.saveTo(selectedFile)
    }

    contentItem: Column {
        spacing: 14

        Item {
            width: parent.width
            height: 32
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("barcode.dialogTitle")
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.bold: true
                color: "#0F172A"
            }
            Button {
                anchors.right: parent.right
                width: 32
                height: 32
                flat: true
                Accessible.name: qsTr("common.close")
                contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#64748B" }
                onClicked: dialog.close()
            }
        }
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("barcode.printerSetup").replace("{{size}}", "2\" x 1\"")
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: "#64748B"
        }
        Rectangle {
            objectName: "stickerFrame"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 211
            height: 115
            radius: 8
            color: "#F8FAFC"
            border.width: 1
            border.color: "#E2E8F0"
            Image {
                objectName: "stickerPreview"
                anchors.centerIn: parent
                width: 192
                height: 96
                visible: sticker.previewUrl.length > 0
                source: sticker.previewUrl
                fillMode: Image.PreserveAspectFit
            }
            AppSpinner {
                anchors.centerIn: parent
                visible: sticker.previewUrl.length === 0 && sticker.error.length === 0
                width: 24
                height: 24
            }
            Label {
                anchors.centerIn: parent
                visible: sticker.error.length > 0
                width: parent.width - 16
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                text: sticker.error
                textFormat: Text.PlainText
                color: "#EF4444"
            }
        }
        Row {
            visible: sticker.printerKnown
            width: parent.width
            spacing: 8
            Label {
                width: parent.width - link.width - 8
                elide: Text.ElideRight
                text: sticker.hasLabelPrinter ? sticker.printerLine
                                              : qsTr("printers.hintTitle") + " · " + qsTr("printers.hintSetup")
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: "#475569"
            }
            Label {
                id: link
                objectName: "printerLink"
                text: sticker.hasLabelPrinter ? qsTr("printers.change") : qsTr("printers.hintSetup")
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.bold: true
                color: AppTheme.primary
                TapHandler { onTapped: sticker.openPrinterSettings() }
            }
        }
        Row {
            width: parent.width
            spacing: 8
            Button {
                objectName: "stickerDownload"
                width: (parent.width - 8) / 2
                text: qsTr("barcode.download")
                enabled: sticker.ready
                opacity: enabled ? 1 : 0.6
                onClicked: saveDialog.open()
            }
            Button {
                objectName: "stickerPrint"
                width: (parent.width - 8) / 2
                text: qsTr("barcode.print")
                highlighted: true
                enabled: sticker.ready
                opacity: enabled ? 1 : 0.6
                onClicked: sticker.print()
            }
        }
    }
}
