#include "custom_barcodes_screen_state.h"

#include "core/network/api_client.h"
#include "core/widgets/view_visible.h"

#include <QQuickItem>
#include <QTimer>

namespace tillora {

CustomBarcodesScreenState::CustomBarcodesScreenState(QObject *parent)
    : CustomBarcodesScreenState(ApiClient::client(), parent)
{
}

CustomBarcodesScreenState::CustomBarcodesScreenState(HttpClient &client, QObject *parent)
    : QObject(parent), m_provider(std::make_unique<CustomBarcodesProvider>(client))
{
    connect(m_provider.get(), &CustomBarcodesProvider::changed, this, &CustomBarcodesScreenState::bodyChanged);
}

CustomBarcodesScreenState::~CustomBarcodesScreenState()
{
    dispose();
}

void CustomBarcodesScreenState::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_provider->dispose();
}

void CustomBarcodesScreenState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

bool CustomBarcodesScreenState::shown() const
{
    if (m_disposed || !m_view)
        return false;
    return viewVisible(m_view.data());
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

void CustomBarcodesScreenState::storeGenerationSeen(int generation)
{
    if (generation == m_storeGenerationSeen)
        return;
    m_storeGenerationSeen = generation;
    // After the frame, and only while the screen is still shown.
    QTimer::singleShot(0, this, [this] {
        if (!shown())
            return;
        m_provider->resetForStoreSwitch();
        emit searchReset();
    });
}

QCoro::Task<void> CustomBarcodesScreenState::refresh()
{
    QCoro::Task<void> fetching = m_provider->fetch();
    co_await std::move(fetching);
}

} // namespace tillora
