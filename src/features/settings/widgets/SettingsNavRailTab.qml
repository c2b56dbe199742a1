import QtQuick
import QtQuick.Controls
import Tillora

// One tab of the settings rail: the icon box, the title upper-cased (one line) over the description (at most two
// lines). Selected: tinted in the accent with a short accent bar on its start edge.
AbstractButton {
    id: tab

    property string title
    property string description
    property int iconCode: 0
    property bool selected: false

    implicitHeight: Math.max(iconBox.height, texts.implicitHeight) + 24
    Accessible.role: Accessible.Button
    Accessible.name: title

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: tab.selected ? Qt.rgba(0.15, 0.39, 0.92, 0.08) : (tab.down ? "#F1F5F9" : "transparent")
        Rectangle {
            objectName: "settingsRailAccent"
            visible: tab.selected
            x: tab.mirrored ? parent.width - width : 0
            anchors.verticalCenter: parent.verticalCenter
            width: 3
            height: 24
            radius: 1.5
            color: AppTheme.primary
        }
    }
    contentItem: Item {
        Rectangle {
            id: iconBox
            x: tab.mirrored ? parent.width - width - 12 : 12
            y: 12
            width: 36
            height: 36
            radius: 10
            color: tab.selected ? Qt.rgba(0.15, 0.39, 0.92, 0.12) : "#F1F5F9"
            border.width: 1
            border.color: tab.selected ? Qt.rgba(0.15, 0.39, 0.92, 0.4) : AppTheme.outline
            AppIcon {
                anchors.centerIn: parent
                codePoint: tab.iconCode
                size: 18
                color: tab.selected ? AppTheme.primary : "#64748B"
            }
        }
        Column {
            id: texts
            x: tab.mirrored ? 12 : iconBox.x + iconBox.width + 12
            y: 12
            width: parent.width - iconBox.width - 36
            spacing: 2
            Text {
                width: parent.width
                text: tab.title.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Bold
                font.letterSpacing: 0.4
                color: tab.selected ? AppTheme.primary : AppTheme.onSurface
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                width: parent.width
                text: tab.description
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: tab.selected ? AppTheme.primary : "#64748B"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
