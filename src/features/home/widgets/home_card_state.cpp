/*
 * Moves a card from one provider to another, dropping the old connection first so that only the
 * current provider's changes reach it, and forwards refresh state and retries.
 */
#include "home_card_state.h"

namespace tillora {

void HomeCardState::setProvider(HomeProvider *provider)
{
    if (provider == m_provider)
        return;
    disconnect(m_connection);
    m_provider = provider;
    if (provider)
        m_connection = connect(provider, &HomeProvider::changed, this, &HomeCardState::changed);
    emit changed();
}

bool HomeCardState::refreshing() const { return m_provider && m_provider->refreshing(); }

void HomeCardState::retry()
{
    if (m_provider)
        m_provider->reload();
}

} // namespace tillora
