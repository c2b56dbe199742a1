#pragma once

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/providers/list_screen_state.h"
#include "platform/connectivity_monitor.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class AppLifecycle;
class HomeProvider;
class SyncEngine;

// The body of "/home" for one store: it makes the dashboard's HomeProvider from the signed-in
// user (role cut, shop zone), keeps it fed with the outbox's counts and today's queued sales,
// refreshes the low-stock list after catalogue changes, and reloads everything on resume, on
// a reconnect while a section is in error, on every delivered outbox row, after a store switch
// and after the day-close sheet. HomeScreen keys it by the active store id, so a store switch
// makes a new body. The view (HomeBody.qml) lays the sections out as sections() says. Of the
// store generation the first value is remembered, a later different one reloads after the
// frame; without a view the body counts as shown.
class HomeBodyState : public ListScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::HomeProvider *provider READ provider CONSTANT)
    Q_PROPERTY(bool canPos READ canPos CONSTANT)
    Q_PROPERTY(bool canProducts READ canProducts CONSTANT)
    Q_PROPERTY(bool ownerOrAdmin READ ownerOrAdmin CONSTANT)
    // Moves at every change of the provider, for bindings that call into it.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    static constexpr int kWideWidth = 1024;
    static constexpr int kMaxContentWidth = 1280;

    using DayCloseSheet = std::function<QCoro::Task<void>(QObject *context)>;

    // What the body runs on; start-up's shared objects unless a test hands in its own.
    struct Services {
        AppDatabase *database = nullptr;
        SyncEngine *syncEngine = nullptr;
        ConnectivityMonitor *connectivity = nullptr;
        AppLifecycle *lifecycle = nullptr;
        // Makes the provider; null: the provider on the shared client and system timers.
        std::function<HomeProvider *(bool canPos, bool canProducts, CachedProducts catalog, bool ownerOrAdmin,
                                     QString shopTz, QObject *parent)>
            makeProvider;
        TimerFactory *catalogTimers = nullptr;
        static Services shared();
    };

    explicit HomeBodyState(QObject *parent = nullptr);
    HomeBodyState(Services services, QObject *parent);
    ~HomeBodyState() override;

    HomeProvider *provider() const { return m_provider; }
    bool canPos() const { return m_canPos; }
    bool canProducts() const { return m_canProducts; }
    bool ownerOrAdmin() const { return m_ownerOrAdmin; }
    int revision() const { return m_revision; }
    const QStringList &roleNames() const { return m_roles; }
    const QString &shopTz() const { return m_shopTz; }

    void setDayCloseSheet(DayCloseSheet sheet) { m_dayCloseSheet = std::move(sheet); }

    // The sections to show, as columns of names: one column below kWideWidth ("today", "demo",
    // "quickActions", "attention", "recent", "lowStock", "topSellers"), two from it (left:
    // today, demo, attention, top sellers; right: quick actions, recent, low stock). "today"
    // is the owner's hero ("todayHero") or the lite card ("todayHeroLite"); the demo card only
    // for owners and admins whose recent sales are loaded and empty.
    Q_INVOKABLE QVariantList sections(qreal windowWidth) const;
    Q_INVOKABLE bool isWide(qreal windowWidth) const { return windowWidth >= kWideWidth; }
    // The count-the-drawer action: the day-close sheet, then a reload while shown.
    Q_INVOKABLE void countDrawer();
    using ListScreenState::shown;

    QCoro::Task<void> refresh() override;

signals:
    void changed();

protected:
    void storeSwitched() override;
    void synced() override;
    void disposing() override;

private:
    void watchOutbox();
    void onConnectivity(const ConnectivityResults &results);
    void reloadWhenShown();
    QCoro::Task<void> runCountDrawer();

    Services m_services;
    QStringList m_roles;
    bool m_ownerOrAdmin = false;
    bool m_canPos = false;
    bool m_canProducts = false;
    QString m_shopTz;
    CachedProducts m_catalog;
    HomeProvider *m_provider = nullptr;
    bool m_outboxWatched = false;
    DbWatch m_pendingCountWatch;
    DbWatch m_queuedWatch;
    CatalogWatch m_catalogWatch;
    QMetaObject::Connection m_connectivityConnection;
    std::optional<ConnectivityResults> m_lastConnectivity;
    QMetaObject::Connection m_lifecycleConnection;
    DayCloseSheet m_dayCloseSheet;
    int m_revision = 0;
};

} // namespace tillora
