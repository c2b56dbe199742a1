#pragma once

#include "periodic_timer.h"
#include "platform/shared_instance.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace tillora {

class HttpClient;

// Whether the back-end is in maintenance. The HTTP client reports it from a 503
// "MAINTENANCE_MODE" answer; while it lasts, "/maintenance" is asked again every 20 s until it
// says maintenance is over (or the back-end has no such endpoint).
class MaintenanceProvider final : public QObject, public SharedInstance<MaintenanceProvider> {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool custom READ custom NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr std::chrono::milliseconds kRecheckInterval{20000};

    // Asks through client (the shared one in the app); the re-check rhythm comes from timer.
    explicit MaintenanceProvider(HttpClient &client, std::unique_ptr<PeriodicTimer> timer = nullptr,
                                 QObject *parent = nullptr);
    ~MaintenanceProvider() override;

    bool active() const { return m_active; }
    bool custom() const { return m_custom; }
    bool checking() const { return m_checking; }
    const QString &rawMessage() const { return m_rawMessage; }
    // The administrator's own text when it is one and not blank, else the standard notice.
    QString message() const;
    bool isRechecking() const { return m_timer->isActive(); }

    // The back-end answered that it is in maintenance. Listeners hear of it only when
    // something changed, so a run of identical answers tells them once.
    void report(bool custom, const QString &message);
    // Asks "/maintenance" (never from the response cache). Does nothing while a check runs.
    // Failures other than a 404 leave everything as it was; the next tick tries again.
    QCoro::Task<void> check();
    // The same, started from a view (the retry button); never throws.
    Q_INVOKABLE void checkNow();

signals:
    void changed();

private:
    void clear();
    void tick();

    HttpClient &m_client;
    std::unique_ptr<PeriodicTimer> m_timer;
    bool m_active = false;
    QString m_rawMessage;
    bool m_custom = false;
    bool m_checking = false;
};

} // namespace tillora
