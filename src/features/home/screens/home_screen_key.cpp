/*
 * Turns the active store id into a plain string, read at construction and again on each change
 * signal from the auth provider.
 */
#include "home_screen_key.h"

#include "core/providers/auth_provider.h"

namespace tillora {

HomeScreenKey::HomeScreenKey(QObject *parent) : HomeScreenKey(AuthProvider::shared(), parent) {}

HomeScreenKey::HomeScreenKey(AuthProvider *auth, QObject *parent) : QObject(parent), m_auth(auth)
{
    if (m_auth) {
        m_storeKey = m_auth->activeStoreId().value_or(QString());
        connect(m_auth, &AuthProvider::activeStoreIdChanged, this, &HomeScreenKey::follow);
    }
}

void HomeScreenKey::follow()
{
    const QString key = m_auth ? m_auth->activeStoreId().value_or(QString()) : QString();
    if (key == m_storeKey)
        return;
    // Stored first, so handlers of the signal read the new key.
    m_storeKey = key;
    emit storeKeyChanged();
}

} // namespace tillora
