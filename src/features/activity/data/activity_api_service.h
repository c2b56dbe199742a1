#pragma once

#include "domain/activity.h"
#include "domain/paginated.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The query of a list request of the activity endpoints. Every text is optional: an unset one
// leaves its key out.
struct ActivityQuery {
    int page = 1;
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<QString> search; // sent unchanged, only when not empty
    std::optional<QString> type;   // per-kind lists: only when not "all"
    // The feed's own keys.
    QString sources; // always sent, "sales,adjustments,customers" or a part of it
    std::optional<QString> salesStatus;
    std::optional<QString> adjustmentType;
    std::optional<QString> customerTxType;
};

// The REST client of the activity endpoints: today's figures, the mixed feed and the three audit
// lists by kind. Stateless over the shared HTTP client; nothing is caught. Pages are always 20
// rows; an empty body reads as an empty page (or zero figures).
class ActivityApiService {
public:
    static constexpr int kPageSize = 20;

    ActivityApiService();
    explicit ActivityApiService(HttpClient &client);

    // GET "/activity/insights".
    QCoro::Task<ActivityInsightsData> getInsights();
    // GET "/activity/feed": "page", "limit", "from", "to", "search", "sources", "salesStatus",
    // "adjustmentType", "customerTxType". One row of an unknown kind fails the whole page.
    QCoro::Task<Paginated<ActivityFeedItem>> getFeed(ActivityQuery query);
    // GET "/activity/sale-events": "page", "limit", "from", "to" (nothing else is sent).
    QCoro::Task<Paginated<SaleEvent>> getSaleEvents(ActivityQuery query);
    // GET "/activity/customer-transactions" and "/activity/stock-adjustments": "page", "limit",
    // "from", "to", "type", "search".
    QCoro::Task<Paginated<activity::CustomerTransaction>> getCustomerTransactions(ActivityQuery query);
    QCoro::Task<Paginated<StockAdjustment>> getStockAdjustments(ActivityQuery query);

private:
    HttpClient &m_client;
};

} // namespace tillora
