/*
 * Signals a market change to bindings through a counter, moved by a zero-interval timer after the
 * key has settled.
 */
#include "market_rebuild.h"

#include "platform/shared_instance_impl.h"

namespace tillora {

namespace {

QString partOrNull(const std::optional<QString> &part)
{
    return part ? *part : QStringLiteral("null");
}
} // namespace

QString marketKey(const std::optional<QString> &country, const std::optional<QString> &currency,
                  const std::optional<QString> &timezone)
{
    return partOrNull(country) + QLatin1Char('|') + partOrNull(currency) + QLatin1Char('|') + partOrNull(timezone);
}

MarketRebuildScope::MarketRebuildScope(QObject *parent) : QObject(parent)
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &MarketRebuildScope::bump);
}

void MarketRebuildScope::setMarketKey(const std::optional<QString> &key)
{
    // Both keys must be present, so signing out and then in under another market moves nothing:
    // the empty key in between clears the comparison.
    if (m_key && key && *m_key != *key && !m_pending.isActive())
        m_pending.start();
    m_key = key;
}

void MarketRebuildScope::bump()
{
    // Only the change of value matters; the number itself carries no meaning.
    ++m_revision;
    emit revisionChanged();
}

template class SharedInstance<MarketRebuildScope>;

} // namespace tillora
