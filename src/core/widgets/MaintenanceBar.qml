import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A thin full-width strip while the back-end reports maintenance; it takes no room otherwise.
// A tap explains, in a small dialog, the maintenance message as it was at that tap and that
// selling goes on meanwhile.
Item {
    id: bar
    objectName: "maintenanceBar"

    readonly property bool active: MaintenanceProvider ? MaintenanceProvider.active : false

    implicitWidth: strip.implicitWidth
    implicitHeight: active ? strip.implicitHeight : 0
    visible: active

    function showNotice(message) {
        notice.message = message
        notice.open()
    }

    Rectangle {
        id: strip
        objectName: "maintenanceBarStrip"
        anchors.fill: parent
        implicitWidth: line.implicitWidth + 32
        implicitHeight: line.implicitHeight + 12
        color: ripple.pressed ? "#FEF3C7" : "#FFFBEB"

        RowLayout {
            id: line
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            spacing: 6

            AppIcon {
                codePoint: 0xE0EE // hard-hat
                size: 13
                color: "#B45309"
            }
            Text {
                objectName: "maintenanceBarText"
                Layout.fillWidth: true
                text: qsTr("maintenance.bar")
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: 600
                color: "#92400E"
            }
        }

        // The whole strip is one target; the message is read now, not when the dialog shows.
        TapHandler {
            id: ripple
            objectName: "maintenanceBarTap"
            onTapped: bar.showNotice(MaintenanceProvider ? MaintenanceProvider.message : "")
        }
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("maintenance.bar")
    }

    AppPopup {
        id: notice
        objectName: "maintenanceNotice"

        // Set at the tap; later changes of the provider are seen at the next tap only.
        property string message

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(380, (parent ? parent.width : 380) - 32)
        padding: 24

        enter: Transition {
            enabled: AppMotion.dialogAnimated
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
            NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
        exit: Transition {
            enabled: AppMotion.dialogAnimated
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
        }

        Overlay.modal: Rectangle { color: Qt.rgba(0.06, 0.09, 0.16, 0.45) }

        background: Rectangle {
            radius: 20
            color: "#FFFFFF"
        }

        contentItem: ColumnLayout {
            spacing: 0

            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                codePoint: 0xE0EE // hard-hat
                size: 28
                color: "#B45309"
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 12
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("maintenance.title")
                textFormat: Text.PlainText
                font.family: AppTheme.displayFont
                font.pixelSize: 17
                font.weight: 700
                color: "#0F172A"
            }
            Text {
                objectName: "maintenanceNoticeMessage"
                Layout.fillWidth: true
                Layout.topMargin: 12
                wrapMode: Text.Wrap
                text: notice.message
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: "#475569"
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 12
                wrapMode: Text.Wrap
                text: qsTr("maintenance.sellingContinues")
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: 600
                color: "#047857"
            }
            Button {
                id: closeButton
                objectName: "maintenanceNoticeClose"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 16
                flat: true
                text: qsTr("common.close")
                font.weight: Font.Bold
                onClicked: notice.close()
                contentItem: Text {
                    text: closeButton.text
                    font: closeButton.font
                    color: "#2563EB"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
