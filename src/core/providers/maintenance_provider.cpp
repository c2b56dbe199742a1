/*
 * Keeps the maintenance state that views read, and polls until it ends. report() switches the
 * state on and starts the timer; each tick goes through checkNow(), which runs check() detached,
 * and an answer that maintenance is over ends in clear(), which stops the timer. A retry from a
 * view takes the same path, and m_checking lets one request run at a time.
 */
#include "maintenance_provider.h"

#include "core/network/error_text.h"
#include "core/network/http_client.h"
#include "platform/error_reporter.h"
#include "platform/shared_instance_impl.h"

#include <QJsonObject>
#include <QPointer>

namespace tillora {

MaintenanceProvider::MaintenanceProvider(HttpClient &client, std::unique_ptr<PeriodicTimer> timer, QObject *parent)
    : QObject(parent), m_client(client), m_timer(timer ? std::move(timer) : std::make_unique<QtPeriodicTimer>())
{
}

MaintenanceProvider::~MaintenanceProvider()
{
    m_timer->stop();
}

QString MaintenanceProvider::message() const
{
    return resolveMaintenanceMessage(m_custom, m_rawMessage);
}

void MaintenanceProvider::report(bool custom, const QString &message)
{
    // Compared before the fields are overwritten: a second identical report while active gives
    // false and stays silent.
    const bool changedNow = !(m_active && m_rawMessage == message && m_custom == custom);
    m_active = true;
    m_rawMessage = message;
    m_custom = custom;
    // A running timer keeps its rhythm; restarting it on each report would push the next tick back
    // every time.
    if (!m_timer->isActive())
        m_timer->start(kRecheckInterval, [this] { tick(); });
    if (changedNow)
        emit changed();
}

void MaintenanceProvider::tick()
{
    checkNow();
}

void MaintenanceProvider::checkNow()
{
    // check() catches what it expects; anything else must not reach the event loop.
    [](QPointer<MaintenanceProvider> self) -> QCoro::Task<void> {
        // self is a parameter, not a capture: the coroutine frame keeps its own copy, while the
        // lambda object is gone once the call has suspended and returned.
        try {
            if (self)
                co_await self->check();
        } catch (...) {
            ErrorReporter::report(std::current_exception(), QStringLiteral("MaintenanceProvider.check"));
        }
    }(this);
}

QCoro::Task<void> MaintenanceProvider::check()
{
    if (m_checking)
        co_return;
    m_checking = true;
    emit changed();
    QPointer<MaintenanceProvider> self(this);
    RequestOptions options;
    options.path = QStringLiteral("/maintenance");
    options.extra.noCache = true;
    std::optional<QJsonValue> answer;
    bool endpointMissing = false;
    try {
        QCoro::Task<ApiResponse> request = m_client.request(std::move(options));
        const ApiResponse response = co_await std::move(request);
        answer = response.data;
    } catch (const HttpClientError &error) {
        // A back-end without this endpoint has no maintenance to wait for. Any other failure
        // (a fresh 503 included, which reaches report() through the client) changes nothing.
        endpointMissing = error.statusCode() == 404;
    } catch (const std::exception &) {
        // Not reported: the next tick tries again.
    }
    // The provider may have been destroyed during the request, so no member is touched before this
    // test.
    if (!self)
        co_return;
    if (endpointMissing) {
        clear();
    } else if (answer && answer->isObject()) {
        const QJsonObject body = answer->toObject();
        // Only a JSON true keeps maintenance on; a missing key, 1 or "true" ends it.
        if (body.value(QLatin1String("maintenance")) != QJsonValue(true)) {
            clear();
        } else if (body.value(QLatin1String("message")).isString()) {
            m_rawMessage = body.value(QLatin1String("message")).toString();
            m_custom = body.value(QLatin1String("custom")) == QJsonValue(true);
        }
    }
    m_checking = false;
    emit changed();
}

void MaintenanceProvider::clear()
{
    m_timer->stop();
    m_active = false;
    m_rawMessage.clear();
    m_custom = false;
    emit changed();
}

template class SharedInstance<MaintenanceProvider>;

} // namespace tillora
