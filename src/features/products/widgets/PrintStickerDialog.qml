import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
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

    // The footer's two equal buttons: Download outlined, Print filled; 60 % until the PDF exists.
    component StickerFooterButton: Rectangle {
        id: footerButton
        property bool primary: false
        property int iconCode: 0
        property string label
        signal tapped()
        height: 44
        radius: 12
        color: primary ? (footerHover.hovered && enabled ? "#1D4ED8" : AppTheme.primary)
                       : (footerHover.hovered && enabled ? "#F1F5F9" : "#FFFFFF")
        border.width: primary ? 0 : 1
        border.color: "#CBD5E1"
        opacity: enabled ? 1 : 0.6
        Accessible.role: Accessible.Button
        Accessible.name: label
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: footerButton.iconCode
                size: 16
                color: footerButton.primary ? "#FFFFFF" : "#0F172A"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: footerButton.label
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.bold: true
                color: footerButton.primary ? "#FFFFFF" : "#0F172A"
            }
        }
        HoverHandler { id: footerHover }
        TapHandler { enabled: footerButton.enabled; onTapped: footerButton.tapped() }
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
            Rectangle {
                objectName: "stickerClose"
                anchors.right: parent.right
                width: 32
                height: 32
                radius: 10
                color: closeHover.hovered ? "#F1F5F9" : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("common.close")
                AppIcon { anchors.centerIn: parent; codePoint: 0xE1B2; size: 18; color: "#64748B" }
                HoverHandler { id: closeHover }
                TapHandler { onTapped: dialog.close() }
                ToolTip.visible: closeHover.hovered
                ToolTip.text: qsTr("common.close")
            }
        }
        Label {
            width: parent.width
            wrapMode: Text.Wrap
            text: sticker.sizeLine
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
        // The label printer: an invite to set one up, or its name and paper with a change link.
        Rectangle {
            objectName: "printerStatus"
            visible: sticker.printerKnown
            width: parent.width
            height: printerRow.implicitHeight + 20
            radius: 12
            color: sticker.hasLabelPrinter ? "#F8FAFC" : "#FFFBEB"
            border.width: 1
            border.color: sticker.hasLabelPrinter ? "#E2E8F0" : "#FDE68A"
            RowLayout {
                id: printerRow
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                AppIcon {
                    codePoint: 0xE141 // printer
                    size: 16
                    color: sticker.hasLabelPrinter ? "#475569" : "#B45309"
                }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        width: parent.width
                        elide: Text.ElideRight
                        text: sticker.hasLabelPrinter ? sticker.printerLine : qsTr("printers.hintTitle")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: sticker.hasLabelPrinter ? Font.Normal : Font.DemiBold
                        color: sticker.hasLabelPrinter ? "#475569" : "#92400E"
                    }
                    Label {
                        objectName: "printerInvite"
                        visible: !sticker.hasLabelPrinter
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("printers.hintSetup")
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.bold: true
                        color: AppTheme.primary
                        TapHandler { onTapped: sticker.openPrinterSettings() }
                    }
                }
                Label {
                    objectName: "printerLink"
                    visible: sticker.hasLabelPrinter
                    text: qsTr("printers.change")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.bold: true
                    color: AppTheme.primary
                    TapHandler { onTapped: sticker.openPrinterSettings() }
                }
            }
        }
        Row {
            width: parent.width
            spacing: 8
            StickerFooterButton {
                objectName: "stickerDownload"
                width: (parent.width - 8) / 2
                iconCode: 0xE0B2 // download
                label: qsTr("barcode.download")
                enabled: sticker.ready
                onTapped: saveDialog.open()
            }
            StickerFooterButton {
                objectName: "stickerPrint"
                width: (parent.width - 8) / 2
                primary: true
                iconCode: 0xE141 // printer
                label: qsTr("barcode.print")
                enabled: sticker.ready
                onTapped: sticker.print()
            }
        }
    }
}
