import QtQuick
import QtQuick.Controls
import Tillora

// One tab of the settings grid: the icon over the title upper-cased (at most two lines), centred; no description.
AbstractButton {
    id: tab

    property string title
    property int iconCode: 0
    property bool selected: false

    Accessible.role: Accessible.Button
    Accessible.name: title
    readonly property color ink: selected ? AppTheme.primary : "#64748B"

    background: Rectangle {
        radius: AppTheme.cardRadius
        color: tab.selected ? Qt.rgba(0.15, 0.39, 0.92, 0.08) : (tab.down ? "#F1F5F9" : "white")
        border.width: tab.selected ? 1.5 : 1
        border.color: tab.selected ? AppTheme.primary : AppTheme.outline
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 6
            AppIcon { anchors.horizontalCenter: parent.horizontalCenter; codePoint: tab.iconCode; size: 20; color: tab.ink }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tab.title.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 0.4
                color: tab.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }
}
