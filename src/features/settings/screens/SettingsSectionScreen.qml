import QtQuick
import QtQuick.Controls
import Tillora

// "/settings/section/<id>": one card or group of cards of the settings area under a page header leading back to
// "/settings". Ids are compared exactly; an unknown one shows the settings title and nothing else.
Rectangle {
    id: screen
    objectName: "settingsSectionScreen"

    // The route's path id ("" when none).
    property string sectionId
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= SettingsKit.wideFrom
    readonly property string body: SettingsPages.body(sectionId)
    // Follows the session (the tax label) and the language.
    readonly property string pageTitle: {
        AuthProvider ? AuthProvider.user : undefined
        Translations ? Translations.locale : ""
        return SettingsPages.title(sectionId)
    }
    readonly property alias sound: soundSetting
    SoundSetting { id: soundSetting }

    color: AppTheme.background

    Flickable {
        id: page
        objectName: "settingsSectionPage"
        anchors.fill: parent
        // The page scrolls under the shell's top bar, never over it.
        clip: true
        contentWidth: width
        contentHeight: content.height + 2 * margin
        readonly property real margin: SettingsPages.pageMargin(screen.windowWidth)
        // Scrolls even when the page fits.
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            objectName: "settingsSectionContent"
            width: Math.min(720, page.width - 2 * page.margin)
            x: (page.width - width) / 2
            y: page.margin
            spacing: 0

            PageHeader {
                width: content.width
                title: screen.pageTitle
                backPath: "/settings"
            }
            Item { width: 1; height: screen.wide ? 24 : 16 }
            Loader {
                id: bodyLoader
                objectName: "settingsSectionBody"
                width: content.width
                active: screen.body.length > 0
                sourceComponent: {
                    switch (screen.body) {
                    case "preferences": return preferencesBody
                    case "shop-clock": return shopClockBody
                    case "discount-limit": return discountLimitBody
                    case "tax": return taxBody
                    case "devices": return devicesBody
                    case "profile": return profileBody
                    }
                    return null
                }
            }
        }
    }

    Component {
        id: preferencesBody
        SettingsGroup {
            LanguageCard { wide: screen.wide }
            MobileLayoutCard { wide: screen.wide }
            DaySummaryCard { wide: screen.wide }
            SoundCard {
                wide: screen.wide
                soundEnabled: soundSetting.enabled
                onChanged: value => soundSetting.setEnabled(value)
            }
        }
    }
    Component { id: shopClockBody; ShopClockCard { wide: screen.wide } }
    Component { id: discountLimitBody; DiscountLimitCard { wide: screen.wide } }
    Component { id: taxBody; TaxCard { wide: screen.wide } }
    Component { id: devicesBody; DevicesCard { wide: screen.wide } }
    Component {
        id: profileBody
        SettingsProfileCard { wide: screen.wide; user: AuthProvider ? AuthProvider.user : undefined }
    }
}
