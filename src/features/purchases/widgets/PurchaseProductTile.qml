import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One product of the purchase product picker. `tile` is a row of ProductPickerState: the
// product's texts and its look (taken, current, picked, dimmed, showCheck).
AbstractButton {
    id: tileButton
    objectName: "productTile_" + tile.id

    property var tile: ({})
    property bool multiSelect: false

    signal tapped()

    enabled: !tile.taken
    opacity: tile.dimmed ? 0.6 : 1
    topInset: 8
    topPadding: 8 + 12
    bottomPadding: 12
    leftPadding: 12
    rightPadding: 12
    Accessible.role: multiSelect ? Accessible.CheckBox : Accessible.Button
    Accessible.checked: tile.picked === true
    Accessible.name: tile.name
    onClicked: tapped()

    background: Rectangle {
        radius: 14
        color: tile.highlighted ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.08)
                                : (tile.taken ? "#F1F5F9" : (tileButton.pressed ? "#F8FAFC" : "#FFFFFF"))
        border.width: 1
        border.color: tile.highlighted ? AppTheme.primary : "#E2E8F0"
        Behavior on color {
            ColorAnimation { duration: AppMotion.duration(200) }
        }
    }

    contentItem: RowLayout {
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                objectName: "productTileName"
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#0F172A"
            }
            RowLayout {
                spacing: 6
                Rectangle {
                    Layout.maximumWidth: tileButton.width * 0.5
                    implicitWidth: chipText.implicitWidth + 12
                    implicitHeight: chipText.implicitHeight + 4
                    radius: 6
                    color: "#F1F5F9"
                    Label {
                        id: chipText
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 12)
                        text: tile.sku + "  " + tile.stock
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: "#64748B"
                    }
                }
                Row {
                    objectName: "productTileAdded"
                    visible: tile.taken === true
                    spacing: 3
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE06C // check
                        size: 12
                        color: AppTheme.primary
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("purchases.alreadyAdded")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: AppTheme.primary
                    }
                }
            }
        }

        ColumnLayout {
            spacing: 2
            Label {
                Layout.alignment: Qt.AlignRight
                text: qsTr("purchases.cost").toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: "#94A3B8"
            }
            Label {
                objectName: "productTileCost"
                Layout.alignment: Qt.AlignRight
                text: tile.cost
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: AppTheme.primary
            }
        }

        PickerCheck {
            visible: tile.showCheck === true
            checked: tile.picked === true
        }
    }
}
