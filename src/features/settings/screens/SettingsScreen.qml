import QtQuick
import QtQuick.Controls
import Tillora

// "/settings" for owners and admins. From 768 wide: the header, the section navigation (a grid above the panel, a rail
// beside it from 1024) and the shown section's panel; narrower: the header and the grouped settings list. The identity
// chip shows from 640. The picked section lives as long as the page, across resizes.
Rectangle {
    id: screen
    objectName: "settingsScreen"

    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool showIdentity: windowWidth >= settings.showIdentityFrom
    readonly property bool wide: windowWidth >= settings.wideFrom
    readonly property bool extraWide: windowWidth >= settings.extraWideFrom
    readonly property alias screenState: settings
    readonly property alias sound: soundSetting
    // Changes only when another section is shown: the panel then fades in.
    readonly property string shownId: settings.shownId
    readonly property var user: AuthProvider ? AuthProvider.user : undefined

    SettingsScreenState { id: settings }
    SoundSetting { id: soundSetting }

    color: AppTheme.background

    Flickable {
        id: page
        objectName: "settingsPage"
        anchors.fill: parent
        // The page scrolls under the shell's top bar, never over it.
        clip: true
        contentWidth: width
        contentHeight: content.height + 2 * margin
        readonly property real margin: settings.pageMargin(screen.windowWidth)
        // Scrolls even when the page fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            objectName: "settingsContent"
            width: Math.min(1152, page.width - 2 * page.margin)
            x: (page.width - width) / 2
            y: page.margin
            spacing: screen.wide ? 24 : 16

            // Header: the title, and the identity chip at the end from 640.
            Item {
                id: header
                objectName: "settingsHeader"
                width: content.width
                height: Math.max(title.implicitHeight, chip.visible ? chip.implicitHeight : 0)
                Item {
                    id: title
                    objectName: "settingsHeaderTitle"
                    anchors.left: parent.left
                    anchors.right: chip.visible ? chip.left : parent.right
                    anchors.rightMargin: chip.visible ? 16 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: screen.wide ? Math.max(titleTile.height, wideTexts.implicitHeight) : narrowTitle.implicitHeight
                    Rectangle {
                        id: titleTile
                        visible: screen.wide
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48
                        height: 48
                        radius: 14
                        color: Qt.rgba(0.15, 0.39, 0.92, 0.12)
                        AppIcon { anchors.centerIn: parent; codePoint: 0xE154; size: 24; color: AppTheme.primary } // settings
                    }
                    Column {
                        id: wideTexts
                        visible: screen.wide
                        anchors.left: titleTile.right
                        anchors.leftMargin: 14
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "settingsTitleLarge"
                            width: parent.width
                            text: qsTr("settings.title")
                            textFormat: Text.PlainText
                            font.family: AppTheme.displayFont
                            font.pixelSize: 26
                            font.weight: Font.Black
                            color: "#0F172A"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            width: parent.width
                            text: qsTr("settings.desc")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: "#64748B"
                            wrapMode: Text.Wrap
                        }
                    }
                    Text {
                        id: narrowTitle
                        objectName: "settingsTitleSmall"
                        visible: !screen.wide
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("settings.title")
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 20
                        font.weight: Font.Black
                        color: "#0F172A"
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                SettingsIdentityChip {
                    id: chip
                    visible: screen.showIdentity
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, header.width / 2)
                    initials: settings.initials
                    nameLine: settings.nameLine
                    rolesLine: settings.rolesLine
                }
            }

            // Wide: navigation and panel; the rail beside the panel from 1024, the grid above it below that.
            Item {
                id: navAndPanel
                objectName: "settingsNavAndPanel"
                visible: screen.wide
                width: content.width
                height: visible ? (screen.extraWide ? Math.max(nav.implicitHeight, panel.height)
                                                    : nav.implicitHeight + 16 + panel.height) : 0
                SettingsNav {
                    id: nav
                    width: screen.extraWide ? 248 : navAndPanel.width
                    x: screen.extraWide && navAndPanel.LayoutMirroring.enabled ? navAndPanel.width - width : 0
                    sections: settings.sections
                    selectedId: settings.shownId
                    rail: screen.extraWide
                    onPicked: sectionId => settings.select(sectionId)
                }
                Loader {
                    id: panel
                    objectName: "settingsPanel"
                    active: screen.wide
                    readonly property real gap: 24
                    x: screen.extraWide ? (navAndPanel.LayoutMirroring.enabled ? 0 : nav.width + gap) : 0
                    y: screen.extraWide ? 0 : nav.implicitHeight + 16
                    width: screen.extraWide ? navAndPanel.width - nav.width - gap : navAndPanel.width
                    height: item ? item.implicitHeight : 0
                    sourceComponent: {
                        switch (settings.panel) {
                        case "workspace": return workspacePanel
                        case "preferences": return preferencesPanel
                        case "rules": return rulesPanel
                        }
                        return accountPanel
                    }
                    onLoaded: item.width = Qt.binding(() => panel.width)
                }
            }

            Loader {
                id: narrowList
                objectName: "settingsNarrowList"
                // Made anew each time the window narrows, so the printers value is read again.
                active: !screen.wide
                visible: active
                width: content.width
                sourceComponent: MobileSettingsList { width: content.width }
            }

            SettingsCopyright { width: content.width }
        }
    }

    NumberAnimation {
        id: fadeIn
        target: panel
        property: "opacity"
        from: 0
        to: 1
        duration: AppMotion.duration(180)
    }
    onShownIdChanged: {
        if (fadeIn.duration > 0) {
            panel.opacity = 0
            fadeIn.restart()
        }
    }

    Component {
        id: workspacePanel
        SettingsGroup {
            objectName: "workspacePanel"
            spacing: 16
            SettingsCard {
                objectName: "activeStoreCard"
                wide: true
                icon: 0xE3E4 // store
                title: qsTr("settings.activeStore")
                description: qsTr("settings.activeStoreDesc")
                body: Rectangle {
                    objectName: "activeStoreBox"
                    implicitHeight: storeTexts.implicitHeight + 24
                    radius: AppTheme.buttonRadius + 2
                    color: Qt.rgba(0.15, 0.39, 0.92, 0.06)
                    // The store's name, address and phone start at the start edge, given explicitly (a
                    // Latin text would otherwise keep to the left in right-to-left layouts).
                    Column {
                        id: storeTexts
                        x: 14
                        y: 12
                        width: parent.width - 28
                        spacing: 3
                        Text {
                            objectName: "activeStoreName"
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: settings.storeName
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: AppTheme.onSurface
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "activeStoreAddress"
                            visible: settings.storeAddress.length > 0
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: settings.storeAddress
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: "#64748B"
                            wrapMode: Text.Wrap
                        }
                        Text {
                            objectName: "activeStorePhone"
                            visible: settings.storePhone.length > 0
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: settings.storePhone
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                    }
                }
            }
            SettingsGroup {
                title: qsTr("settings.businessWorkspace")
                SettingsLinkCard {
                    objectName: "storesLink"
                    wide: true
                    iconCode: 0xE3E4 // store
                    title: qsTr("store.manage")
                    description: qsTr("store.manageDesc")
                    onTap: () => AppRouter.go("/settings/stores")
                }
                SettingsLinkCard {
                    objectName: "staffLink"
                    wide: true
                    iconCode: 0xE1A4 // users
                    accent: "#7C3AED"
                    title: qsTr("staff.title")
                    description: qsTr("staff.desc")
                    onTap: () => AppRouter.go("/settings/users")
                }
            }
        }
    }
    Component {
        id: preferencesPanel
        Column {
            objectName: "preferencesPanel"
            spacing: 12
            SettingsGroup {
                id: preferencesGroup
                width: parent.width
                spacing: 16
                LanguageCard { wide: true }
                PosLayoutCard { wide: true }
                PrintersCard { wide: true }
                DaySummaryCard { wide: true }
                SoundCard {
                    wide: true
                    soundEnabled: soundSetting.enabled
                    onChanged: value => soundSetting.setEnabled(value)
                }
            }
            DeviceScopeHint { width: parent.width }
        }
    }
    Component {
        id: rulesPanel
        SettingsGroup {
            objectName: "rulesPanel"
            spacing: 16
            ShopClockCard { wide: true }
            DiscountLimitCard { wide: true }
            TaxCard { wide: true }
        }
    }
    Component {
        id: accountPanel
        SettingsGroup {
            objectName: "accountPanel"
            spacing: 16
            SettingsProfileCard { wide: true; user: screen.user }
            SettingsSecurityCard {
                visible: settings.owner
                wide: true
                pinSet: settings.pinSet
            }
            DevicesCard { wide: true }
            SettingsLinkCard {
                objectName: "supportLink"
                wide: true
                iconCode: 0xE101 // life-buoy
                accent: "#059669"
                title: qsTr("support.navCard")
                description: qsTr("support.navCardDesc")
                onTap: () => AppRouter.go("/support")
            }
        }
    }
}
