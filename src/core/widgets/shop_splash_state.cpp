/*
 * Announces a store switch in two timed steps. A session change with a new active store id picks
 * the shop and starts the show timer; its end, or a tap, calls dismiss(), which starts the fade
 * timer, and fadeDone() clears the shop. m_shop and m_fading together hold the phase: no shop
 * means idle, and a shop with m_fading set is on its way out.
 */
#include "shop_splash_state.h"

#include "core/providers/auth_provider.h"

#include <QStringList>

namespace tillora {

ShopSplashState::ShopSplashState(QObject *parent)
    : ShopSplashState(AuthProvider::shared(), TimerFactory::system(), parent)
{
}

ShopSplashState::ShopSplashState(AuthProvider *session, TimerFactory &timers, QObject *parent)
    : QObject(parent),
      m_session(session),
      m_showTimer(timers.create(TimerFactory::Mode::SingleShot)),
      m_fadeTimer(timers.create(TimerFactory::Mode::SingleShot))
{
    if (!session)
        return;
    // A store already active at construction counts as seen, so only later changes are announced.
    m_lastStoreId = session->activeStoreId();
    m_subscription = connect(session, &AuthProvider::changed, this, &ShopSplashState::sessionChanged);
}

ShopSplashState::~ShopSplashState()
{
    disconnect(m_subscription);
    m_showTimer->stop();
    m_fadeTimer->stop();
}

void ShopSplashState::sessionChanged()
{
    if (!m_session)
        return;
    const std::optional<QString> &active = m_session->activeStoreId();
    if (active == m_lastStoreId)
        return;
    // Stored before the lookup, because shopToAnnounce() searches for this id.
    m_lastStoreId = active;
    // Both timers are stopped, since a fade left over from the previous shop would clear the new
    // one early.
    m_showTimer->stop();
    m_fadeTimer->stop();
    m_fading = false;
    m_shop = shopToAnnounce();
    emit changed();
    if (m_shop)
        m_showTimer->start(kShowFor, [this] { dismiss(); });
}

std::optional<ShopSplashState::Shop> ShopSplashState::shopToAnnounce() const
{
    const std::optional<UserInfo> &user = m_session->user();
    const QList<StoreInfo> &stores = m_session->stores();
    if (!user || stores.size() < 2 || !m_lastStoreId)
        return std::nullopt;
    for (const StoreInfo &store : stores) {
        if (store.id != *m_lastStoreId)
            continue;
        QStringList parts;
        for (const std::optional<QString> &part : {user->organizationName, store.address}) {
            const QString text = part.value_or(QString()).trimmed();
            if (!text.isEmpty())
                parts.append(text);
        }
        return Shop{store.name, parts.join(QStringLiteral(" · "))};
    }
    return std::nullopt;
}

void ShopSplashState::dismiss()
{
    if (!m_shop || m_fading)
        return;
    m_showTimer->stop();
    m_fading = true;
    emit changed();
    m_fadeTimer->start(kFadeFor, [this] { fadeDone(); });
}

void ShopSplashState::fadeDone()
{
    m_shop.reset();
    m_fading = false;
    emit changed();
}

} // namespace tillora
