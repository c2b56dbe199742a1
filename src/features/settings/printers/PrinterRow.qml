import QtQuick
import QtQuick.Controls
import Tillora

// One printer: its transport icon, name with the default pill, "role · size · address", and at the end the actions
// menu, or a spinner while its test print runs.
Rectangle {
    id: printerRow

    // { id, name, subtitle, transport, role, isDefault, testing }
    property var row: ({})
    signal testPrint()
    signal makeDefault()
    signal edit()
    signal remove()

    implicitHeight: 64
    radius: 12
    color: "#F8FAFC"
    border.width: 1
    border.color: AppTheme.outline

    Rectangle {
        id: iconTile
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40
        radius: 10
        color: Qt.rgba(0.15, 0.39, 0.92, 0.1)
        AppIcon {
            anchors.centerIn: parent
            codePoint: PrinterIcons.transport(printerRow.row.transport)
            size: 20
            color: AppTheme.primary
        }
    }
    Column {
        anchors.left: iconTile.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Row {
            width: parent.width
            spacing: 8
            Label {
                objectName: "printerRowName"
                width: Math.min(implicitWidth, parent.width - (pill.visible ? pill.width + 8 : 0))
                text: printerRow.row.name || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#0F172A"
            }
            Rectangle {
                id: pill
                objectName: "printerDefaultPill"
                visible: printerRow.row.isDefault === true
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 12
                height: 18
                radius: 9
                color: "#DCFCE7"
                Label {
                    id: pillText
                    anchors.centerIn: parent
                    text: qsTr("printers.default")
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.Bold
                    color: "#15803D"
                }
            }
        }
        Label {
            objectName: "printerRowSubtitle"
            width: parent.width
            text: printerRow.row.subtitle || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: "#64748B"
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40
        AppSpinner {
            objectName: "printerRowSpinner"
            visible: printerRow.row.testing === true
            anchors.centerIn: parent
            width: 18; height: 18
            color: AppTheme.primary
        }
        AbstractButton {
            id: menuButton
            objectName: "printerRowMenu"
            visible: printerRow.row.testing !== true
            anchors.fill: parent
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: qsTr("common.actions")
            ToolTip.visible: hovered
            ToolTip.text: qsTr("common.actions")
            onClicked: menu.open()
            background: Rectangle { radius: 10; color: menuButton.down ? "#E2E8F0" : "transparent" }
            contentItem: AppIcon { codePoint: 0xE0B7; size: 18; color: "#64748B" } // ellipsis-vertical
        }
    }

    AppPopup {
        id: menu
        objectName: "printerRowMenuPopup"
        parent: menuButton
        x: menuButton.width - width
        y: menuButton.height
        width: 220
        padding: 6
        background: Rectangle {
            radius: 12
            color: "white"
            border.width: 1
            border.color: AppTheme.outline
        }
        contentItem: Column {
            Repeater {
                model: [
                    { value: "test", icon: 0xE141, text: qsTr("printers.testPrint"), shown: true, red: false },
                    { value: "default", icon: 0xE176, text: qsTr("printers.makeDefault"), shown: printerRow.row.isDefault !== true, red: false },
                    { value: "edit", icon: 0xE1F9, text: qsTr("common.edit"), shown: true, red: false },
                    { value: "delete", icon: 0xE18D, text: qsTr("common.delete"), shown: true, red: true }
                ]
                AbstractButton {
                    id: item
                    objectName: "printerMenu-" + modelData.value
                    visible: modelData.shown
                    width: 208
                    height: visible ? 48 : 0
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: modelData.text
                    background: Rectangle { radius: 8; color: item.down || item.hovered ? "#F1F5F9" : "transparent" }
                    contentItem: Row {
                        leftPadding: 10
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: modelData.icon
                            size: 16
                            color: modelData.red ? "#DC2626" : "#475569"
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.text
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: modelData.red ? "#DC2626" : "#0F172A"
                        }
                    }
                    onClicked: {
                        menu.close()
                        switch (modelData.value) {
                        case "test": printerRow.testPrint(); break
                        case "default": printerRow.makeDefault(); break
                        case "edit": printerRow.edit(); break
                        case "delete": printerRow.remove(); break
                        }
                    }
                }
            }
        }
    }
}
