import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The barcode manager's camera sheet: 80 % of the window high from the bottom edge, a header,
// the framed scanner and a cancel bar. The first detection closes it and hands the code over;
// the camera runs only while the sheet is open.
AppPopup {
    id: sheet
    objectName: "barcodeScanSheet"

    signal scanned(string code)
    property bool _done: false

    parent: Overlay.overlay
    width: parent ? parent.width : 400
    height: parent ? Math.round(parent.height * 0.8) : 600
    x: 0
    y: parent ? parent.height - height : 0
    padding: 0
    background: Item {}
    Overlay.modal: Rectangle { color: "#660F172A" }
    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
    onAboutToShow: _done = false

    contentItem: Rectangle {
        color: "#FFFFFF"
        radius: 20
        // Square off the bottom corners: only the top ones are round.
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: "#FFFFFF" }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 16
            spacing: 0

            Column {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 20
                spacing: 4
                Label {
                    width: parent.width
                    text: qsTr("barcode.scanTitle")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 17
                    font.bold: true
                    color: "#0F172A"
                }
                Label {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("barcode.scanDesc")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#64748B"
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 12
                active: sheet.opened || sheet.visible
                sourceComponent: BarcodeScannerOverlay {
                    onDetected: code => {
                        if (sheet._done)
                            return
                        sheet._done = true
                        sheet.scanned(code)
                        sheet.close()
                    }
                    onCloseRequested: sheet.close()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                color: "#FFFFFF"
                Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
                Button {
                    objectName: "barcodeScanCancel"
                    anchors.centerIn: parent
                    width: parent.width - 40
                    height: 44
                    flat: true
                    text: qsTr("common.cancel")
                    font.bold: true
                    onClicked: sheet.close()
                }
            }
        }
    }
}
