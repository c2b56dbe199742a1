#pragma once

#include "core/network/shown_text.h"
#include "features/sales/data/sales_api_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace tillora {

class HttpClient;

// The sales history's state: one page of sales for a date filter, a status filter and a search
// text. Every setter starts a fetch; overlapping fetches are ordered by a generation, so only
// the newest stores its page and clears `loading`. A failure shows as `error` only while no
// sales are held; with a page on screen it stays there and nothing else changes. After
// dispose() (or destruction) nothing notifies and answers still on their way are dropped.
class SalesProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sales screen creates its state.")
    Q_PROPERTY(QVariantList sales READ qmlSales NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)
    Q_PROPERTY(QString dateFilter READ dateFilter NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)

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
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    QString search() const { return m_search; }
    QString statusFilter() const { return m_statusFilter; }
    QString dateFilter() const { return m_dateFilter; }
    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    // The status or the date narrows the list (the search does not count).
    bool hasActiveFilters() const;

    // (from, to) of a date filter, from the shop clock now; none where a bound is open.
    std::pair<std::optional<QString>, std::optional<QString>> dateRange(const QString &filter) const;

    // Never throws.
    QCoro::Task<void> fetch();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setDateFilter(const QString &value);
    Q_INVOKABLE void setStatusFilter(const QString &value);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setPage(int page);
    // Always fetches, even when nothing changed.
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void dispose();

signals:
    void changed();

private:
    void notify();
    QVariantList qmlSales() const;
    QVariant qmlError() const;

    SalesApiService m_api;
    QString m_zone;
    QList<Sale> m_sales;
    int m_page = 1;
    int m_totalPages = 1;
    QString m_search;
    QString m_statusFilter = QStringLiteral("all");
    QString m_dateFilter = QStringLiteral("all");
    bool m_loading = false;
    bool m_loaded = false;
    ShownText m_error;
    int m_generation = 0;
    bool m_disposed = false;
};

} // namespace tillora
