#pragma once

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The day's cash movements of one store, as the back-end counts them. Amounts in the shop
// currency; anything that does not read as a number is 0.
struct CashBreakdown {
    double cashSales = 0;
    double cashOnCredit = 0;
    double cashCollections = 0;
    double cashExpenses = 0;
    double cashPurchases = 0;

    // A missing or null key is 0; every value reads leniently (asDouble).
    static CashBreakdown fromJson(const QJsonObject &json);
    bool operator==(const CashBreakdown &) const = default;
};

// A saved close.
struct DayCloseRecord {
    double expectedCash = 0;
    double countedCash = 0;
    double difference = 0;
    std::optional<QString> userName; // who closed the day

    static DayCloseRecord fromJson(const QJsonObject &json);
    bool operator==(const DayCloseRecord &) const = default;
};

// The answer of GET "/day-close": the saved close (none while the day is open), the day's
// breakdown and the opening float the back-end suggests.
struct DayCloseState {
    std::optional<DayCloseRecord> close;
    CashBreakdown breakdown;
    double suggestedOpeningFloat = 0;

    // Throws MalformedResponseException when "close" is neither null nor an object, or
    // "breakdown" is neither null nor an object.
    static DayCloseState fromJson(const QJsonObject &json);
    bool operator==(const DayCloseState &) const = default;
};

// The REST client of "/day-close". from and to: the shop day's bounds, each sent only when given.
class DayCloseApiService {
public:
    // On the shared client.
    DayCloseApiService();
    explicit DayCloseApiService(HttpClient &client);

    // GET with "businessDate" (always), "from", "to". Throws the client's error.
    QCoro::Task<DayCloseState> getDayClose(QString businessDate, std::optional<QString> from,
                                           std::optional<QString> to);
    // POST {"businessDate", "from", "to", "openingFloat", "countedCash"} in that order.
    QCoro::Task<DayCloseRecord> createDayClose(QString businessDate, std::optional<QString> from,
                                               std::optional<QString> to, double openingFloat, double countedCash);

private:
    HttpClient &m_client;
};

} // namespace tillora
