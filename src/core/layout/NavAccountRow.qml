import QtQuick
import QtQuick.Controls
import Tillora

// The signed-in user at the foot of the sidebar and the drawer, with the way out.
Item {
    id: row
    property string name
    property string rolesText
    property bool collapsed: false
    property bool compact: false
    signal logoutRequested()

    readonly property int avatarSize: compact ? 28 : 32
    readonly property int buttonSize: compact ? 32 : 36
    readonly property string initial: ShellLayout.accountInitial(name)

    implicitHeight: collapsed ? avatarSize + 4 + buttonSize : (compact ? 40 : 48)

    component Avatar: Rectangle {
        width: row.avatarSize
        height: row.avatarSize
        radius: 8
        color: Qt.rgba(1, 1, 1, 0.1)
        Label {
            objectName: "accountInitial"
            anchors.centerIn: parent
            font.weight: Font.Bold
            color: "#FFFFFF"
            text: row.initial
        }
    }

    component LogoutButton: AbstractButton {
        objectName: "accountLogout"
        width: row.buttonSize
        height: row.buttonSize
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.text: qsTr("auth.logout")
        Accessible.name: qsTr("auth.logout")
        onClicked: row.logoutRequested()
        background: Rectangle {
            radius: 8
            color: parent.hovered ? Qt.rgba(0.94, 0.27, 0.27, 0.18) : "transparent"
        }
        contentItem: AppIcon {
            codePoint: 57614
            size: 16
            color: parent.hovered ? "#FCA5A5" : Qt.rgba(1, 1, 1, 0.7)
            transform: Scale { xScale: row.LayoutMirroring.enabled ? -1 : 1; origin.x: 8 }
        }
    }

    Column {
        visible: row.collapsed
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        Avatar {
            anchors.horizontalCenter: parent.horizontalCenter
            ToolTip.visible: avatarHover.hovered
            ToolTip.text: row.name
            HoverHandler { id: avatarHover }
        }
        LogoutButton { anchors.horizontalCenter: parent.horizontalCenter }
    }

    Row {
        visible: !row.collapsed
        anchors.fill: parent
        spacing: 10
        Avatar {
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - row.avatarSize - row.buttonSize - 20
            Label {
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Qt.rgba(1, 1, 1, 0.9)
                text: row.name
            }
            Label {
                width: parent.width
                elide: Text.ElideRight
                font.pixelSize: 10
                color: Qt.rgba(1, 1, 1, 0.4)
                text: row.rolesText.toUpperCase()
            }
        }
        LogoutButton { anchors.verticalCenter: parent.verticalCenter }
    }
}
