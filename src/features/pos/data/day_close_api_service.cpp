/*
 * Reads and saves the day's close through one path, with GET for the state and POST for a new
 * close. Answers pass from the body object through the fromJson() functions, the outer one handing
 * its nested objects to the inner ones. Structure is checked strictly and amounts are not: a
 * nested value of the wrong kind throws, while an unreadable amount becomes 0.
 */
#include "day_close_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_writer.h"
#include "domain/lenient_number.h"
#include "domain/malformed_response.h"

namespace tillora {

namespace {

const QString kDayClose = QStringLiteral("/day-close");

// An object under the key, {} for a missing or null one; anything else fails the answer.
std::optional<QJsonObject> optionalObject(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isObject())
        throw MalformedResponseException(QStringLiteral("day-close: \"%1\" is not an object").arg(key));
    return value.toObject();
}

} // namespace

CashBreakdown CashBreakdown::fromJson(const QJsonObject &json)
{
    CashBreakdown b;
    b.cashSales = asDouble(json.value(QStringLiteral("cashSales")));
    b.cashOnCredit = asDouble(json.value(QStringLiteral("cashOnCredit")));
    b.cashCollections = asDouble(json.value(QStringLiteral("cashCollections")));
    b.cashExpenses = asDouble(json.value(QStringLiteral("cashExpenses")));
    b.cashPurchases = asDouble(json.value(QStringLiteral("cashPurchases")));
    return b;
}

DayCloseRecord DayCloseRecord::fromJson(const QJsonObject &json)
{
    DayCloseRecord r;
    r.expectedCash = asDouble(json.value(QStringLiteral("expectedCash")));
    r.countedCash = asDouble(json.value(QStringLiteral("countedCash")));
    // Taken as the server sent it and not computed from the two amounts above, so the three need
    // not agree when one was unreadable.
    r.difference = asDouble(json.value(QStringLiteral("difference")));
    const QJsonValue user = json.value(QStringLiteral("userName"));
    // The name is read leniently: 42 becomes "42" and true becomes "true". Null, a missing key, an
    // array or an object leaves it none, so a record without a name is valid.
    if (user.isString())
        r.userName = user.toString();
    else if (user.isDouble())
        r.userName = QString::number(user.toDouble());
    else if (user.isBool())
        r.userName = user.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return r;
}

DayCloseState DayCloseState::fromJson(const QJsonObject &json)
{
    DayCloseState s;
    // Null or a missing key leaves close none, which means the day is open. An empty object still
    // counts as a close, one with every amount 0.
    if (const std::optional<QJsonObject> close = optionalObject(json, QStringLiteral("close")))
        s.close = DayCloseRecord::fromJson(*close);
    // A missing breakdown is read as an empty object, so callers get zeros and need no check for
    // its absence.
    s.breakdown = CashBreakdown::fromJson(optionalObject(json, QStringLiteral("breakdown")).value_or(QJsonObject()));
    s.suggestedOpeningFloat = asDouble(json.value(QStringLiteral("suggestedOpeningFloat")));
    return s;
}

DayCloseApiService::DayCloseApiService() : m_client(ApiClient::client()) {}

// Only a reference is kept, so the client must outlive this service and any call still running.
DayCloseApiService::DayCloseApiService(HttpClient &client) : m_client(client) {}

// The arguments are taken by value because a coroutine outlives the caller's full expression;
// references could dangle once it suspends.
QCoro::Task<DayCloseState> DayCloseApiService::getDayClose(QString businessDate, std::optional<QString> from,
                                                           std::optional<QString> to)
{
    QueryParams params{{QStringLiteral("businessDate"), businessDate}};
    addDateRange(params, from, to);
    // Kept in a named task before it is awaited, for the GCC 12 reason noted in the market-prices
    // sources.
    QCoro::Task<ApiResponse> call = m_client.get(kDayClose, params);
    const ApiResponse response = co_await std::move(call);
    co_return DayCloseState::fromJson(objectBody(response, "day-close"));
}

QCoro::Task<DayCloseRecord> DayCloseApiService::createDayClose(QString businessDate, std::optional<QString> from,
                                                               std::optional<QString> to, double openingFloat,
                                                               double countedCash)
{
    // OrderedJson writes keys in the order they are inserted, so the sequence of these inserts is
    // the order on the wire. A bound that is not given leaves its key out and is not sent as null.
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("businessDate"), businessDate);
    if (from)
        body.insert(QStringLiteral("from"), *from);
    if (to)
        body.insert(QStringLiteral("to"), *to);
    body.insert(QStringLiteral("openingFloat"), openingFloat);
    body.insert(QStringLiteral("countedCash"), countedCash);
    QCoro::Task<ApiResponse> call = m_client.post(kDayClose, std::optional<OrderedJson>(std::move(body)));
    const ApiResponse response = co_await std::move(call);
    // The answer to POST is the record itself, whereas GET nests it under "close".
    co_return DayCloseRecord::fromJson(objectBody(response, "day-close"));
}

} // namespace tillora
