import QtQuick
import QtQuick.Layouts

// The frame of a feature's card for a waiting record: a white rounded card with a thin amber
// border, its content in a row, and a 12 px gap below. It stretches to the list's width.
Item {
    id: pendingCard
    objectName: "pendingCard"

    default property alias content: contentRow.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: contentRow.implicitWidth + 32
    implicitHeight: frame.height + 12

    Rectangle {
        id: frame
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: contentRow.implicitHeight + 32
        color: "#FFFFFF"
        border.width: 1
        border.color: "#FDE68A"
        radius: 20

        RowLayout {
            id: contentRow
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
        }
    }
}
