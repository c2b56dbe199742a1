/*
 * Gathers what the settings screen displays from the shared session, and holds one value of its
 * own, the picked section. The getters read the session afresh on each call, so no copy of the
 * user or store is kept here. The changed signal, relayed from the session and the language or
 * emitted by select(), tells bindings to read again. Without a user or store, the name, flag and
 * store getters fall back to a placeholder, an empty text or false.
 */
#include "settings_screen_state.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_theme.h"
#include "features/settings/widgets/settings_kit.h"
#include "features/settings/widgets/settings_pages.h"

#include <QVariantMap>

namespace tillora {

namespace {

// No session and a session without a user look the same to callers: both give an empty optional.
std::optional<UserInfo> sessionUser()
{
    AuthProvider *session = AuthProvider::shared();
    return session ? session->user() : std::nullopt;
}

std::optional<StoreInfo> sessionStore()
{
    AuthProvider *session = AuthProvider::shared();
    return session ? activeStoreOf(session->stores(), session->activeStoreId()) : std::nullopt;
}

} // namespace

QString settingsInitials(const QString &name)
{
    QString out;
    int words = 0;
    for (const QString &word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The count is compared before it is raised, so "Ana Maria Silva" stops at the third word
        // and gives "AM".
        if (words++ == 2)
            break;
        // Cutting a surrogate pair after one code unit would leave half a character, which cannot
        // be drawn.
        const int length = word.size() > 1 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate() ? 2 : 1;
        out += word.left(length).toUpper();
    }
    return out;
}

QString shownSettingsSection(const QList<SettingsSectionDef> &sections, const QString &picked)
{
    for (const SettingsSectionDef &section : sections) {
        if (section.id == picked)
            return picked;
    }
    return sections.isEmpty() ? QString() : sections.first().id;
}

QString settingsPanelFor(const QString &sectionId)
{
    using namespace settings_sections;
    // An empty id, as shownSettingsSection() gives when nothing is offered, also falls through to
    // the account panel.
    if (sectionId == kWorkspace || sectionId == kPreferences || sectionId == kRules)
        return sectionId;
    return kAccount;
}

SettingsScreenState::SettingsScreenState(QObject *parent) : QObject(parent)
{
    // The link is made only here, so the session has to exist before this object for its changes
    // to be followed.
    if (AuthProvider *session = AuthProvider::shared())
        connect(session, &AuthProvider::changed, this, &SettingsScreenState::changed);
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &SettingsScreenState::changed);
}

QVariantList SettingsScreenState::sections() const
{
    QVariantList out;
    for (const SettingsSectionDef &section : settingsSectionsFor(sessionUser())) {
        out.append(QVariantMap{{QStringLiteral("id"), section.id},
                               {QStringLiteral("title"), section.title},
                               {QStringLiteral("description"), section.description},
                               {QStringLiteral("icon"), section.icon}});
    }
    return out;
}

QString SettingsScreenState::shownId() const
{
    // m_selected is left as it is, so a pick that is not offered now shows again once it is
    // offered.
    return shownSettingsSection(settingsSectionsFor(sessionUser()), m_selected);
}

QString SettingsScreenState::initials() const
{
    const std::optional<UserInfo> user = sessionUser();
    return settingsInitials(user ? user->name : QString());
}

QString SettingsScreenState::nameLine() const
{
    const std::optional<UserInfo> user = sessionUser();
    return user && !user->name.isEmpty() ? user->name : QStringLiteral("\u2014");
}

QString SettingsScreenState::rolesLine() const
{
    const std::optional<UserInfo> user = sessionUser();
    return rolesLabel(user ? std::optional<QList<Role>>(user->roles) : std::nullopt).toUpper();
}

bool SettingsScreenState::owner() const
{
    const std::optional<UserInfo> user = sessionUser();
    return user && user->hasAnyRole({Role::owner});
}

bool SettingsScreenState::pinSet() const
{
    const std::optional<UserInfo> user = sessionUser();
    // A missing user and a flag that is absent or false all read as false.
    return user && user->hasSecurityPin == std::optional<bool>(true);
}

QString SettingsScreenState::storeName() const
{
    const std::optional<StoreInfo> store = sessionStore();
    return store ? store->name : QStringLiteral("TILLORA");
}

QString SettingsScreenState::storeAddress() const
{
    const std::optional<StoreInfo> store = sessionStore();
    return store ? store->addressText() : QString();
}

QString SettingsScreenState::storePhone() const
{
    const std::optional<StoreInfo> store = sessionStore();
    return store ? store->phoneText() : QString();
}

int SettingsScreenState::showIdentityFrom()
{
    return AppTheme::kSheetDialogFrom;
}

int SettingsScreenState::wideFrom()
{
    // The bound where narrow ends is the first wide width, so one constant serves both.
    return AppTheme::kShellNarrowBelow;
}

int SettingsScreenState::extraWideFrom()
{
    return AppTheme::kShellWideFrom;
}

void SettingsScreenState::select(const QString &sectionId)
{
    // The id is stored unchecked; shownId() deals with one that is not offered.
    m_selected = sectionId;
    emit changed();
}

int SettingsScreenState::pageMargin(double windowWidth) const
{
    return settingsPageMargin(windowWidth);
}

} // namespace tillora
