#pragma once

#include "core/providers/paged_list_provider.h"
#include "features/sales/data/sales_api_service.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tillora {

class HttpClient;

// The sales history's state on the shared paged-list holder: one page of sales for a date
// filter (the holder's preset, starting at "all"), its own status filter and a search text.
// The search alone is no active filter, and only an answered page marks the list loaded. A
// failure shows as `error` only while no sales are held.
class SalesProvider : public PagedListProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen creates its state.")
    Q_PROPERTY(QVariantList sales READ qmlSales NOTIFY changed)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)
    Q_PROPERTY(QString dateFilter READ dateFilter NOTIFY changed)

public:
    static constexpr int kPageSize = 20;
    // In the order the screen steps through them.
    static const QStringList kDateFilters; // "all", "today", "yesterday", "thisWeek", "thisMonth"

    // On the shared HTTP client. The initial date filter is kept only when it is one of the
    // four bounded filters, else "all". The first fetch starts at once.
    SalesProvider(std::optional<QString> initialDate, QString shopTimeZone, QObject *parent = nullptr);
    SalesProvider(std::optional<QString> initialDate, QString shopTimeZone, HttpClient &client,
                  QObject *parent = nullptr);
    ~SalesProvider() override;

    const QList<Sale> &sales() const { return m_sales; }
    QString statusFilter() const { return m_statusFilter; }
    QString dateFilter() const { return preset(); }

    // (from, to) of a date filter, from the shop clock now; none where a bound is open:
    // "yesterday" ends at today's start, "thisWeek" starts on Sunday, "all" is the whole
    // history, and any other text is today.
    Range rangeForPreset(const QString &filter) const override;

    Q_INVOKABLE void setDateFilter(const QString &value) { setPreset(value); }
    Q_INVOKABLE void setStatusFilter(const QString &value);

protected:
    QCoro::Task<void> loadList(std::shared_ptr<Run> run, Range range) override;
    QCoro::Task<void> loadFigures(std::shared_ptr<Run> run) override;
    bool wantsFigures() const override { return false; }
    bool rowsEmpty() const override { return m_sales.isEmpty(); }
    bool ownFilterActive() const override { return m_statusFilter != QLatin1String("all"); }
    void clearOwnFilter() override { m_statusFilter = QStringLiteral("all"); }
    void clearForStoreSwitch() override { m_sales.clear(); }

private:
    QVariantList qmlSales() const;

    SalesApiService m_api;
    QList<Sale> m_sales;
    QString m_statusFilter = QStringLiteral("all");
};

} // namespace tillora
