import QtQuick
import QtQuick.Controls
import Tillora

// The five tabs of the activity page on a lightly tinted strip: the active one filled with the
// accent. Compact: spread over the strip's width, scrolling sideways only when they do not
// fit; otherwise each keeps its own width in a row that scrolls sideways.
Rectangle {
    id: strip
    objectName: "activityTabSwitcher"

    required property ActivityProvider provider
    property bool compact: false
    readonly property var tabs: { Translations ? Translations.locale : ""; return ActivityFilters.tabs() }

    implicitHeight: compact ? 48 : 56
    implicitWidth: compact ? 0 : tabRow.naturalWidth + 8
    radius: 16
    color: "#EEF2F7"
    border.width: 1
    border.color: "#E2E8F0"

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        contentWidth: tabRow.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentWidth > width
        objectName: "activityTabsFlick"

        // Mirrored, the row starts at its right end: a strip wider than its box opens there, so the
        // first tab is in view (at contentX 0 it stood cut off past the right edge).
        readonly property bool mirrored: LayoutMirroring.enabled
        function showStart() {
            contentX = mirrored ? Math.max(0, contentWidth - width) : 0
        }
        onContentWidthChanged: showStart()
        onWidthChanged: showStart()
        onMirroredChanged: showStart()

        Row {
            id: tabRow
            height: flick.height
            // The width every label needs, and what is left to share out when they fit.
            readonly property real naturalWidth: {
                let sum = 0
                for (let i = 0; i < measures.count; ++i)
                    sum += measures.itemAt(i) ? measures.itemAt(i).implicitWidth + 32 : 0
                return sum
            }
            readonly property real extra: strip.compact ? Math.max(0, flick.width - naturalWidth) / Math.max(1, strip.tabs.length) : 0

            Repeater {
                id: measures
                model: strip.tabs
                delegate: AbstractButton {
                    id: tab
                    required property var modelData
                    readonly property bool selected: strip.provider.activeTab === modelData.value
                    objectName: "activityTab_" + modelData.value
                    height: tabRow.height
                    implicitWidth: label.implicitWidth
                    width: label.implicitWidth + 32 + tabRow.extra
                    focusPolicy: Qt.NoFocus
                    Accessible.name: modelData.label
                    onClicked: strip.provider.setActiveTab(modelData.value)
                    background: Rectangle {
                        radius: 12
                        color: tab.selected ? AppTheme.primary : (tab.down ? "#E2E8F0" : "transparent")
                        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
                    }
                    contentItem: Item {
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: tab.modelData.label
                            textFormat: Text.PlainText
                            wrapMode: Text.NoWrap
                            maximumLineCount: 1
                            font.pixelSize: strip.compact ? 12 : 13
                            font.weight: Font.Bold
                            color: tab.selected ? "#FFFFFF" : "#475569"
                            Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
                        }
                    }
                }
            }
        }
    }
}
