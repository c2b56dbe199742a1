#pragma once

#include "core/widgets/refresh.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;
class SalesProvider;
class SyncEngine;

// "/sales", the store's sales history, beside its own SalesProvider: the route's date filter
// (first as the provider's initial filter, later through setDateFilter), stepping through the
// date filters, opening a sale with a return path, the waiting sales' card texts, and keeping the
// list current: a delivered outbox row refetches, a store switch resets, both only while the
// screen is shown. The view (SalesScreen.qml) only binds.
class SalesScreenState : public QObject, public QQmlParserStatus, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus tillora::Refreshable)
    // Null until the view is complete (the route's date is the provider's initial filter).
    Q_PROPERTY(tillora::SalesProvider *provider READ provider NOTIFY providerChanged)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // The route's "date" (null when absent).
    Q_PROPERTY(QVariant routeDate READ routeDate WRITE setRouteDate NOTIFY routeDateChanged)
    // Follows AppStateProvider's store generation: the first value is remembered, a later
    // different one resets the provider after the frame.
    Q_PROPERTY(int storeGeneration READ storeGeneration WRITE setStoreGeneration NOTIFY storeGenerationChanged)

public:
    using Navigate = std::function<void(const QString &location)>;

    static constexpr int kExtraWide = 1280;
    static constexpr int kWide = 1024;
    static constexpr int kMedium = 768;
    static constexpr int kCardHeight = 208;

    // For QML: the provider starts once the view is complete, on the shared client.
    explicit SalesScreenState(QObject *parent = nullptr);
    // For C++ owners: starts at once.
    SalesScreenState(std::optional<QString> routeDate, HttpClient &client, QObject *parent = nullptr);
    ~SalesScreenState() override;

    SalesProvider *provider() const { return m_provider; }
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    QVariant routeDate() const;
    void setRouteDate(const QVariant &date);
    int storeGeneration() const { return m_storeGeneration; }
    void setStoreGeneration(int generation);
    // Tests replace the router.
    void setNavigate(Navigate navigate) { m_navigate = std::move(navigate); }

    // Grid columns and spacing for a window width.
    Q_INVOKABLE static int gridColumns(double width);
    Q_INVOKABLE static int gridSpacing(double width);

    // periodPrev (-1) / periodNext (+1) over "all", "today", "yesterday", "thisWeek", "thisMonth".
    Q_INVOKABLE void stepDate(int step);
    // The sale at that index of the page, opened with a return path here.
    Q_INVOKABLE void openRow(int index);
    // A waiting sale's card: { receipt, time, total } from its outbox row (OutboxData).
    Q_INVOKABLE QVariantMap pendingCard(const QVariant &row) const;
    Q_INVOKABLE void dispose();

    QCoro::Task<void> refresh() override;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void providerChanged();
    void viewChanged();
    void routeDateChanged();
    void storeGenerationChanged();

private:
    void start(HttpClient &client);
    bool shown() const;
    void onSynced();

    SalesProvider *m_provider = nullptr;
    QPointer<SyncEngine> m_engine;
    QPointer<QObject> m_view;
    Navigate m_navigate;
    QString m_zone;
    std::optional<QString> m_routeDate;
    int m_storeGeneration = 0;
    bool m_generationSeen = false;
    bool m_disposed = false;
};

} // namespace tillora
