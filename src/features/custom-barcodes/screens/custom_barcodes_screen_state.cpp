/*
 * Ties the custom-barcodes screen to the provider it owns. Each change the provider signals is
 * passed on as bodyChanged, after which body() is worked out afresh from the loading flag, the
 * rows and the error. A store switch resets the provider before the view is told.
 */
#include "custom_barcodes_screen_state.h"

#include "core/network/api_client.h"

namespace tillora {

CustomBarcodesScreenState::CustomBarcodesScreenState(QObject *parent)
    : CustomBarcodesScreenState(ApiClient::client(), parent)
{
}

CustomBarcodesScreenState::CustomBarcodesScreenState(HttpClient &client, QObject *parent)
    : StoreScreenState(parent), m_provider(std::make_unique<CustomBarcodesProvider>(client))
{
    connect(m_provider.get(), &CustomBarcodesProvider::changed, this, &CustomBarcodesScreenState::bodyChanged);
}

CustomBarcodesScreenState::~CustomBarcodesScreenState()
{
    // Runs while m_provider is alive and virtual calls still reach this class's release(); in the
    // base destructor neither holds.
    dispose();
}

void CustomBarcodesScreenState::release()
{
    m_provider->dispose();
}

QString CustomBarcodesScreenState::body() const
{
    if (m_provider->isLoading())
        return QStringLiteral("loading");
    const bool empty = m_provider->rows().isEmpty();
    if (m_provider->error() && empty)
        return QStringLiteral("error");
    return empty ? QStringLiteral("empty") : QStringLiteral("rows");
}

void CustomBarcodesScreenState::storeSwitched()
{
    m_provider->resetForStoreSwitch();
    // Emitted after the reset, so a handler that reads the provider's search already gets "".
    emit searchReset();
}

QCoro::Task<void> CustomBarcodesScreenState::refresh()
{
    QCoro::Task<void> fetching = m_provider->fetch();
    co_await std::move(fetching);
}

} // namespace tillora
