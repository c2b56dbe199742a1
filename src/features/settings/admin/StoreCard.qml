import QtQuick
import QtQuick.Layouts
import Tillora

// One store: avatar with a status dot, the name and its "member since" line, the edit button; the address and phone
// tiles; the status pill and the launch hint. `store` is one of SettingsStoresScreenState.cards.
Rectangle {
    id: root
    objectName: "storeCard-" + (root.store ? root.store.id : "")

    property var store: ({})
    signal edit()

    readonly property bool active: root.store.active === true
    readonly property color statusColor: AdminKit.toneColor(active ? "green" : "rose")

    implicitHeight: column.implicitHeight + 40
    radius: 24
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"

    component InfoTile: Rectangle {
        id: tile
        property int icon: 0
        property string label
        property string value
        Layout.fillWidth: true
        implicitHeight: 56
        radius: 14
        color: "#F8FAFC"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 12
            Rectangle {
                implicitWidth: 32
                implicitHeight: 32
                radius: 10
                color: "#FFFFFF"
                border.width: 1
                border.color: "#E2E8F0"
                AppIcon { anchors.centerIn: parent; codePoint: tile.icon; size: 14; color: "#64748B" }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: tile.label.toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 9
                    font.weight: Font.Black
                    font.letterSpacing: 1
                    color: "#94A3B8"
                }
                Text {
                    objectName: "storeTileValue"
                    Layout.fillWidth: true
                    text: tile.value
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#1E293B"
                }
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            // Avatar: the name's first character and the status dot at its bottom-end corner.
            Item {
                implicitWidth: 48
                implicitHeight: 48
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: "#EFF6FF"
                    Text {
                        objectName: "storeInitial"
                        anchors.centerIn: parent
                        text: root.store.initial || ""
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 20
                        font.weight: Font.Black
                        color: "#2563EB"
                    }
                }
                Rectangle {
                    objectName: "storeStatusDot"
                    readonly property color dotColor: root.statusColor
                    width: 14
                    height: 14
                    radius: 7
                    x: parent.width - width / 2 - 2
                    y: parent.height - height / 2 - 2
                    color: root.statusColor
                    border.width: 2
                    border.color: "#FFFFFF"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "storeName"
                    Layout.fillWidth: true
                    text: root.store.name || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.family: AppTheme.displayFont
                    font.pixelSize: 16
                    font.weight: Font.Black
                    color: "#0F172A"
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    AppIcon { codePoint: 0xE063; size: 11; color: "#94A3B8" } // calendar
                    Text {
                        objectName: "storeMemberSince"
                        Layout.fillWidth: true
                        text: root.store.memberSince || ""
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        font.letterSpacing: 0.5
                        color: "#94A3B8"
                    }
                }
            }
            StoreEditButton {
                objectName: "storeEditButton"
                Layout.alignment: Qt.AlignTop
                onClicked: root.edit()
            }
        }

        InfoTile {
            objectName: "storeAddressTile"
            icon: 0xE111 // map-pin
            label: qsTr("store.address")
            value: root.store.address || ""
        }
        InfoTile {
            objectName: "storePhoneTile"
            icon: 0xE133 // phone
            label: qsTr("store.phone")
            value: root.store.phone || ""
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Rectangle {
                objectName: "storeStatusPill"
                implicitWidth: pillText.implicitWidth + 20
                implicitHeight: 26
                radius: 13
                color: Qt.rgba(root.statusColor.r, root.statusColor.g, root.statusColor.b, 0.1)
                Text {
                    id: pillText
                    objectName: "storeStatusText"
                    anchors.centerIn: parent
                    text: (root.active ? qsTr("status.active") : qsTr("status.disabled")).toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 1
                    color: root.statusColor
                }
            }
            Item { Layout.fillWidth: true }
            // The launch hint: shown, never tappable; dimmed for a disabled store.
            Row {
                objectName: "storeLaunchHint"
                spacing: 6
                opacity: root.active ? 1 : 0.4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("store.launch").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.weight: Font.Black
                    font.letterSpacing: 1
                    color: "#2563EB"
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE049 // arrow-right
                    size: 12
                    color: "#2563EB"
                }
            }
        }
    }
}
