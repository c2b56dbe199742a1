import QtQuick
import Tillora

// A card's header row: the icon box, the title block taking the width, then `trailing` at its natural width.
Item {
    id: header
    objectName: "settingsCardHeader"

    property int icon: 0
    property color accent: AppTheme.primary
    property string title
    property string description
    property bool wide: false
    property Item trailing: null

    readonly property real gap: SettingsKit.headerGap(wide)
    implicitHeight: Math.max(iconBox.height, titleBlock.implicitHeight, trailingHolder.height)

    SettingsIconBox {
        id: iconBox
        icon: header.icon
        iconColor: header.accent
        size: 36
        anchors.left: parent.left
        anchors.top: parent.top
    }
    SettingsCardTitle {
        id: titleBlock
        anchors.left: iconBox.right
        anchors.leftMargin: header.gap
        anchors.right: trailingHolder.left
        anchors.rightMargin: header.trailing ? header.gap : 0
        anchors.top: parent.top
        title: header.title
        subtitle: header.description
    }
    Item {
        id: trailingHolder
        objectName: "settingsCardTrailing"
        anchors.right: parent.right
        anchors.top: parent.top
        width: header.trailing ? header.trailing.implicitWidth : 0
        height: header.trailing ? header.trailing.implicitHeight : 0
        children: header.trailing ? [header.trailing] : []
    }
}
