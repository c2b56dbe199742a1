import QtQuick
import QtQuick.Layouts
import Tillora

// A titled section of the adjust-stock modal: an icon square (amber in the warm tone, else
// green), the title, an optional trailing item at the far end, then the body at full width.
ColumnLayout {
    id: section

    property int icon: 0
    property bool warm: false
    property string title
    property alias trailing: trailingHolder.data
    default property alias body: bodyHolder.data

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        Rectangle {
            implicitWidth: 26
            implicitHeight: 26
            radius: 8
            color: section.warm ? "#FEF3C7" : "#DCFCE7"
            AppIcon {
                anchors.centerIn: parent
                codePoint: section.icon
                size: 14
                color: section.warm ? "#B45309" : "#15803D"
            }
        }
        Text {
            Layout.fillWidth: true
            text: section.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: "#0F172A"
        }
        Item {
            id: trailingHolder
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
    ColumnLayout {
        id: bodyHolder
        Layout.fillWidth: true
        spacing: 14
    }
}
