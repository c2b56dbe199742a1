import QtQuick
import QtQuick.Controls
import Tillora

// The bar along the bottom edge: up to four destinations and "More".
Rectangle {
    id: bar
    objectName: "bottomNav"
    property string location

    implicitHeight: 64
    color: Qt.rgba(1, 1, 1, 0.9)

    SignedInUser { id: user }
    readonly property var entries: NavTable.bottomBar(user.roles)

    Rectangle {
        width: parent.width
        height: 1
        color: AppTheme.outline
    }

    component Entry: AbstractButton {
        id: entry
        property int glyph
        property string label
        property bool active: false
        width: bar.width / (bar.entries.length + 1)
        height: bar.height
        Accessible.name: label
        readonly property color ink: active ? AppTheme.primary : Qt.rgba(0, 0, 0, 0.45)
        contentItem: Column {
            topPadding: 8
            spacing: 2
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                codePoint: entry.glyph
                size: 20
                color: entry.ink
                scale: entry.active ? 1.1 : 1
                Behavior on scale { NumberAnimation { duration: AppMotion.duration(200) } }
            }
            Label {
                width: entry.width - 4
                height: 24
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 10
                font.bold: true
                color: entry.ink
                text: entry.label
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 4
                height: 4
                radius: 2
                color: AppTheme.primary
                opacity: entry.active ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: AppMotion.duration(200) } }
            }
        }
    }

    Row {
        y: 1
        Repeater {
            model: bar.entries
            delegate: Entry {
                objectName: "bottomNav_" + modelData.path
                glyph: modelData.icon
                label: qsTr(modelData.labelKey)
                active: NavTable.isActive(modelData.matchPath, bar.location)
                onClicked: AppRouter.go(modelData.path)
            }
        }
        Entry {
            objectName: "bottomNavMore"
            glyph: 57599
            label: qsTr("nav.more")
            onClicked: moreSheet.open()
        }
    }

    MoreMenuSheet {
        id: moreSheet
    }
}
