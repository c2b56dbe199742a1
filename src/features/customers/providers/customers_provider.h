#pragma once

#include "core/network/shown_text.h"
#include "core/utils/debouncer.h"
#include "domain/customer.h"
#include "features/customers/data/customers_api_service.h"
#include "platform/timers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The customer directory's state: one page of customers (10 rows), the directory's figures, the
// search and the paging position. A page and the figures are fetched together.
//
// Overlapping fetches (a page change during a debounced search, a refresh during a fetch) are
// ordered by a generation: only the newest stores rows, figures and error and ends `loading`.
// A failed fetch keeps the rows and figures of the last success; `error` is set only while no
// rows are held and is cleared only by a success. After dispose() (or destruction) nothing
// notifies and answers still on their way are dropped.
class CustomersProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList customers READ qmlCustomers NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    Q_PROPERTY(QVariant stats READ qmlStats NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kSearchDelay{400};
    static constexpr int kMinSearch = 2;

    // On the shared HTTP client and the system timers; the first fetch starts at once.
    explicit CustomersProvider(QObject *parent = nullptr);
    CustomersProvider(HttpClient &client, TimerFactory &timers, QObject *parent = nullptr);
    ~CustomersProvider() override;

    const QList<Customer> &customers() const { return m_customers; }
    int rowCount() const { return int(m_customers.size()); }
    const std::optional<CustomerStats> &stats() const { return m_stats; }
    bool loading() const { return m_loading; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPages; }
    qint64 total() const { return m_total; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool isSearching() const { return !m_applied.isEmpty(); }
    QString typedText() const { return m_typed; }
    QString appliedQuery() const { return m_applied; }
    bool isDisposed() const { return m_disposed; }

    // Never throws.
    QCoro::Task<void> fetch();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setPage(int page);
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void dispose();
    // The customer of a row, for the row actions.
    Q_INVOKABLE QVariant customerAt(int index) const;

signals:
    void changed();

private:
    void startFetch();
    void notify();
    QVariantList qmlCustomers() const;
    QVariant qmlStats() const;
    QVariant qmlError() const;

    CustomersApiService m_api;
    Debouncer m_search;
    QList<Customer> m_customers;
    std::optional<CustomerStats> m_stats;
    bool m_loading = true;
    QString m_typed;
    QString m_applied;
    int m_page = 1;
    int m_totalPages = 1;
    qint64 m_total = 0;
    ShownText m_error;
    int m_generation = 0;
    bool m_disposed = false;
};

} // namespace tillora
