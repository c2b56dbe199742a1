import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The sheet offered for a scanned code nobody knows: link it to one of the shop's products, or
// create a new product with it. `barcode` may change while it is open (a rescan); the list
// follows. Hosts open it, take `linked` / `createNew`, and close it themselves.
AppPopup {
    id: sheet
    objectName: "smartLinkSheet"

    property string barcode: ""
    readonly property alias state: linkState

    signal linked(string productId, string name)
    signal createNew(string code)

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    parent: Overlay.overlay
    // A bottom sheet, at most 640 wide and centred on a wide window (a list across a whole
    // desktop screen is hard to read).
    width: Math.min(windowWidth, 640)
    height: Math.round(windowHeight * 0.85)
    x: Math.round((windowWidth - width) / 2)
    y: windowHeight - height
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: "#660F172A" }

    SmartLinkSheetState {
        id: linkState
        barcode: sheet.barcode
        onLinked: (productId, name) => {
            sheet.close()
            sheet.linked(productId, name)
        }
    }

    background: Rectangle {
        color: "#FFFFFF"
        radius: 24
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    contentItem: ColumnLayout {
        spacing: 12

        // ---- header
        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 0
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Rectangle {
                    implicitWidth: 44; implicitHeight: 44; radius: 12
                    color: "#DBEAFE"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE258; size: 22; color: "#2563EB" } // scan-line
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("pos.newBarcodeDetected")
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        color: "#0F172A"
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "linkSheetCode"
                        Layout.fillWidth: true
                        text: linkState.barcode
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        color: "#475569"
                        elide: Text.ElideRight
                    }
                }
                RoundButton {
                    objectName: "linkSheetClose"
                    flat: true
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("common.close")
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#64748B" }
                    onClicked: sheet.close()
                }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("pos.isThisYourProduct")
                color: "#334155"
                wrapMode: Text.Wrap
            }
            TextField {
                objectName: "linkSheetSearch"
                Layout.fillWidth: true
                placeholderText: qsTr("pos.searchProducts")
                leftPadding: LayoutMirroring.enabled ? 10 : 36
                rightPadding: LayoutMirroring.enabled ? 36 : 10
                implicitHeight: 44
                background: Rectangle { radius: 12; color: "#F1F5F9"; border.color: parent.activeFocus ? "#2563EB" : "transparent" }
                onTextEdited: linkState.query = text
                AppIcon { anchors.left: parent.left; anchors.leftMargin: 10; anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE151; size: 16; color: "#94A3B8" }
            }
        }

        // ---- list
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: linkState.loading
                running: visible
            }
            ColumnLayout {
                anchors.centerIn: parent
                visible: !linkState.loading && linkState.shown.length === 0
                spacing: 8
                AppIcon { Layout.alignment: Qt.AlignHCenter; codePoint: 0xE4AD; size: 28; color: "#94A3B8" } // search-x
                Label { objectName: "linkSheetEmpty"; text: qsTr(linkState.emptyKey); color: "#64748B" }
            }
            ListView {
                id: list
                objectName: "linkSheetList"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                visible: !linkState.loading && linkState.shown.length > 0
                clip: true
                spacing: 8
                model: linkState.shown
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    readonly property string status: linkState.stockStatus(modelData.stock, modelData.lowStockThreshold)
                    readonly property color tint: status === "ok" ? "#16A34A" : (status === "low" ? "#D97706" : "#DC2626")
                    objectName: "suggestion_" + modelData.id
                    width: list.width
                    height: 64
                    radius: 12
                    color: "#FFFFFF"
                    border.color: "#E2E8F0"
                    opacity: linkState.linking ? 0.5 : 1

                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        Rectangle {
                            implicitWidth: 32; implicitHeight: 32; radius: 8
                            color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.12)
                            Rectangle { anchors.centerIn: parent; width: 10; height: 10; radius: 5; color: row.tint }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.name
                                textFormat: Text.PlainText
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                readonly property string code: row.modelData.barcode ? String(row.modelData.barcode) : ""
                                readonly property string category: row.modelData.category ? String(row.modelData.category) : ""
                                visible: text !== ""
                                text: code + (category !== "" ? (code !== "" ? " • " : "") + category : "")
                                textFormat: Text.PlainText
                                font.family: "monospace"
                                font.pixelSize: 12
                                color: "#64748B"
                                elide: Text.ElideRight
                            }
                        }
                        ColumnLayout {
                            spacing: 2
                            Label {
                                Layout.alignment: Qt.AlignRight
                                text: linkState.priceText(row.modelData.sellingPrice)
                                font.weight: Font.Bold
                                color: "#0F172A"
                            }
                            Rectangle {
                                Layout.alignment: Qt.AlignRight
                                implicitWidth: chip.implicitWidth + 12
                                implicitHeight: chip.implicitHeight + 4
                                radius: 6
                                color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, 0.12)
                                Label {
                                    id: chip
                                    anchors.centerIn: parent
                                    text: linkState.stockText(row.modelData.stock, row.modelData.lowStockThreshold)
                                    font.pixelSize: 11
                                    color: row.tint
                                }
                            }
                        }
                    }
                    // A MouseArea, not a TapHandler: it takes the press, so the tap stops here
                    // instead of also reaching the product tile under the sheet.
                    MouseArea {
                        objectName: "suggestionTap"
                        anchors.fill: parent
                        enabled: !linkState.linking
                        cursorShape: Qt.PointingHandCursor
                        onClicked: linkState.link(row.modelData.id)
                    }
                }
            }
        }

        // ---- footer
        Button {
            objectName: "linkSheetCreate"
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.topMargin: 0
            focusPolicy: Qt.NoFocus
            contentItem: RowLayout {
                spacing: 8
                Item { Layout.fillWidth: true }
                AppIcon { codePoint: 0xE13D; size: 18; color: "#FFFFFF" } // plus
                Label { text: qsTr("pos.createAsNew"); color: "#FFFFFF"; font.weight: Font.Bold }
                Item { Layout.fillWidth: true }
            }
            background: Rectangle { radius: 12; color: "#2563EB"; implicitHeight: 48 }
            onClicked: {
                const code = linkState.barcode
                sheet.close()
                sheet.createNew(code)
            }
        }
    }
}
