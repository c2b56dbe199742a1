/*
 * Builds the texts of the home header from the signed-in user, the active store and a shop-local
 * moment. A new provider, or a notification from the current one, takes the moment again, and both
 * title and pills are then rewritten from it. Session and language changes rewrite texts from the
 * moment already held. The title and pills are stored, not computed on reading, so a change to
 * what they depend on must go through the update methods.
 */
#include "home_greeting.h"

#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "features/home/providers/home_provider.h"
#include "features/home/utils/trend.h"

#include <QRegularExpression>

namespace tillora {

QString greetingKey(const DateTime &moment)
{
    const int hour = moment.toUtc().time().hour();
    if (hour < 12)
        return QStringLiteral("home.greetingMorning");
    if (hour < 17)
        return QStringLiteral("home.greetingAfternoon");
    return QStringLiteral("home.greetingEvening");
}

QString firstName(const std::optional<QString> &name)
{
    const QString trimmed = name.value_or(QString()).trimmed();
    if (trimmed.isEmpty())
        return {};
    // Trimming has to come first: with a leading blank the first piece of the split would be
    // empty. "  Ana Maria " gives "Ana".
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return trimmed.split(blanks).constFirst();
}

QString activeStoreName(const QList<StoreInfo> &stores, const std::optional<QString> &activeStoreId)
{
    if (!activeStoreId)
        return {};
    for (const StoreInfo &store : stores) {
        if (store.id == *activeStoreId)
            return store.name;
    }
    return {};
}

QString pendingChipText(int count, const QString &language)
{
    return trParams(QStringLiteral("home.attnUnsynced"), {{QStringLiteral("count"), formatNumber(count, language)}});
}

HomeGreetingState::HomeGreetingState(QObject *parent) : HomeGreetingState(AuthProvider::shared(), parent) {}

HomeGreetingState::HomeGreetingState(AuthProvider *auth, QObject *parent) : QObject(parent), m_auth(auth)
{
    if (auth) {
        const std::optional<UserInfo> &user = auth->user();
        // The name must be set before takeNow at the end of the constructor, which writes the
        // first title from it.
        m_name = firstName(user ? std::optional<QString>(user->name) : std::nullopt);
        connect(auth, &AuthProvider::userNameChanged, this, [this] {
            const std::optional<UserInfo> &user = m_auth->user();
            m_name = firstName(user ? std::optional<QString>(user->name) : std::nullopt);
            updateTitle();
        });
        // A session change announces the pills even when their texts come out the same.
        connect(auth, &AuthProvider::changed, this, [this] { updateSubtitle(true); });
    }
    // The greeting and the date are written here, in the interface language: a switch writes them again.
    followLanguage(this, [this] {
        updateTitle();
        updateSubtitle(false);
    });
    takeNow();
}

void HomeGreetingState::setProvider(HomeProvider *provider)
{
    if (provider == m_provider)
        return;
    disconnect(m_providerConnection);
    m_provider = provider;
    if (provider)
        m_providerConnection = connect(provider, &HomeProvider::changed, this, &HomeGreetingState::takeNow);
    // The texts are rewritten for the new provider's zone before providerChanged goes out, so its
    // listeners read current ones.
    takeNow();
    emit providerChanged();
}

void HomeGreetingState::takeNow()
{
    // Without a provider the zone comes from the signed-in user, or from no user at all when there
    // is no session object.
    setMoment(localNow(m_provider ? m_provider->shopTz() : shopTimeZone(m_auth ? m_auth->user() : std::nullopt)));
}

void HomeGreetingState::setMoment(const DateTime &moment)
{
    // The moment is stored without a comparison; the update methods compare the finished texts, so
    // going from 9:10 to 9:20 emits nothing.
    m_moment = moment;
    updateTitle();
    updateSubtitle(false);
}

void HomeGreetingState::updateTitle()
{
    const QString title = m_name.isEmpty()
                              ? trParams(QStringLiteral("home.title"))
                              : trParams(greetingKey(m_moment), {{QStringLiteral("name"), m_name}});
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void HomeGreetingState::updateSubtitle(bool always)
{
    const QString store = m_auth ? activeStoreName(m_auth->stores(), m_auth->activeStoreId()) : QString();
    const QString date = formatShopDateOnly(m_moment, homeLanguage());
    if (!always && store == m_storeName && date == m_dateText)
        return;
    // Both texts are stored before the one signal they share, so a listener never sees a new store
    // beside an old date.
    m_storeName = store;
    m_dateText = date;
    emit subtitleChanged();
}

} // namespace tillora
