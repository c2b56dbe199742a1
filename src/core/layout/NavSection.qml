import QtQuick
import QtQuick.Controls
import Tillora

// A titled group of navigation rows; without a title, a faint rule separates it from the
// group above.
Column {
    id: section
    property string title
    property bool first: false
    property bool showTitle: true
    default property alias tiles: tileColumn.data

    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Item {
        width: section.width
        height: section.first ? 0 : (section.showTitle ? 8 : 6)
    }
    Label {
        visible: section.showTitle
        width: section.width
        height: 28
        leftPadding: 12
        verticalAlignment: Text.AlignBottom
        elide: Text.ElideRight
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.letterSpacing: 0.8
        color: Qt.rgba(1, 1, 1, 0.35)
        text: section.title.toUpperCase()
    }
    Rectangle {
        visible: !section.showTitle && !section.first
        width: section.width
        height: 1
        color: Qt.rgba(1, 1, 1, 0.08)
    }
    Item {
        visible: !section.showTitle && !section.first
        width: 1
        height: 6
    }
    Column {
        id: tileColumn
        width: section.width
    }
}
