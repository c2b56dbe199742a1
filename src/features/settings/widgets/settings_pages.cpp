/*
 * Holds the rules of the settings screens: the sound switch, the section pages by id, and the rows
 * of the narrow list. The page and list functions are given the user, store and printer state as
 * arguments, and thin QML classes fetch these from the shared session, preferences and printer
 * profiles. SettingsListState keeps only the printer answer; user, store and language are read
 * afresh each time groups() runs. Its changed signal is what makes a view ask again, so each
 * source of the list has to be connected to it.
 */
#include "settings_pages.h"

#include "core/utils/app_audio.h"
#include "core/layout/language_picker_state.h"
#include "core/printing/printer_prefs.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"
#include "features/settings/settings_sections.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

namespace {

// Plain RGB without alpha bits. This works because QColor built from a QRgb ignores the alpha part
// and is opaque; code that reads the alpha itself would see zero.
constexpr QRgb kBlue = 0x2563EB;
constexpr QRgb kGreen = 0x059669;
constexpr QRgb kViolet = 0x7C3AED;
constexpr QRgb kAmber = 0xD97706;
constexpr QRgb kRed = 0xDC2626;
constexpr QRgb kSlate = 0x475569;
constexpr QRgb kTeal = 0x0D9488;

} // namespace

// --- Sound ---------------------------------------------------------------------------------------------------------

SoundSetting::SoundSetting(QObject *parent) : QObject(parent), m_enabled(readStored()) {}

bool SoundSetting::readStored()
{
    const Preferences &prefs = Preferences::shared();
    // Absence has to be tested first: an empty result from getBool counts as off below, while a
    // missing key must count as on.
    if (!prefs.contains(AppAudio::kSoundEnabledKey))
        return true;
    return prefs.getBool(AppAudio::kSoundEnabledKey) == std::optional<bool>(true);
}

void SoundSetting::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Signalled before the write, so a directly connected listener should read enabled() and not
    // the stored value. There is no check for an unchanged value: each call signals and writes.
    emit changed();
    Preferences::shared().setBool(AppAudio::kSoundEnabledKey, enabled);
}

// --- Pages ---------------------------------------------------------------------------------------------------------

std::optional<StoreInfo> activeStoreOf(const QList<StoreInfo> &stores, const std::optional<QString> &activeStoreId)
{
    // No active id means no store; the first store in the list is not taken in its place.
    if (!activeStoreId)
        return std::nullopt;
    for (const StoreInfo &store : stores) {
        if (store.id == *activeStoreId)
            return store;
    }
    return std::nullopt;
}

int settingsPageMargin(double windowWidth)
{
    // Tested from the widest step down, as a width of 1024 also passes the second test. A width of
    // 1023 gives 24, and 767 gives 16.
    if (windowWidth >= 1024)
        return 32;
    if (windowWidth >= 768)
        return 24;
    return 16;
}

QString sectionPageBody(const QString &id)
{
    using namespace settings_pages;
    // This list decides which ids exist. An id added to settings_pages but not here gets an empty
    // page and the general title.
    for (const QString &known : {kPreferences, kShopClock, kDiscountLimit, kTax, kDevices, kProfile}) {
        if (id == known)
            return known;
    }
    return QString();
}

QString sectionPageTitle(const QString &id, const std::optional<UserInfo> &user)
{
    using namespace settings_pages;
    // Going through the body lookup keeps title and page in agreement on which ids are known. A
    // new section needs its own branch below, or it falls through to the general title.
    const QString body = sectionPageBody(id);
    if (body == kPreferences)
        return trParams("settings.appPreferences");
    if (body == kShopClock)
        return trParams("settings.shopClock");
    if (body == kDiscountLimit)
        return trParams("settings.discountLimit");
    if (body == kTax)
        return trParamsTax(user);
    if (body == kDevices)
        return trParams("settings.devices");
    if (body == kProfile)
        return trParams("settings.profile");
    return trParams("settings.title");
}

QString SettingsPages::title(const QString &id) const
{
    // Without a session the title is built for no user.
    AuthProvider *session = AuthProvider::shared();
    return sectionPageTitle(id, session ? session->user() : std::nullopt);
}

// --- Narrow list ---------------------------------------------------------------------------------------------------

QList<SettingsListGroupDef> settingsListGroups(const std::optional<UserInfo> &user,
                                               const std::optional<StoreInfo> &activeStore,
                                               std::optional<bool> printers, const QString &language)
{
    // True only when a user is present; the security row below relies on this when it reads the
    // user without a check of its own.
    const bool owner = user && user->hasAnyRole({Role::owner});
    const bool ownerOrAdmin = user && user->hasAnyRole({Role::owner, Role::admin});
    const QString notSetUp = trParams("settings.notSetUp");
    const QString check = QStringLiteral("\u2713");
    QList<SettingsListGroupDef> groups;

    // Groups are appended in display order. An owner gets all four, an admin without the owner
    // role gets three (no rules), and others, or no user at all, get preferences and account.
    if (ownerOrAdmin) {
        groups.append({QStringLiteral("workspace"), trParams("settings.tabWorkspace"),
                       {{QStringLiteral("activeStore"), trParams("settings.activeStore"),
                         static_cast<int>(icons::kStore), kBlue, activeStore ? activeStore->name : QString(),
                         QStringLiteral("/settings/stores")},
                        {QStringLiteral("staff"), trParams("staff.title"), static_cast<int>(icons::kUsers),
                         kViolet, QString(), QStringLiteral("/settings/users")}}});
    }

    // Left empty until the profiles have been read, so the row does not claim "not set up" before
    // that is known.
    QString printersValue;
    if (printers)
        printersValue = *printers ? check : notSetUp;
    // The language row shows the bare code in capitals: "bn_BD" appears as "BN".
    groups.append({QStringLiteral("preferences"), trParams("settings.tabPreferences"),
                   {{QStringLiteral("appPreferences"), trParams("settings.appPreferences"),
                     static_cast<int>(icons::kSliders), kBlue, canonicalLanguageCode(language).toUpper(),
                     QStringLiteral("/settings/section/preferences")},
                    {QStringLiteral("printers"), trParams("printers.title"),
                     static_cast<int>(icons::kPrinter), kSlate, printersValue, QStringLiteral("/settings/printers")}}});

    if (owner) {
        groups.append({QStringLiteral("rules"), trParams("settings.tabRules"),
                       {{QStringLiteral("shopClock"), trParams("settings.shopClock"),
                         static_cast<int>(icons::kCalendarClock), kTeal, QString(),
                         QStringLiteral("/settings/section/shop-clock")},
                        {QStringLiteral("discountLimit"), trParams("settings.discountLimit"),
                         static_cast<int>(icons::kPercent), kAmber, QString(),
                         QStringLiteral("/settings/section/discount-limit")},
                        {QStringLiteral("tax"), trParamsTax(user), static_cast<int>(icons::kReceipt), kGreen, QString(),
                         QStringLiteral("/settings/section/tax")}}});
    }

    // Built row by row, because the security row belongs between profile and devices and is there
    // only for owners.
    SettingsListGroupDef account{QStringLiteral("account"), trParams("settings.tabAccount"), {}};
    account.rows.append({QStringLiteral("profile"), trParams("settings.profile"), static_cast<int>(icons::kUser), kBlue,
                         user ? user->name : QString(), QStringLiteral("/settings/section/profile")});
    if (owner) {
        // An unknown PIN state counts as not set: the plain shield and the "not set up" text are
        // shown.
        const bool pinSet = user->hasSecurityPin == std::optional<bool>(true);
        // The path is empty and the last field true, which tells the view to open the PIN dialog
        // instead of a page.
        account.rows.append({QStringLiteral("security"), trParams("security.title"),
                             static_cast<int>(pinSet ? icons::kShieldCheck : icons::kShield), kRed,
                             pinSet ? check : notSetUp, QString(), true});
    }
    account.rows.append({QStringLiteral("devices"), trParams("settings.devices"),
                         static_cast<int>(icons::kMonitorSmartphone), kSlate, QString(),
                         QStringLiteral("/settings/section/devices")});
    account.rows.append({QStringLiteral("support"), trParams("support.navCard"),
                         static_cast<int>(icons::kLifeBuoy), kGreen, QString(), QStringLiteral("/support")});
    groups.append(account);
    return groups;
}

SettingsListState::SettingsListState(QObject *parent) : QObject(parent)
{
    // Signal connected to signal: nothing needs recomputing here, as groups() reads the session
    // anew. A service that does not exist yet at this point is not followed later.
    if (AuthProvider *session = AuthProvider::shared())
        connect(session, &AuthProvider::changed, this, &SettingsListState::changed);
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &SettingsListState::changed);
    // The connection ends with this object, so a removed list no longer listens.
    if (PrinterPrefs *printers = PrinterPrefs::shared())
        connect(printers, &PrinterPrefs::revisionChanged, this, &SettingsListState::loadPrinters);
    // The first read, so that the printer row has its value before a view asks. Later reads come
    // from the revision signal.
    loadPrinters();
}

void SettingsListState::loadPrinters()
{
    // Without printer preferences the answer stays unset, the row shows no value and printersSet
    // stays undefined.
    PrinterPrefs *printers = PrinterPrefs::shared();
    if (!printers)
        return;
    ++m_loads;
    // Only whether at least one profile exists is kept, not the profiles. The signal goes out even
    // when the answer is the same as before.
    m_printers = !printers->profiles().isEmpty();
    emit changed();
}

QVariantList SettingsListState::groups() const
{
    AuthProvider *session = AuthProvider::shared();
    // Both stay empty without a session, which leaves the list of a signed-out user: no workspace,
    // no rules and no name on the profile row.
    std::optional<UserInfo> user;
    std::optional<StoreInfo> store;
    if (session) {
        user = session->user();
        store = activeStoreOf(session->stores(), session->activeStoreId());
    }
    const QString language = Translations::currentLocale();

    QVariantList out;
    // The whole list is rebuilt on each read, so titles come out in the current language after a
    // switch.
    for (const SettingsListGroupDef &group : settingsListGroups(user, store, m_printers, language)) {
        QVariantList rows;
        for (const SettingsListRowDef &row : group.rows) {
            // The structs are unpacked into maps so that QML can read them. The map keys are the
            // names the views use; renaming one here without changing the views leaves them with
            // undefined values.
            rows.append(QVariantMap{{QStringLiteral("key"), row.key},
                                    {QStringLiteral("title"), row.title},
                                    {QStringLiteral("icon"), row.icon},
                                    {QStringLiteral("accent"), QColor(row.accent)},
                                    {QStringLiteral("value"), row.value},
                                    {QStringLiteral("path"), row.path},
                                    {QStringLiteral("opensSecurityPin"), row.opensSecurityPin}});
        }
        out.append(QVariantMap{{QStringLiteral("key"), group.key},
                               {QStringLiteral("title"), group.title},
                               {QStringLiteral("rows"), rows}});
    }
    return out;
}

} // namespace tillora
