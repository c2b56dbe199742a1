/*
 * Serves the demo back-end's read-only activity routes: today's figures, stock movements, customer
 * ledger rows, sale events and a feed that merges several of them. One shared book holds the data
 * source and the time it was made; each request asks the source again and derives its rows afresh,
 * so the answers follow whatever the source returns at that moment. Rows are built first, then
 * narrowed by period, search and type, and last sorted and cut into a page. Every time here is a
 * wall clock labelled UTC, so a real instant must pass through wallClock before it is compared
 * with a row.
 */
#include "demo_activity.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tillora::testing {

namespace {


// An absent key gives an empty string, which the filters below mostly read as "no filter".
QString param(const RecordedRequest &request, const char *key)
{
    return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// Tells a key sent with an empty value from one not sent at all, which param alone cannot do.
bool has(const RecordedRequest &request, const char *key)
{
    return request.query.hasQueryItem(QLatin1String(key));
}

// The rows carry the shop's wall clock with a "Z", as the shop back-end writes its times (and
// as the book's sales come): written and read without any shift.
QString stamp(const QDateTime &wall)
{
    // toUTC changes nothing only because callers pass times already labelled UTC; a local time
    // would be shifted here.
    return wall.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime wallOf(const QJsonObject &row)
{
    return QDateTime::fromString(row.value(QStringLiteral("createdAt")).toString(), Qt::ISODateWithMs).toUTC();
}

// The shop's wall clock of a real instant.
QDateTime wallClock(const QDateTime &instant)
{
    // The result keeps its UTC label although its digits are the shop's. With an offset of six
    // hours, 20:00 UTC becomes 02:00 of the next day, so its date() is the shop's date.
    return instant.toUTC().addSecs(DemoShop::clockOffsetSecs());
}

// A half-open span of wall-clock time. A missing bound leaves that side open, so a request without
// "from" and "to" covers every row.
struct Period {
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;

    static std::optional<QDateTime> bound(const QString &text)
    {
        if (text.isEmpty())
            return std::nullopt;
        QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        // Text that does not parse counts as no bound, so it widens the period instead of failing
        // the request.
        if (!at.isValid())
            return std::nullopt;
        // The wall clock with "Z": taken as it is.
        return QDateTime(at.date(), at.time(), QTimeZone::utc());
    }
    static Period of(const RecordedRequest &request)
    {
        return {bound(param(request, "from")), bound(param(request, "to"))};
    }
    // "to" is the next day's midnight: the day before it is inside, the midnight itself not.
    bool holds(const QJsonObject &row) const
    {
        // With "from" at midnight of the 1st and "to" at midnight of the 2nd, a row at 23:59:59 on
        // the 1st is held and one at 00:00 on the 2nd is not.
        const QDateTime wall = wallOf(row);
        return (!from || wall >= *from) && (!to || wall < *to);
    }
};

bool matches(const QString &text, const QString &search)
{
    return search.isEmpty() || text.contains(search, Qt::CaseInsensitive);
}

// Takes the rows by value because it sorts them. "total" counts the rows before the cut, so a page
// past the end has empty data but still reports the right totals.
QJsonObject pageOf(QList<QJsonObject> rows, const RecordedRequest &request)
{
    // Newest first. The stable sort keeps rows of the same time in the order they were appended,
    // so paging does not shuffle them between requests.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QJsonObject &a, const QJsonObject &b) { return wallOf(a) > wallOf(b); });
    // A missing, non-numeric, zero or negative limit becomes 20; likewise the page falls back to
    // 1.
    const int limit = std::max(1, param(request, "limit").toInt() > 0 ? param(request, "limit").toInt() : 20);
    const int page = std::max(1, param(request, "page").toInt());
    QJsonArray data;
    // The cast comes before the multiplication so that a large page times a large limit is not
    // computed in int.
    for (qsizetype i = qsizetype(page - 1) * limit; i < rows.size() && data.size() < limit; ++i)
        data.append(rows[i]);
    // totalPages rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3, and no rows give 0.
    return QJsonObject{{QStringLiteral("data"), data},
                       {QStringLiteral("total"), rows.size()},
                       {QStringLiteral("page"), page},
                       {QStringLiteral("limit"), limit},
                       {QStringLiteral("totalPages"), int((rows.size() + limit - 1) / limit)}};
}

struct Book {
    DemoActivitySource source;
    // The shop's wall clock when the book was made.
    QDateTime seededAt = wallClock(QDateTime::currentDateTimeUtc());

    QList<QJsonObject> sales() const
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : source.sales())
            out.append(v.toObject());
        return out;
    }

    // Derives the stock movements from the sale lines and adds four fixed ones. Quantities are
    // signed: stock leaving the shop is negative. The ids count up from adj-1 on each call, before
    // any filtering, so a filter does not change them, but a change in the list of sales can.
    QList<QJsonObject> adjustments() const
    {
        QList<QJsonObject> out;
        int n = 0;
        const auto movement = [&n](const QString &product, const QString &type, double quantity, const QDateTime &at,
                                   const QJsonValue &reason, const QString &user) {
            return QJsonObject{{QStringLiteral("id"), QStringLiteral("adj-%1").arg(++n)},
                               {QStringLiteral("productName"), product},
                               {QStringLiteral("userName"), user},
                               {QStringLiteral("type"), type},
                               {QStringLiteral("quantity"), quantity},
                               {QStringLiteral("reason"), reason},
                               {QStringLiteral("createdAt"), stamp(at)}};
        };
        for (const QJsonObject &sale : sales()) {
            const QDateTime at = wallOf(sale);
            const QString user = sale.value(QStringLiteral("userName")).toString();
            const bool voided = sale.value(QStringLiteral("status")).toString() == QLatin1String("VOIDED");
            for (const QJsonValue &v : sale.value(QStringLiteral("lines")).toArray()) {
                const QJsonObject line = v.toObject();
                const QString product = line.value(QStringLiteral("productName")).toString();
                const double quantity = line.value(QStringLiteral("quantity")).toDouble();
                const QString receipt = sale.value(QStringLiteral("receiptNumber")).toString();
                out.append(movement(product, QStringLiteral("SALE"), -quantity, at, QJsonValue(receipt), user));
                // A voided sale keeps its SALE row and gains an opposite one a minute later, so
                // the two cancel out: 3 pieces sold at 10:00 give -3 at 10:00 and +3 at 10:01.
                if (voided)
                    out.append(movement(product, QStringLiteral("RETURN"), quantity, at.addSecs(60),
                                        QStringLiteral("Sale %1 voided").arg(receipt), user));
            }
        }
        const QString owner = QStringLiteral("Demo Owner");
        // The fixed movements hang on seededAt, not on the current time, so they keep their place
        // while the program runs.
        out.append(movement(QStringLiteral("Soybean oil 1 L"), QStringLiteral("PURCHASE"), 24, seededAt.addDays(-5),
                            QStringLiteral("Supplier delivery"), owner));
        out.append(movement(QStringLiteral("Rice 5 kg"), QStringLiteral("MANUAL_ADD"), 10, seededAt.addDays(-3),
                            QStringLiteral("Recount"), owner));
        out.append(movement(QStringLiteral("Eggs (dozen)"), QStringLiteral("DAMAGE"), -1, seededAt.addDays(-2),
                            QStringLiteral("Broken in transit"), owner));
        // Carries a null reason, so clients also meet a movement without one. Five hours back is
        // the previous day when the book is made before 05:00.
        out.append(movement(QStringLiteral("Bath soap"), QStringLiteral("MANUAL_REMOVE"), -2, seededAt.addSecs(-5 * 3600),
                            QJsonValue(), owner));
        return out;
    }

    QList<QJsonObject> customerTransactions() const
    {
        QList<QJsonObject> out;
        for (const QJsonValue &v : source.ledger())
            out.append(v.toObject());
        return out;
    }

    // Yields up to two rows per sale, a discount and a void. Both carry the sale's id, so a row is
    // told apart by id and type together.
    QList<QJsonObject> saleEvents() const
    {
        QList<QJsonObject> out;
        const QList<QJsonObject> all = sales();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QJsonObject &sale = all[i];
            const QDateTime at = wallOf(sale);
            const double subtotal = sale.value(QStringLiteral("subtotal")).toDouble();
            double discount = sale.value(QStringLiteral("discount")).toDouble();
            // The counter's discount on the second sale of the book.
            if (i == 1 && discount <= 0)
                discount = std::round(subtotal * 0.05 * 100.0) / 100.0;
            const auto event = [&](const QString &type, double amount, const QDateTime &when) {
                // The check on the subtotal avoids a division by zero.
                const qint64 percent = subtotal > 0 ? qint64(std::round(amount / subtotal * 100.0)) : 0;
                return QJsonObject{{QStringLiteral("id"), sale.value(QStringLiteral("id"))},
                                   {QStringLiteral("receiptNumber"), sale.value(QStringLiteral("receiptNumber"))},
                                   {QStringLiteral("userName"), sale.value(QStringLiteral("userName"))},
                                   {QStringLiteral("type"), type},
                                   {QStringLiteral("discount"), amount},
                                   {QStringLiteral("discountPercent"), type == QLatin1String("VOID") ? 0 : percent},
                                   {QStringLiteral("createdAt"), stamp(when)}};
            };
            if (discount > 0)
                out.append(event(QStringLiteral("DISCOUNT"), discount, at));
            if (sale.value(QStringLiteral("status")).toString() == QLatin1String("VOIDED"))
                out.append(event(QStringLiteral("VOID"), 0, at.addSecs(60)));
        }
        return out;
    }

    // Searches the receipt number first, then the products sold. An empty search already matches
    // at the receipt, so a sale without lines is not lost.
    static bool saleMatches(const QJsonObject &sale, const QString &search)
    {
        if (matches(sale.value(QStringLiteral("receiptNumber")).toString(), search))
            return true;
        for (const QJsonValue &v : sale.value(QStringLiteral("lines")).toArray())
            if (matches(v.toObject().value(QStringLiteral("productName")).toString(), search))
                return true;
        return false;
    }
};

// Shared by the stock route and the feed, so both filter alike. The search looks at the product
// name in any case; the type must match exactly, and an empty type lets all through.
QList<QJsonObject> filteredAdjustments(const Book &book, const Period &period, const QString &search,
                                       const QString &type)
{
    QList<QJsonObject> out;
    for (const QJsonObject &a : book.adjustments()) {
        if (!period.holds(a) || !matches(a.value(QStringLiteral("productName")).toString(), search))
            continue;
        if (!type.isEmpty() && a.value(QStringLiteral("type")).toString() != type)
            continue;
        out.append(a);
    }
    return out;
}

// The same rules for ledger rows, with the search on the customer's name.
QList<QJsonObject> filteredTransactions(const Book &book, const Period &period, const QString &search,
                                        const QString &type)
{
    QList<QJsonObject> out;
    for (const QJsonObject &t : book.customerTransactions()) {
        if (!period.holds(t) || !matches(t.value(QStringLiteral("customerName")).toString(), search))
            continue;
        if (!type.isEmpty() && t.value(QStringLiteral("type")).toString() != type)
            continue;
        out.append(t);
    }
    return out;
}

// Marks the row's origin, since the feed mixes rows of different shapes in one list.
QJsonObject withFeedType(QJsonObject row, const char *type)
{
    row.insert(QStringLiteral("feedType"), QLatin1String(type));
    return row;
}

// The sale as "/sales" lists it, without the book's extra keys.
QJsonObject plainSale(QJsonObject sale)
{
    // Works on a copy; the book's sale keeps its lines, which the movements and the search need.
    sale.remove(QStringLiteral("lines"));
    return sale;
}

} // namespace

void seedDemoActivity(FakeBackend &backend, DemoActivitySource source)
{
    // The handlers share ownership of the book, so it outlives this function.
    auto book = std::make_shared<Book>();
    book->source = std::move(source);
    const QString get = QStringLiteral("GET");
    // Wraps a route so that a request without a role gets a 401 before any of the book is read.
    // Any role that is not empty may read.
    const auto guarded = [book](std::function<FakeResponse(const RecordedRequest &, const Book &)> route) {
        return [book, route](const RecordedRequest &request) {
            if (DemoShop::roleOf(request).isEmpty())
                return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
            return route(request, *book);
        };
    };

    backend.on(get, QStringLiteral("/activity/insights"), guarded([](const RecordedRequest &, const Book &b) {
                   // Worked out per request, so the day rolls over at the shop's midnight while
                   // the book stays the same.
                   const QDate today = wallClock(QDateTime::currentDateTimeUtc()).date();
                   const Period day{QDateTime(today, QTime(0, 0), QTimeZone::utc()), std::nullopt};
                   double total = 0;
                   for (const QJsonObject &s : b.sales())
                       if (day.holds(s) && s.value(QStringLiteral("status")).toString() != QLatin1String("VOIDED"))
                           total += s.value(QStringLiteral("total")).toDouble();
                   // Movements count voided sales too: one with a single line adds nothing to the
                   // total but two movements, if both fall today.
                   qint64 movements = 0;
                   qint64 alerts = 0;
                   for (const QJsonObject &a : b.adjustments()) {
                       if (!day.holds(a))
                           continue;
                       ++movements;
                       // Stock lost to damage needs a look.
                       if (a.value(QStringLiteral("type")).toString() == QLatin1String("DAMAGE"))
                           ++alerts;
                   }
                   // Rounding to two decimals removes the residue of adding doubles.
                   return FakeResponse::json(QJsonObject{{QStringLiteral("totalSalesToday"), std::round(total * 100) / 100},
                                                         {QStringLiteral("movementsToday"), movements},
                                                         {QStringLiteral("alertsToday"), alerts}});
               }));

    backend.on(get, QStringLiteral("/activity/stock-adjustments"), guarded([](const RecordedRequest &r, const Book &b) {
                   return FakeResponse::json(pageOf(
                       filteredAdjustments(b, Period::of(r), param(r, "search"), param(r, "type")), r));
               }));

    backend.on(get, QStringLiteral("/activity/customer-transactions"),
               guarded([](const RecordedRequest &r, const Book &b) {
                   return FakeResponse::json(pageOf(
                       filteredTransactions(b, Period::of(r), param(r, "search"), param(r, "type")), r));
               }));

    backend.on(get, QStringLiteral("/activity/sale-events"), guarded([](const RecordedRequest &r, const Book &b) {
                   const Period period = Period::of(r);
                   QList<QJsonObject> rows;
                   // The event's own time decides: the void of a sale made at 23:59:30 belongs to
                   // the next day.
                   for (const QJsonObject &e : b.saleEvents())
                       if (period.holds(e))
                           rows.append(e);
                   return FakeResponse::json(pageOf(rows, r));
               }));

    backend.on(get, QStringLiteral("/activity/feed"), guarded([](const RecordedRequest &r, const Book &b) {
                   const Period period = Period::of(r);
                   const QString search = param(r, "search");
                   // Without "sources" the list is empty and so is the feed; names other than the
                   // three below are ignored.
                   const QStringList sources = param(r, "sources").split(QLatin1Char(','), Qt::SkipEmptyParts);
                   QList<QJsonObject> rows;
                   if (sources.contains(QLatin1String("sales"))) {
                       const QString status = param(r, "salesStatus");
                       for (const QJsonObject &s : b.sales()) {
                           if (!period.holds(s) || !Book::saleMatches(s, search))
                               continue;
                           // Asks whether the key was sent, not whether it has text: an empty
                           // "salesStatus" still filters, unlike an empty type in the other two
                           // sources.
                           if (has(r, "salesStatus") && s.value(QStringLiteral("status")).toString() != status)
                               continue;
                           // The lines may go only after saleMatches has searched them.
                           rows.append(withFeedType(plainSale(s), "sale"));
                       }
                   }
                   if (sources.contains(QLatin1String("adjustments")))
                       for (const QJsonObject &a : filteredAdjustments(b, period, search, param(r, "adjustmentType")))
                           rows.append(withFeedType(a, "adjustment"));
                   if (sources.contains(QLatin1String("customers")))
                       for (const QJsonObject &t : filteredTransactions(b, period, search, param(r, "customerTxType")))
                           rows.append(withFeedType(t, "customer"));
                   // Sorting and cutting come after the merge, so a page holds the newest rows of
                   // all chosen sources together, and the totals cover them all.
                   return FakeResponse::json(pageOf(rows, r));
               }));
}

} // namespace tillora::testing
