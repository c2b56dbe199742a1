#pragma once

#include "domain/date_time.h"
#include "platform/timers.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppLifecycle;
class AuthProvider;
class DaySummaryPrefs;
class HttpClient;

// The figures of one end-of-day summary.
struct DaySummaryData {
    QString shopName;
    DateTime time; // the shop-local now at which the summary was decided
    double salesTotal = 0;
    qint64 saleCount = 0;
    double profit = 0;
    double unknownProfitTotal = 0; // sales whose profit is unknown
    double customerDues = 0;
    std::optional<QString> country;

    bool operator==(const DaySummaryData &) const = default;
};

// Decides when the end-of-day summary is due for the active store and shows it: once per store
// and shop day, at or after the closing time, to an owner or admin, when switched on, and only
// for a day with sales. It checks after the first frame, after a change of the active store, on
// every return to the foreground and when the closing-time timer fires; one check at a time.
class DaySummaryWatch : public QObject {
    Q_OBJECT

public:
    struct Deps {
        AuthProvider *auth = nullptr;
        DaySummaryPrefs *prefs = nullptr;
        AppLifecycle *lifecycle = nullptr; // none: no resume trigger
        TimerFactory *timers = nullptr;    // none: the event loop's
        HttpClient *client = nullptr;      // none: the shared client
        // Shows the sheet and completes when it has closed, by whatever means.
        std::function<QCoro::Task<void>(DaySummaryData)> showSheet;
    };

    explicit DaySummaryWatch(Deps deps, QObject *parent = nullptr);
    ~DaySummaryWatch() override;

    // The first frame is on screen: remembers the active store and checks.
    void start();
    // The watcher left the screen: no more checks, the timer stops, a running check shows nothing.
    void stop();

    bool isBusy() const { return m_busy; }
    bool isTimerArmed() const { return m_timer && m_timer->isActive(); }

    // One check (stops silently wherever a condition fails).
    QCoro::Task<void> evaluate();

signals:
    // After each check has ended, whatever its outcome (tests wait on it).
    void checked();

private:
    void onSessionChanged();
    void evaluateDetached();
    void armClosingTimer(const DateTime &now, const QString &closingTime);
    std::optional<QString> activeStoreId() const;

    Deps m_deps;
    std::unique_ptr<AppTimer> m_timer;
    bool m_busy = false;
    bool m_shown = false;
    std::optional<QString> m_rememberedStore;
};

// The invisible view the sale screen places in its product pane: it runs one DaySummaryWatch
// on the session of the app, and opens the summary sheet in its window.
class DaySummaryWatcher : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DaySummaryWatcher(QQuickItem *parent = nullptr);
    ~DaySummaryWatcher() override;

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void startAfterFirstFrame();

    std::unique_ptr<DaySummaryWatch> m_watch;
    QMetaObject::Connection m_frame;
};

} // namespace tillora
