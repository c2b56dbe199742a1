#pragma once

#include "core/providers/list_screen_state.h"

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

// "/sales", the store's sales history, beside its own SalesProvider: the route's date filter
// (first as the provider's initial filter, later through setDateFilter), stepping through the
// date filters, opening a sale with a return path, the waiting sales' card texts, and keeping the
// list current: a delivered outbox row refetches, a store switch resets, both only while the
// screen is shown. The view (SalesScreen.qml) only binds.
class SalesScreenState : public ListScreenState, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Null until the view is complete (the route's date is the provider's initial filter).
    Q_PROPERTY(tillora::SalesProvider *provider READ provider NOTIFY providerChanged)
    // The route's "date" (null when absent).
    Q_PROPERTY(QVariant routeDate READ routeDate WRITE setRouteDate NOTIFY routeDateChanged)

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
    QVariant routeDate() const;
    void setRouteDate(const QVariant &date);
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

    QCoro::Task<void> refresh() override;

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool started() const override { return m_provider != nullptr; }
    void storeSwitched() override;
    void synced() override;
    void disposing() override;

signals:
    void providerChanged();
    void routeDateChanged();

private:
    void start(HttpClient &client);

    SalesProvider *m_provider = nullptr;
    Navigate m_navigate;
    QString m_zone;
    std::optional<QString> m_routeDate;
};

} // namespace tillora
