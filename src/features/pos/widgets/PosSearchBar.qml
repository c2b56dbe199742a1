import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The top of the sale screen's product pane: the search field, the pending multiplier, the
// quick actions, the refresh button (desktop) or the camera switch (phone); below them the
// loose-goods chips and the phone's grid/list switch, and on the desktop the product count.
// The screen owns the search text; the bar reports every edit.
Pane {
    id: bar
    objectName: "posSearchBar"

    property bool desktop: true
    property bool scannerOpen: false
    // PosQuickAction values, in order.
    property var quickActions: []
    property string searchText: ""
    property string mobileView: "grid"
    property ProductProvider products: null
    property CartProvider cart: null
    property PosKeyboard keyboard: null
    // Refreshable: the desktop's refresh button reloads it.
    property QtObject refreshTarget: null
    readonly property alias field: search

    signal searchEdited(string text)
    signal searchAccepted()
    signal runQuickAction(string id)
    signal toggleScanner()
    signal toggleMobileView()

    padding: 0
    bottomPadding: desktop ? 0 : 16
    background: Rectangle { color: bar.desktop ? "transparent" : "#F8FAFC" }

    PosSearchBarState {
        id: state
        products: bar.products
        cart: bar.cart
        keyboard: bar.keyboard
        narrow: !bar.desktop
        mobileView: bar.mobileView
        quickActionCount: bar.quickActions ? bar.quickActions.length : 0
    }

    component Shell: Button {
        id: shell
        implicitHeight: 56
        implicitWidth: 56
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 20
            color: shell.down ? "#F1F5F9" : "#FFFFFF"
            border.color: "#E2E8F0"
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        // The row is a layout of its own, not a child of the column's: a nested layout is only
        // rearranged when the column changes its size, and this row keeps one size while its
        // children come and go (the refresh button once the window is known, the quick actions'
        // label on the desktop), so it kept its first arrangement with the refresh button over
        // the field.
        Item {
            Layout.fillWidth: true
            implicitHeight: topRow.implicitHeight

            RowLayout {
                id: topRow
                objectName: "searchRow"
                anchors.fill: parent
                spacing: 10

                // ---- search field
                TextField {
                    id: search
                    objectName: "posSearch"
                    Layout.fillWidth: true
                    implicitHeight: 56
                    // The search icon at the start, the clear button at the end (physical paddings swap when mirrored).
                    leftPadding: LayoutMirroring.enabled ? (text.length > 0 ? 44 : 16) : 48
                    rightPadding: LayoutMirroring.enabled ? 48 : (text.length > 0 ? 44 : 16)
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    placeholderText: state.hint
                    text: bar.searchText
                    onTextEdited: bar.searchEdited(text)
                    onAccepted: bar.searchAccepted()
                    background: Rectangle {
                        radius: 20
                        color: search.activeFocus ? "#FFFFFF" : "#F1F5F9"
                        border.width: 1
                        border.color: search.activeFocus ? "#2563EB" : "#E2E8F0"
                        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
                        Behavior on border.color { ColorAnimation { duration: AppMotion.duration(200) } }
                    }
                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 18
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE151 // search
                        size: 18
                        color: search.activeFocus ? "#2563EB" : "#94A3B8"
                    }
                    ToolButton {
                        id: clear
                        objectName: "clearSearch"
                        visible: search.text.length > 0
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 28
                        implicitHeight: 28
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("common.clearSearch")
                        Accessible.name: qsTr("common.clearSearch")
                        background: Rectangle { radius: 14; color: clear.down ? "#CBD5E1" : "#E2E8F0" }
                        contentItem: AppIcon { codePoint: 0xE1B2; size: 14; color: "#475569" }
                        onClicked: {
                            search.clear()
                            bar.searchEdited("")
                        }
                    }
                }
                HandlerOwnedFieldKeys {
                    field: search
                    ownsTab: true
                }

                // ---- pending multiplier
                Button {
                    id: multiplier
                    objectName: "multiplierChip"
                    visible: state.showMultiplier
                    implicitHeight: 56
                    focusPolicy: Qt.NoFocus
                    ToolTip.visible: hovered
                    ToolTip.text: state.multiplierTooltip
                    background: Rectangle {
                        radius: 20
                        color: Qt.rgba(0.145, 0.388, 0.922, 0.08)
                        border.color: Qt.rgba(0.145, 0.388, 0.922, 0.2)
                    }
                    contentItem: RowLayout {
                        spacing: 6
                        Label {
                            text: state.multiplierText
                            color: "#2563EB"
                            font.pixelSize: 16
                            font.weight: Font.Black
                        }
                        AppIcon { codePoint: 0xE1B2; size: 12; color: "#2563EB" }
                    }
                    onClicked: state.clearMultiplier()
                }

                // ---- quick actions
                Shell {
                    id: single
                    objectName: "quickActionButton"
                    visible: state.quickActionsMode === "single"
                    readonly property var quick: bar.quickActions && bar.quickActions.length > 0 ? bar.quickActions[0] : null
                    implicitWidth: bar.desktop ? singleRow.implicitWidth + 32 : 56
                    Accessible.name: quick ? qsTr(quick.labelKey) : ""
                    contentItem: RowLayout {
                        id: singleRow
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        AppIcon {
                            codePoint: single.quick ? single.quick.icon : 0
                            size: 18
                            color: single.quick ? single.quick.color : "#475569"
                        }
                        Label {
                            visible: bar.desktop
                            text: single.quick ? qsTr(single.quick.labelKey).toUpperCase() : ""
                            color: single.quick ? single.quick.color : "#475569"
                            font.pixelSize: 12
                            font.weight: Font.Black
                        }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: if (quick) bar.runQuickAction(quick.id)
                }
                Shell {
                    id: menuButton
                    objectName: "quickActionsMenuButton"
                    visible: state.quickActionsMode === "menu"
                    implicitWidth: bar.desktop ? menuRow.implicitWidth + 32 : 56
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("pos.quickActions")
                    Accessible.name: qsTr("pos.quickActions")
                    contentItem: RowLayout {
                        id: menuRow
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        AppIcon { codePoint: 0xE1B4; size: 18; color: "#2563EB" } // zap
                        Label {
                            visible: bar.desktop
                            text: qsTr("pos.quickActions").toUpperCase()
                            color: "#2563EB"
                            font.pixelSize: 12
                            font.weight: Font.Black
                        }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: actionsMenu.open()

                    Menu {
                        id: actionsMenu
                        objectName: "quickActionsMenu"
                        y: menuButton.height + 4
                        x: menuButton.width - width
                        background: Rectangle {
                            implicitWidth: 240
                            radius: 16
                            color: "#FFFFFF"
                            border.color: "#E2E8F0"
                        }
                        Repeater {
                            model: bar.quickActions
                            delegate: MenuItem {
                                id: entry
                                required property var modelData
                                required property int index
                                objectName: "quickAction_" + modelData.id
                                implicitHeight: 48
                                contentItem: RowLayout {
                                    spacing: 10
                                    AppIcon { codePoint: entry.modelData.icon; size: 18; color: entry.modelData.color }
                                    Label {
                                        Layout.fillWidth: true
                                        text: qsTr(entry.modelData.labelKey)
                                        color: entry.modelData.color
                                        font.weight: Font.DemiBold
                                    }
                                }
                                onTriggered: bar.runQuickAction(bar.quickActions[index].id)
                            }
                        }
                    }
                }

                // ---- refresh (desktop) or the camera scanner (phone)
                AppRefreshAction {
                    visible: bar.desktop
                    target: bar.refreshTarget
                    size: 56
                    radius: 20
                    background: "#FFFFFF"
                }
                Button {
                    id: scanner
                    objectName: "scannerToggle"
                    visible: !bar.desktop
                    implicitWidth: 56
                    implicitHeight: 56
                    focusPolicy: Qt.NoFocus
                    Accessible.name: qsTr("common.scanBarcode")
                    background: Rectangle {
                        radius: 20
                        color: bar.scannerOpen ? "#2563EB" : "#FFFFFF"
                        border.color: bar.scannerOpen ? "#2563EB" : "#E2E8F0"
                    }
                    contentItem: AppIcon {
                        codePoint: 0xE535 // scan-barcode
                        size: 22
                        color: bar.scannerOpen ? "#FFFFFF" : "#475569"
                    }
                    onClicked: bar.toggleScanner()
                }
            }
        }

        // ---- chip row
        Flickable {
            objectName: "chipRow"
            visible: state.showChipRow
            Layout.fillWidth: true
            Layout.preferredHeight: 36
            contentWidth: Math.max(width, chips.implicitWidth)
            contentHeight: 36
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            RowLayout {
                id: chips
                width: parent.width
                height: 36
                spacing: 8
                FilterChip {
                    objectName: "chipAll"
                    visible: state.showLooseChips
                    text: qsTr("pos.allProducts")
                    selected: !state.looseOnly
                    tone: "#0F172A"
                    onClicked: state.setLooseOnly(false)
                }
                FilterChip {
                    objectName: "chipLoose"
                    visible: state.showLooseChips
                    text: qsTr("pos.looseFilter")
                    glyph: 0xE212 // scale
                    selected: state.looseOnly
                    tone: "#2563EB"
                    onClicked: state.setLooseOnly(true)
                }
                Item { Layout.fillWidth: true }
                FilterChip {
                    objectName: "viewToggle"
                    visible: state.showViewToggle
                    text: state.viewToggleText
                    glyph: state.viewToggleToList ? 0xE106 : 0xE0FF // list, layout-grid
                    selected: false
                    tone: "#475569"
                    ToolTip.visible: hovered
                    ToolTip.text: state.viewToggleText
                    onClicked: bar.toggleMobileView()
                }
            }
        }

        // ---- count (desktop)
        RowLayout {
            visible: bar.desktop
            Layout.alignment: Qt.AlignRight
            spacing: 6
            AppIcon { codePoint: 0xE061; size: 12; color: "#94A3B8" } // box
            Label {
                objectName: "productCount"
                text: state.countText
                color: "#94A3B8"
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 0.6
            }
        }
    }

    component FilterChip: Button {
        id: chip
        property bool selected: false
        property color tone: "#0F172A"
        property int glyph: 0
        implicitHeight: 36
        focusPolicy: Qt.NoFocus
        Accessible.name: text
        leftPadding: 14
        rightPadding: 14
        background: Rectangle {
            radius: 18
            color: chip.selected ? chip.tone : "#F1F5F9"
        }
        contentItem: RowLayout {
            spacing: 6
            AppIcon {
                visible: chip.glyph !== 0
                codePoint: chip.glyph
                size: 14
                color: chip.selected ? "#FFFFFF" : "#64748B"
            }
            Label {
                id: chipLabel
                text: chip.text
                color: chip.selected ? "#FFFFFF" : "#64748B"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                // An Urdu word is centred by its ink: its line is as tall as Nastaliq's highest strokes.
                transform: Translate { y: AppTheme.inkCentreShift(chipLabel.text, chipLabel.font) }
            }
        }
    }
}
