import QtQuick
import QtQuick.Controls
import Tillora

// One card-sized tap target: the icon box, the title (upper-cased, at most 2 lines) over the description (at most 2
// lines), and a circular chevron badge pointing to the end edge (mirrored right to left).
ItemDelegate {
    id: link
    objectName: "settingsLinkCard"

    property bool wide: true
    property int iconCode: 0
    property color accent: AppTheme.primary
    property string title
    property string description
    property var onTap: null

    readonly property real inset: SettingsKit.contentInset(wide)
    padding: inset
    implicitHeight: Math.max(iconBox.height, textBlock.implicitHeight, chevron.height) + 2 * inset
    Accessible.role: Accessible.Link
    Accessible.name: title

    background: Item {
        Rectangle { x: 0; y: 2; width: parent.width; height: parent.height; radius: AppTheme.cardRadius + 4; color: AppTheme.cardShadow }
        Rectangle {
            anchors.fill: parent
            radius: AppTheme.cardRadius + 4
            color: link.down ? "#F8FAFC" : "white"
            border.width: 1
            border.color: AppTheme.outline
        }
    }
    contentItem: Item {
        SettingsIconBox {
            id: iconBox
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon: link.iconCode
            iconColor: link.accent
            size: 44
        }
        Column {
            id: textBlock
            anchors.left: iconBox.right
            anchors.leftMargin: SettingsKit.headerGap(link.wide)
            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: link.title.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Bold
                color: AppTheme.onSurface
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: link.description
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: "#64748B"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Rectangle {
            id: chevron
            objectName: "settingsLinkChevron"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 28; height: 28; radius: 14
            color: "#F1F5F9"
            // The glyph points right; right-to-left languages mirror the whole layout, and the glyph with it.
            readonly property bool pointsLeft: link.mirrored
            AppIcon {
                anchors.centerIn: parent
                codePoint: chevron.pointsLeft ? 0xE06E : 0xE06F // chevron-left / chevron-right
                mirrorsInRtl: false // the glyph is already picked by direction
                size: 16
                color: "#64748B"
            }
        }
    }
    onClicked: if (typeof onTap === "function") onTap()
}
