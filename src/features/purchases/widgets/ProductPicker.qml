import QtQuick
import QtQuick.Controls
import Tillora

// The product picker of the purchase forms, opened by showProductPickerDialog and
// showProductMultiPickerDialog: from AppTheme.sheetDialogFrom wide a centred card at most
// 480 wide, below it a bottom sheet over the whole window. Every decision is its
// ProductPickerState's; this view shows the rows it gives and hands taps back.
AppPopup {
    id: picker
    objectName: "productPicker"

    required property ProductPickerState state

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool asDialog: windowWidth >= AppTheme.sheetDialogFrom
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    parent: Overlay.overlay
    width: asDialog ? Math.min(PurchaseFormRules.pickerDialogMaxWidth, windowWidth - 32) : windowWidth
    height: Math.min(implicitHeight, asDialog ? windowHeight - 32 : windowHeight * PurchaseFormRules.sheetMaxHeight)
    x: asDialog ? Math.round((windowWidth - width) / 2) : 0
    y: asDialog ? Math.round((windowHeight - height) / 2) : windowHeight - height - keyboardHeight
    padding: 0

    // Any way of closing the state did not ask for (Escape, a tap outside) is "no choice".
    onAboutToHide: state.dismiss()
    Connections {
        target: picker.state
        function onFinished() { picker.close() }
    }

    Overlay.modal: Rectangle { color: "#660F172A" }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: picker.asDialog ? 0.94 : 1; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        color: "#FFFFFF"
        radius: 24
        border.width: picker.asDialog ? 1 : 0
        border.color: "#E2E8F0"
        // A sheet keeps its lower corners square.
        Rectangle {
            visible: !picker.asDialog
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: Column {
        id: content
        spacing: 0

        SheetTitleRow {
            objectName: "productPickerHeader"
            width: parent.width - 40
            x: 20
            height: 36 + 32
            title: qsTr("purchases.pickProduct")
            onCloseRequested: picker.state.dismiss()
        }

        SearchField {
            objectName: "productPickerSearch"
            x: 20
            width: parent.width - 40
            hint: qsTr("purchases.searchProducts")
            debounce: 300
            boxHeight: 52
            onChanged: text => picker.state.setSearch(text)
        }

        Item { width: 1; height: 12 }
        Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }

        ListView {
            id: list
            objectName: "productPickerList"
            width: parent.width
            height: Math.min(contentHeight + topMargin + bottomMargin, PurchaseFormRules.pickerListMaxHeight)
            topMargin: 12
            bottomMargin: 12
            leftMargin: 12
            rightMargin: 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: picker.state.rows

            delegate: Loader {
                id: rowLoader
                required property var modelData
                width: list.width - 24
                sourceComponent: {
                    switch (modelData.kind) {
                    case "caption": return captionRow
                    case "divider": return dividerRow
                    case "loading": return loadingRow
                    case "empty": return emptyRow
                    default: return tileRow
                    }
                }

                Component {
                    id: captionRow
                    Row {
                        topPadding: 4
                        bottomPadding: 8
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: rowLoader.modelData.tone === "teal" ? 0xE3E4 : 0xE129 // store, package
                            size: 14
                            color: rowLoader.modelData.tone === "teal" ? "#0D9488" : "#94A3B8"
                        }
                        Label {
                            objectName: "productPickerCaption"
                            anchors.verticalCenter: parent.verticalCenter
                            width: rowLoader.width - 20
                            text: rowLoader.modelData.text
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 11
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: "#64748B"
                        }
                    }
                }
                Component {
                    id: dividerRow
                    Item {
                        height: 17
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: parent.width; height: 1; color: "#E2E8F0" }
                    }
                }
                Component {
                    id: loadingRow
                    Column {
                        objectName: "productPickerLoading"
                        topPadding: 48
                        bottomPadding: 48
                        spacing: 8
                        PageLoader {
                            anchors.horizontalCenter: parent.horizontalCenter
                            fill: true
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("purchases.loadingProducts")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#64748B"
                        }
                    }
                }
                Component {
                    id: emptyRow
                    PurchasePickerEmpty {}
                }
                Component {
                    id: tileRow
                    PurchaseProductTile {
                        tile: rowLoader.modelData
                        multiSelect: picker.state.multiSelect
                        onTapped: picker.state.tap(rowLoader.modelData.id)
                    }
                }
            }
        }

        PickerAddFooter {
            visible: picker.state.multiSelect
            width: parent.width
            height: visible ? implicitHeight : 0
            count: picker.state.pickedCount
            addAction: picker.state.pickedCount > 0 ? () => picker.state.addPicked() : null
        }
    }
}
