import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The supplier picker opened by the supplier field: a dialog at most 512 wide from
// AppTheme.sheetDialogFrom, a bottom sheet below. Every decision is its SupplierPickerState's;
// this view shows the entries and hands taps, typing and Enter back. Up and Down reach the
// state through the app's key filter while the search box has the keyboard.
AppPopup {
    id: picker
    objectName: "supplierPicker"

    required property SupplierPickerState state

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool asDialog: windowWidth >= AppTheme.sheetDialogFrom
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0

    parent: Overlay.overlay
    width: asDialog ? Math.min(512, windowWidth - 32) : windowWidth
    height: Math.min(implicitHeight, windowHeight * (asDialog ? 0.85 : 0.92))
    x: asDialog ? Math.round((windowWidth - width) / 2) : 0
    y: asDialog ? Math.round((windowHeight - height) / 2) : windowHeight - height - keyboardHeight
    padding: 0

    onAboutToHide: state.dismiss()
    onOpened: search.forceActiveFocus()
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
        Rectangle {
            visible: !picker.asDialog
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 0
            spacing: 12
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 10
                color: "#CCFBF1"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE3E4; size: 18; color: "#0F766E" } // store
            }
            SheetTitleRow {
                Layout.fillWidth: true
                title: qsTr("purchases.chooseSupplier")
                onCloseRequested: picker.state.dismiss()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            implicitHeight: 48
            radius: 14
            color: "#F8FAFC"
            border.width: 1
            border.color: search.activeFocus ? AppTheme.primary : "#E2E8F0"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 8
                AppIcon { codePoint: 0xE151; size: 18; color: "#94A3B8" } // search
                BareTextField {
                    id: search
                    objectName: "supplierSearch"
                    Layout.fillWidth: true
                    placeholderText: qsTr("suppliers.search")
                    EnterKey.type: Qt.EnterKeyDone
                    onTextChanged: picker.state.search = text
                    onActiveFocusChanged: picker.state.keysActive = activeFocus
                    Keys.onReturnPressed: picker.state.submit()
                    Keys.onEnterPressed: picker.state.submit()
                }
            }
        }

        Label {
            objectName: "supplierCaption"
            visible: picker.state.matchCount > 0
            Layout.leftMargin: 24
            text: picker.state.caption
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 0.5
            color: "#64748B"
        }

        Label {
            objectName: "supplierNothing"
            visible: picker.state.nothingText !== ""
            Layout.fillWidth: true
            Layout.minimumHeight: picker.asDialog ? 200 : 96
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: picker.state.nothingText
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: "#64748B"
        }

        ListView {
            id: list
            objectName: "supplierList"
            visible: picker.state.nothingText === ""
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: picker.asDialog ? 200 : 0
            Layout.preferredHeight: contentHeight
            leftMargin: 12
            rightMargin: 12
            spacing: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: picker.state.entries
            currentIndex: picker.state.cursor
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)

            delegate: AbstractButton {
                id: row
                required property var modelData
                objectName: "supplierEntry_" + modelData.index
                width: list.width - 24
                implicitHeight: 60
                // The row's own inner margins: a layout ignores anchor margins, and the balance
                // at the end ran into the border.
                leftPadding: 10
                rightPadding: 10
                focusPolicy: Qt.NoFocus
                onClicked: picker.state.pickEntry(modelData.index)

                background: Rectangle {
                    radius: 14
                    color: row.modelData.atCursor ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.08)
                                                  : (row.pressed ? "#F8FAFC" : "#FFFFFF")
                    border.width: 1
                    border.color: row.modelData.atCursor ? AppTheme.primary : "#E2E8F0"
                }
                contentItem: RowLayout {
                    spacing: 12

                    SupplierInitial {
                        visible: row.modelData.kind !== "add"
                        initial: row.modelData.initial || "?"
                        owed: row.modelData.owes === true
                        size: 40
                    }
                    Rectangle {
                        visible: row.modelData.kind === "add"
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 12
                        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
                        AppIcon { anchors.centerIn: parent; codePoint: 0xE13D; size: 18; color: AppTheme.primary } // plus
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.modelData.kind === "add" ? row.modelData.label : row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: row.modelData.kind === "add" ? AppTheme.primary : "#0F172A"
                        }
                        Label {
                            visible: (row.modelData.detail || "") !== ""
                            text: row.modelData.detail || ""
                            textFormat: Text.PlainText
                            LayoutMirroring.enabled: false
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                    }
                    ColumnLayout {
                        visible: row.modelData.kind === "supplier"
                        spacing: 0
                        Label {
                            Layout.alignment: Qt.AlignRight
                            text: row.modelData.balanceLabel || ""
                            textFormat: Text.PlainText
                            font.pixelSize: row.modelData.owes ? 10 : 12
                            font.weight: Font.Bold
                            color: row.modelData.owes ? "#94A3B8" : "#059669"
                        }
                        Label {
                            Layout.alignment: Qt.AlignRight
                            visible: row.modelData.owes === true
                            text: row.modelData.balanceAmount || ""
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            color: "#D97706"
                        }
                    }
                    AppIcon {
                        visible: row.modelData.current === true || row.modelData.kind === "add"
                        codePoint: row.modelData.kind === "add" ? 0xE049 : 0xE06C // arrow-right, check
                        size: 18
                        color: AppTheme.primary
                    }
                }
            }
        }

        RowLayout {
            objectName: "supplierTypeHint"
            visible: picker.state.showTypeHint
            Layout.leftMargin: 24
            Layout.bottomMargin: 20
            spacing: 6
            AppIcon { codePoint: 0xE13D; size: 14; color: "#94A3B8" } // plus
            Label {
                text: qsTr("purchases.typeToAddSupplier")
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#94A3B8"
            }
        }
        Item { visible: !picker.state.showTypeHint; implicitHeight: 8 }
    }
}
