import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A drop-down of the activity filters: the icon, the current choice on one line and a chevron.
// The menu lists every option, the current one in the accent, and opens at it; choosing reports
// the value, also the current one (the provider ignores an unchanged value).
AbstractButton {
    id: select
    objectName: "activityFilterSelect"

    property int iconCode: 0
    property string value
    property var options: []
    // Fixed width; -1: as wide as the parent allows.
    property real fixedWidth: -1
    property bool sheet: false
    readonly property string label: { Translations ? Translations.locale : ""; return ActivityFilters.selectLabel(options, value) }
    readonly property int currentIndex: {
        for (let i = 0; i < options.length; ++i)
            if (options[i].value === value)
                return i
        return 0
    }
    readonly property alias menu: menu

    signal chosen(string value)

    implicitHeight: sheet ? 56 : 44
    implicitWidth: fixedWidth > 0 ? fixedWidth : 180
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    onClicked: menu.open()

    background: Rectangle {
        radius: select.sheet ? 16 : 12
        color: select.down ? "#F1F5F9" : "#FFFFFF"
        border.width: 1
        border.color: menu.visible ? AppTheme.primary : "#E2E8F0"
    }
    contentItem: RowLayout {
        spacing: 8
        AppIcon {
            Layout.leftMargin: 12
            codePoint: select.iconCode
            size: 16
            color: "#64748B"
        }
        Text {
            objectName: "activityFilterSelectLabel"
            Layout.fillWidth: true
            text: select.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.Bold
            color: "#0F172A"
        }
        AppIcon {
            Layout.rightMargin: 12
            codePoint: 0xE06D // chevron-down
            size: 14
            color: "#94A3B8"
        }
    }

    Popup {
        id: menu
        objectName: "activityFilterMenu"
        // Opens with the current choice over the button.
        y: -select.currentIndex * 40 - topPadding + (select.height - 40) / 2
        width: select.width
        padding: 4
        modal: false
        focus: true
        background: Rectangle {
            radius: 12
            color: "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: Column {
            Repeater {
                model: select.options
                delegate: AbstractButton {
                    id: item
                    required property var modelData
                    readonly property bool current: modelData.value === select.value
                    objectName: "activityFilterOption_" + modelData.value
                    width: menu.availableWidth
                    height: 40
                    focusPolicy: Qt.NoFocus
                    onClicked: {
                        menu.close()
                        select.chosen(modelData.value)
                    }
                    background: Rectangle {
                        radius: 8
                        color: item.down || item.hovered ? "#F1F5F9" : "transparent"
                    }
                    contentItem: Text {
                        leftPadding: 12
                        verticalAlignment: Text.AlignVCenter
                        text: item.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: item.current ? Font.Black : Font.Medium
                        color: item.current ? AppTheme.primary : "#334155"
                    }
                }
            }
        }
    }
}
