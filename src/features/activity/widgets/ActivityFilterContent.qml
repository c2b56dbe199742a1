import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The activity filters: the date select and the control of the active tab (type chips, customer
// chips or the status select). Inline (`mobile` false) a bordered row; in the filter sheet a
// column with captions and the reset button. Every change reaches the provider at once.
Item {
    id: content
    objectName: "activityFilterContent"

    required property ActivityProvider provider
    property bool mobile: false
    readonly property string tab: provider.activeTab
    readonly property string second: ActivityFilters.secondControl(tab)

    signal resetDone()

    implicitWidth: form.item ? form.item.implicitWidth : 0
    implicitHeight: form.item ? form.item.implicitHeight : 0

    // Only the form in use exists, so each control is there once.
    Loader {
        id: form
        width: content.width
        height: content.mobile ? implicitHeight : content.height
        sourceComponent: content.mobile ? sheetForm : inlineForm
    }

    component DateSelect: ActivityFilterSelect {
        objectName: "activityDateSelect"
        iconCode: 0xE063 // calendar
        value: content.provider.dateFilter
        options: { Translations ? Translations.locale : ""; return ActivityFilters.dateOptions() }
        sheet: content.mobile
        onChosen: v => content.provider.setDateFilter(v)
    }

    component StatusSelect: ActivityFilterSelect {
        objectName: "activityStatusSelect"
        iconCode: 0xE2A3 // activity
        value: ActivityFilters.statusValue(content.provider.typeFilter)
        options: { Translations ? Translations.locale : ""; return ActivityFilters.statusOptions() }
        sheet: content.mobile
        onChosen: v => content.provider.setTypeFilter(v)
    }

    component Chip: AbstractButton {
        id: chip
        required property var modelData
        readonly property bool selected: ActivityFilters.chipSelected(modelData.value, content.provider.typeFilter)
        objectName: "activityChip_" + modelData.value
        implicitHeight: content.mobile ? 40 : 36
        implicitWidth: chipText.implicitWidth + 28
        focusPolicy: Qt.NoFocus
        Accessible.name: modelData.label
        onClicked: content.provider.setTypeFilter(modelData.value)
        background: Rectangle {
            radius: 10
            color: chip.selected ? AppTheme.primary : (chip.down ? "#F1F5F9" : "#FFFFFF")
            border.width: chip.selected ? 0 : 1
            border.color: "#E2E8F0"
        }
        contentItem: Item {
            Text {
                id: chipText
                anchors.centerIn: parent
                text: chip.modelData.label
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                font.pixelSize: 11
                font.weight: Font.Black
                font.letterSpacing: 0.4
                color: chip.selected ? "#FFFFFF" : "#475569"
            }
        }
    }

    // "wrap": lines 8 apart both ways; "row": one row; "scrollingRow": one row scrolling sideways.
    component TypeChips: Item {
        id: chips
        objectName: "activityTypeChips"
        readonly property string layout: ActivityFilters.chipLayout(content.tab, content.mobile)
        readonly property var model: { Translations ? Translations.locale : ""; return ActivityFilters.typeChips(content.tab) }
        implicitHeight: layout === "wrap" ? flow.implicitHeight : (content.mobile ? 40 : 36)
        Flow {
            id: flow
            objectName: "activityChipsWrap"
            visible: chips.layout === "wrap"
            width: chips.width
            spacing: 8
            Repeater { model: flow.visible ? chips.model : []; delegate: Chip {} }
        }
        Flickable {
            objectName: chips.layout === "row" ? "activityChipsRow" : "activityChipsScroll"
            visible: chips.layout !== "wrap"
            anchors.fill: parent
            clip: true
            contentWidth: chipRow.implicitWidth
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            interactive: chips.layout === "scrollingRow" && contentWidth > width
            Row {
                id: chipRow
                spacing: 8
                Repeater { model: chips.layout !== "wrap" ? chips.model : []; delegate: Chip {} }
            }
        }
    }

    // ---- inline
    Component {
        id: inlineForm
        Rectangle {
            objectName: "activityInlineFilters"
            implicitWidth: 600
            implicitHeight: inlineRow.implicitHeight + 24
            radius: 16
            color: "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
            RowLayout {
                id: inlineRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 16
                DateSelect {
                    Layout.preferredWidth: 180
                    fixedWidth: 180
                }
                TypeChips {
                    visible: content.second !== "status"
                    Layout.fillWidth: true
                }
                StatusSelect {
                    visible: content.second === "status"
                    fixedWidth: content.tab === "sales" ? 180 : -1
                    Layout.preferredWidth: 180
                    Layout.fillWidth: content.tab !== "sales"
                }
                Item {
                    // What the status select leaves on the sales tab.
                    visible: content.second === "status" && content.tab === "sales"
                    Layout.fillWidth: true
                }
            }
        }
    }

    // ---- sheet
    Component {
        id: sheetForm
        ColumnLayout {
            id: sheetColumn
            objectName: "activitySheetFilters"
            spacing: 0
            FilterSheetLabel {
                Layout.fillWidth: true
                text: qsTr("sales.date")
            }
            DateSelect {
                Layout.fillWidth: true
            }
            FilterSheetLabel {
                objectName: "activitySecondCaption"
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: { Translations ? Translations.locale : ""; return ActivityFilters.secondCaption(content.tab) }
            }
            TypeChips {
                visible: content.second !== "status"
                Layout.fillWidth: true
            }
            StatusSelect {
                visible: content.second === "status"
                Layout.fillWidth: true
            }
            AbstractButton {
                id: reset
                objectName: "activityResetFilters"
                Layout.fillWidth: true
                Layout.topMargin: 24
                implicitHeight: 56
                focusPolicy: Qt.NoFocus
                Accessible.name: qsTr("sales.clearArchives")
                onClicked: {
                    content.provider.clearFilters()
                    content.resetDone()
                }
                background: Rectangle {
                    radius: 16
                    color: reset.down ? "#E2E8F0" : "#F1F5F9"
                    border.width: 1
                    border.color: "#E2E8F0"
                }
                contentItem: Item {
                    Row {
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE1B2; size: 16; color: "#475569" } // close
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("sales.clearArchives").toUpperCase()
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: "#475569"
                        }
                    }
                }
            }
        }
    }
}
