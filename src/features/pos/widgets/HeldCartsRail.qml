import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// On narrow windows: one chip per held cart over the lower end corner of the screen, just
// above the floating cart button, for switching back with one tap. Nothing while no cart is
// held or the whole counter is empty.
Row {
    id: rail
    objectName: "heldCartsRail"

    property CartProvider cart: null
    readonly property int chipCount: held.heldChips.length

    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.rightMargin: 20
    anchors.bottomMargin: 96
    spacing: 8
    visible: chipCount > 0
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("pos.heldCarts")

    CartTabsState {
        id: held
        cart: rail.cart
    }

    Repeater {
        model: held.heldChips

        AbstractButton {
            id: chip
            required property var modelData
            required property int index
            objectName: "heldCartChip_" + index
            height: 44
            width: chipRow.implicitWidth + 28
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            onClicked: held.switchCart(modelData.id)

            background: Item {
                // A soft shadow under the chip.
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 3
                    radius: 14
                    color: Qt.rgba(0, 0, 0, 0.08)
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.bottomMargin: 2
                    radius: 14
                    color: chip.pressed ? "#F1F5F9" : "#FFFFFF"
                    border.color: "#E2E8F0"
                }
            }
            contentItem: Item {
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -1
                    spacing: 8
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData.title
                        font.pixelSize: 12
                        font.weight: Font.Black
                        color: "#64748B"
                    }
                    Label {
                        objectName: "heldCartTotal"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: chip.modelData.totalText !== ""
                        text: chip.modelData.totalText
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#0F172A"
                    }
                }
            }
        }
    }
}
