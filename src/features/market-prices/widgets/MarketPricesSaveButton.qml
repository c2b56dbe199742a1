import QtQuick
import QtQuick.Controls
import Tillora

// "common.save", 48 high, with a check (a 20 px grey spinner while saving). Takes a tap only
// while there are changes and no save runs. The page makes it full width below 640.
AbstractButton {
    id: button
    objectName: "marketSaveButton"

    property bool hasChanges: false
    property bool saving: false
    readonly property bool active: hasChanges && !saving

    signal save()

    implicitHeight: 48
    implicitWidth: row.implicitWidth + 40
    enabled: active
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.save")
    onClicked: if (active) save()

    background: Item {
        implicitHeight: 48
        // A soft blue shadow under the enabled button.
        Rectangle {
            visible: button.active
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            radius: 14
            color: "#332563EB"
        }
        Rectangle {
            anchors.fill: parent
            radius: 14
            visible: !button.active
            color: "#F1F5F9"
            border.color: "#CBD5E1"
        }
        // The diagonal gradient, drawn with its rounded corners (a Rectangle's gradient runs
        // only straight across or down).
        Canvas {
            id: fill
            anchors.fill: parent
            visible: button.active
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const g = ctx.createLinearGradient(0, 0, width, height)
                g.addColorStop(0, "#2563EB")
                g.addColorStop(1, "#4F46E5")
                ctx.fillStyle = g
                ctx.beginPath()
                ctx.roundedRect(0, 0, width, height, 14, 14)
                ctx.fill()
            }
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            AppSpinner {
                objectName: "marketSaveSpinner"
                visible: button.saving
                width: 20; height: 20
                anchors.verticalCenter: parent.verticalCenter
                color: "#64748B"
            }
            AppIcon {
                visible: !button.saving
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xE06C // check
                size: 18
                color: button.active ? "#FFFFFF" : "#94A3B8"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("common.save")
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: button.active ? "#FFFFFF" : "#94A3B8"
            }
        }
    }
}
