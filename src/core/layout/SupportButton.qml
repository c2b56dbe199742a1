import QtQuick
import QtQuick.Controls
import Tillora

// The way to the support pages, at the end of the top bar.
AbstractButton {
    id: button
    objectName: "supportButton"
    property bool showLabel: true
    readonly property bool active: AppRouter ? AppRouter.matchedLocation.startsWith("/support") : false

    height: 36
    implicitWidth: contentItem.implicitWidth + 12
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.text: qsTr("support.title")
    Accessible.name: qsTr("support.title")
    onClicked: AppRouter.go("/support")

    background: Rectangle {
        radius: 12
        color: button.active ? Qt.rgba(0.15, 0.39, 0.92, 0.1) : AppTheme.secondary
        border.color: button.active ? AppTheme.primary : AppTheme.outline
    }
    contentItem: Row {
        leftPadding: 6
        rightPadding: button.showLabel ? 8 : 0
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 8
            color: Qt.rgba(0.15, 0.39, 0.92, 0.1)
            AppIcon {
                anchors.centerIn: parent
                codePoint: 57474
                size: 14
                color: AppTheme.primary
            }
        }
        Label {
            visible: button.showLabel
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: button.active ? AppTheme.primary : AppTheme.onSurface
            text: qsTr("support.short")
        }
    }
}
