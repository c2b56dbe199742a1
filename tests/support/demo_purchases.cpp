/*
 * Serves a shop's stock purchases, their payments and their suppliers from an in-memory book.
 * seedDemoPurchases makes one DemoPurchaseBook that the guarded routes hold by shared pointer, so
 * a change made by one request is seen by the next. Each request passes through guarded, which
 * checks the role, takes newly recorded writes into the book with absorbWrites and then runs the
 * route. Totals, debts and statuses are worked out from items and payments when read, not stored.
 * Dates are ISO text compared as text, so they depend on a common layout.
 */
#include "demo_purchases.h"

#include "demo_shop.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace tillora::testing {

namespace {

// Written into each purchase's JSON, and used by absorbWrites to pass over writes meant for
// another shop.
const QString kStoreId = QStringLiteral("st-demo-main");
// Creating and renaming a supplier refuse a taken name with this same text.
const QString kDuplicateSupplier = QStringLiteral("A supplier with this name already exists.");

// Rounds to two decimals, halves away from zero: 10.126 becomes 1012.6, then 1013, then 10.13.
// Sums of doubles drift by tiny fractions, so amounts pass through here before they are compared
// or sent.
double money(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// Writes a wall-clock value (shopNow() or a day counted from it) as the shop back-end does.
QString stamp(const QDateTime &wall)
{
    // shopNow() is already marked as UTC, so toUTC() changes nothing and the text ends in "Z" with
    // the shop's own clock digits. A value in local time would be shifted here and could land on
    // another day.
    return wall.toUTC().toString(Qt::ISODateWithMs);
}

// The asking shop's wall clock (Asia/Dhaka for the demo shop). Payment times are written in it
// with a "Z", as the client reads them (the same-day undo).
QDateTime shopNow()
{
    // The offset is added to a UTC value instead of converting the zone, so the digits become the
    // shop's while the value still counts as UTC. With Dhaka's six hours, 20:00 on the 15th in UTC
    // gives 02:00 on the 16th.
    return QDateTime::currentDateTimeUtc().addSecs(DemoShop::clockOffsetSecs());
}

// Two spellings with the same key count as one supplier: "  Rahman   WHOLESALE " gives "rahman
// wholesale". Compare names through this key and not directly, or the duplicate check and the
// matching of purchases to suppliers would disagree.
QString supplierKey(const QString &name)
{
    return name.simplified().toLower();
}

// For a caller whose role is known but lacks the right; a request without a role gets
// unauthorised() instead.
FakeResponse forbidden()
{
    return FakeResponse::error(403, QStringLiteral("FORBIDDEN"),
                               QStringLiteral("You do not have permission to do this"));
}

// `what` opens the message, so it is passed capitalised: "Purchase" gives "Purchase not found".
FakeResponse notFound(const QString &what)
{
    return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), what + QStringLiteral(" not found"));
}

FakeResponse unauthorised()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

// One line of a purchase. Its id is what payment allocations point to, so it must be unique within
// the purchase.
struct Item {
    QString id;
    QString productId;
    QString productName;
    double quantity = 0;
    double unitCost = 0;
    // The part of this line settled by allocations. It is kept apart from the purchase's own paid
    // sum, which comes from the payments, so a payment without allocations leaves it unchanged.
    double paid = 0;
    // Rounded per line before the purchase adds the lines up, so the total equals the sum of the
    // line totals the client is shown.
    double total() const { return money(quantity * unitCost); }
};

// The share of one payment that goes to one item. It keeps its own amount so that undoing the
// payment can take exactly that much off the item again.
struct Allocation {
    QString id;
    QString itemId;
    double amount = 0;
};

// Money paid towards one purchase. Purchase::paid() adds these up, so appending or removing an
// entry is enough to change the debt and the status.
struct Payment {
    QString id;
    QString userName;
    double amount = 0;
    QString method;
    QString notes;
    // Shop clock text from stamp(). The undo route compares its first ten characters with the
    // shop's current day.
    QString paidAt;
    // May be empty: the payment then counts for the purchase as a whole and not for particular
    // items.
    QList<Allocation> allocations;
};

// A purchase with its lines and payments. The figures below are methods, so there is no stored
// total or status to bring up to date after an edit.
struct Purchase {
    QString id;
    QString userId;
    QString userName;
    QString vendorName;
    // Empty when the purchase was delivered without a vendor name; detailJson then sends null.
    QString supplierId;
    QString invoiceNumber;
    // ISO text that is sorted and compared as a string, which gives date order only while the
    // values share one layout.
    QString purchaseDate;
    // How the purchase was entered as paid. It has no influence on status(), which looks at the
    // amounts alone.
    QString method = QStringLiteral("CASH");
    QString notes;
    QString createdAt;
    QString updatedAt;
    QList<Item> items;
    QList<Payment> payments;

    // Adds line totals that are already rounded, then rounds again to drop what the additions
    // themselves leave behind.
    double total() const
    {
        double sum = 0;
        for (const Item &i : items)
            sum += i.total();
        return money(sum);
    }
    double paid() const
    {
        double sum = 0;
        for (const Payment &p : payments)
            sum += p.amount;
        return money(sum);
    }
    // Falls to zero when the payments cover the total. Callers compare it with 0.005, half of the
    // smallest amount, instead of with zero.
    double outstanding() const { return money(total() - paid()); }
    // The half-cent margin keeps rounding noise from deciding the status. With a total of 7560,
    // payments of 2000 give PARTIAL, 7560 gives PAID and none gives UNPAID. A purchase whose total
    // is zero is PAID at once, because the first test runs before the one for UNPAID.
    QString status() const
    {
        if (paid() >= total() - 0.005)
            return QStringLiteral("PAID");
        return paid() > 0.005 ? QStringLiteral("PARTIAL") : QStringLiteral("UNPAID");
    }
};

// An empty phone or notes text means there is none, and supplierJson sends it as null.
struct SupplierRow {
    QString id;
    QString name;
    QString phone;
    QString notes;
};

// The structs keep a missing text as an empty string, while the JSON tells the two sides apart
// with null. Optional fields go through here on their way out.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// The state behind the routes. The lists are open to the route handlers, which change them in
// place, while the position in the recorded writes stays private so that only absorbWrites moves
// it.
class DemoPurchaseBook {
public:
    // The members have their initial values before the body runs, so seed() can fill the lists
    // straight away.
    explicit DemoPurchaseBook(std::shared_ptr<DemoWrites> writes) : m_writes(std::move(writes)) { seed(); }

    void absorbWrites();

    QJsonObject summaryJson(const QJsonObject &purchase) const;
    QJsonObject detailJson(const Purchase &p) const;
    QJsonObject supplierJson(const SupplierRow &s) const;

    QList<Purchase> purchases;
    QList<SupplierRow> suppliers;
    // The offlineSyncId of each payment accepted by the payments route, over all purchases. An id
    // stays here after its payment is undone, so a late retry does not bring the payment back.
    QSet<QString> paymentSyncIds;
    // One counter for all prefixes. It starts at 100, clear of the seeded "pay-1" to "pay-3" and
    // "alloc-1", and gives for example "pay-100" and then "alloc-101".
    int nextId = 100;

    QString newId(const QString &prefix) { return QStringLiteral("%1-%2").arg(prefix).arg(nextId++); }
    // Returns a pointer into the list, or nullptr for an unknown id. Adding or removing a purchase
    // can make it dangle, so it is looked up after absorbWrites has run and used within one
    // request.
    Purchase *find(const QString &id)
    {
        for (Purchase &p : purchases) {
            if (p.id == id)
                return &p;
        }
        return nullptr;
    }
    // The same rule as for find(): the pointer holds only until the supplier list changes, and an
    // unknown id gives nullptr.
    SupplierRow *findSupplier(const QString &id)
    {
        for (SupplierRow &s : suppliers) {
            if (s.id == id)
                return &s;
        }
        return nullptr;
    }
    // The id decides first. The name key also ties in a purchase that carries the supplier's name
    // under no id or another one, and the check for an empty name keeps nameless purchases from
    // being matched by name.
    bool belongsTo(const Purchase &p, const SupplierRow &s) const
    {
        return p.supplierId == s.id || (!p.vendorName.isEmpty() && supplierKey(p.vendorName) == supplierKey(s.name));
    }

private:
    void seed();

    // Shared with the code that records the writes; the book only reads the list.
    std::shared_ptr<DemoWrites> m_writes;
    // Index of the first recorded write not yet looked at. It only moves forward, so each write is
    // taken in once, and a delivered purchase that was deleted does not come back.
    int m_absorbed = 0;
};

// Sets up one purchase for each case the screens have to show: fully paid, partly paid, unpaid on
// credit, and paid without an invoice number. Dates count back from the shop's present time, so
// the ages stay the same whenever the back-end starts.
void DemoPurchaseBook::seed()
{
    const QDateTime now = shopNow();
    suppliers = {
        {QStringLiteral("sup-rahman"), QStringLiteral("Rahman Wholesale"), QStringLiteral("+8801911000010"),
         QStringLiteral("Delivers on Tuesdays")},
        {QStringLiteral("sup-green"), QStringLiteral("Green Valley Foods"), QStringLiteral("+8801511000020"),
         QString()},
        {QStringLiteral("sup-city"), QStringLiteral("City Soap Traders"), QString(), QString()},
    };
    // Takes the items by value because it fills in their ids. The callers below leave that first
    // field empty.
    const auto purchase = [&](const QString &id, const SupplierRow &s, const QString &invoice, int daysAgo,
                              QList<Item> items) {
        Purchase p;
        p.id = id;
        p.userId = QStringLiteral("u-demo-owner");
        p.userName = QStringLiteral("Demo Owner");
        p.vendorName = s.name;
        p.supplierId = s.id;
        p.invoiceNumber = invoice;
        p.purchaseDate = stamp(now.addDays(-daysAgo));
        p.createdAt = p.purchaseDate;
        p.updatedAt = p.purchaseDate;
        // Ids count from 1 within the purchase: the second line of "pur-1001" becomes
        // "pur-1001-i2".
        for (int i = 0; i < items.size(); ++i)
            items[i].id = QStringLiteral("%1-i%2").arg(id).arg(i + 1);
        p.items = items;
        return p;
    };
    // 20 x 380 + 25 x 95 = 7600 + 2375 = 9975, and the payment takes its amount from total(), so
    // it stays fully paid if the items are changed.
    Purchase paid = purchase(QStringLiteral("pur-1001"), suppliers[1], QStringLiteral("GV-2201"), 20,
                             {{QString(), QStringLiteral("p-rice-5kg"), QStringLiteral("Rice 5 kg"), 20, 380, 0},
                              {QString(), QStringLiteral("p-lentils"), QStringLiteral("Red lentils"), 25, 95, 0}});
    paid.payments.append({QStringLiteral("pay-1"),
                          QStringLiteral("Demo Owner"),
                          paid.total(),
                          QStringLiteral("CASH"),
                          QString(),
                          paid.purchaseDate,
                          {}});
    // The payment has no allocations, so the items are marked as settled by hand to agree with it.
    paid.items[0].paid = paid.items[0].total();
    paid.items[1].paid = paid.items[1].total();

    // 30 x 120 + 24 x 165 = 3600 + 3960 = 7560. With 2000 paid, 5560 is still owed and the status
    // is PARTIAL.
    Purchase partial =
        purchase(QStringLiteral("pur-1002"), suppliers[0], QStringLiteral("RW-0455"), 3,
                 {{QString(), QStringLiteral("p-tea-200"), QStringLiteral("Black tea 200 g"), 30, 120, 0},
                  {QString(), QStringLiteral("p-oil-1l"), QStringLiteral("Soybean oil 1 L"), 24, 165, 0}});
    // Dated now and not on the day of purchase, so this payment can be undone on the day the
    // back-end starts, while the other seeded ones are older and locked.
    partial.payments.append({QStringLiteral("pay-2"),
                             QStringLiteral("Demo Owner"),
                             2000,
                             QStringLiteral("BKASH"),
                             QStringLiteral("First instalment"),
                             stamp(shopNow()),
                             {}});
    // The item's paid part and the allocation must carry the same amount, because undoing the
    // payment subtracts the allocation from the item.
    partial.items[0].paid = 2000;
    partial.payments[0].allocations.append({QStringLiteral("alloc-1"), partial.items[0].id, 2000});

    // No payment is added, so the whole 10 x 130 = 1300 is owed.
    Purchase unpaid = purchase(QStringLiteral("pur-1003"), suppliers[0], QStringLiteral("RW-0461"), 1,
                               {{QString(), QStringLiteral("p-eggs"), QStringLiteral("Eggs (dozen)"), 10, 130, 0}});
    unpaid.method = QStringLiteral("CREDIT");

    // The empty invoice number reaches the client as null, and the duplicate check must not match
    // it.
    Purchase soap = purchase(QStringLiteral("pur-1004"), suppliers[2], QString(), 9,
                             {{QString(), QStringLiteral("p-soap"), QStringLiteral("Bath soap"), 48, 35, 0}});
    soap.payments.append({QStringLiteral("pay-3"),
                          QStringLiteral("Demo Owner"),
                          soap.total(),
                          QStringLiteral("CASH"),
                          QString(),
                          soap.purchaseDate,
                          {}});
    soap.items[0].paid = soap.items[0].total();

    purchases = {paid, partial, unpaid, soap};
}

// Purchases delivered through the outbox or created directly since the last request.
void DemoPurchaseBook::absorbWrites()
{
    const QList<DemoWrites::Write> &all = m_writes->writes();
    // Goes on from where the last request stopped. The index also moves past writes that are
    // skipped below, so they are not looked at again.
    for (; m_absorbed < all.size(); ++m_absorbed) {
        const DemoWrites::Write &w = all.at(m_absorbed);
        // The recorded list may hold writes for other endpoints. A write that names no store is
        // taken as one for this shop.
        if (w.endpoint != QLatin1String("/stock-purchases") || (!w.storeId.isEmpty() && w.storeId != kStoreId))
            continue;
        const QJsonObject b = w.body;
        Purchase p;
        // Built from the sync id instead of newId(), so the client can tell which of its own
        // writes became this purchase: "abc" gives "w-abc".
        p.id = QStringLiteral("w-") + w.offlineSyncId;
        p.userId = QStringLiteral("u-demo-owner");
        p.userName = QStringLiteral("Demo Owner");
        p.vendorName = b.value(QStringLiteral("vendorName")).toString().trimmed();
        p.invoiceNumber = b.value(QStringLiteral("invoiceNumber")).toString();
        const QString date = b.value(QStringLiteral("purchaseDate")).toString();
        // A bare date has ten characters. It is given noon so that it has the same layout as the
        // other dates and sorts among them: "2026-12-16" becomes "2026-12-16T12:00:00.000Z".
        p.purchaseDate = date.size() == 10 ? date + QStringLiteral("T12:00:00.000Z") : date;
        p.method = b.value(QStringLiteral("paymentMethod")).toString(QStringLiteral("CASH"));
        p.notes = b.value(QStringLiteral("notes")).toString();
        p.createdAt = stamp(shopNow());
        p.updatedAt = p.createdAt;
        // Matches by key, so a delivery from "rahman wholesale" joins the existing supplier and
        // makes no second row.
        for (const SupplierRow &s : suppliers) {
            if (supplierKey(s.name) == supplierKey(p.vendorName))
                p.supplierId = s.id;
        }
        // An unknown vendor becomes a supplier at once, and a later write in the same pass already
        // finds it. A purchase without a vendor name gets no supplier.
        if (p.supplierId.isEmpty() && !p.vendorName.isEmpty()) {
            const SupplierRow added{newId(QStringLiteral("sup")), p.vendorName,
                                    b.value(QStringLiteral("vendorPhone")).toString(), QString()};
            suppliers.append(added);
            p.supplierId = added.id;
        }
        int line = 1;
        for (const QJsonValue &v : b.value(QStringLiteral("items")).toArray()) {
            const QJsonObject i = v.toObject();
            // The paid part of each item starts at 0, because a write carries only one paid sum
            // for the whole purchase.
            p.items.append(
                {QStringLiteral("%1-i%2").arg(p.id).arg(line++), i.value(QStringLiteral("productId")).toString(),
                 i.value(QStringLiteral("productName")).toString(), i.value(QStringLiteral("quantity")).toDouble(),
                 i.value(QStringLiteral("unitCost")).toDouble(), 0});
        }
        // A missing paidAmount reads as 0, so the purchase starts without payments. Anything above
        // half a cent becomes one payment without allocations, dated now.
        const double paidNow = b.value(QStringLiteral("paidAmount")).toDouble();
        if (paidNow > 0.005)
            p.payments.append(
                {newId(QStringLiteral("pay")), p.userName, money(paidNow), p.method, QString(), stamp(shopNow()), {}});
        purchases.append(p);
    }
}

// The full form of a purchase, with items, payments and allocations nested. The routes that return
// one purchase use it after a change as well, so the client gets the new totals and status with
// the answer.
QJsonObject DemoPurchaseBook::detailJson(const Purchase &p) const
{
    QJsonArray items;
    for (const Item &i : p.items) {
        items.append(QJsonObject{{QStringLiteral("id"), i.id},
                                 {QStringLiteral("purchaseId"), p.id},
                                 {QStringLiteral("productId"), i.productId},
                                 {QStringLiteral("productName"), i.productName},
                                 {QStringLiteral("quantity"), i.quantity},
                                 {QStringLiteral("unitCost"), i.unitCost},
                                 {QStringLiteral("total"), i.total()},
                                 {QStringLiteral("paidAmount"), money(i.paid)}});
    }
    QJsonArray payments;
    for (const Payment &pay : p.payments) {
        QJsonArray allocations;
        for (const Allocation &a : pay.allocations) {
            // An allocation stores only the item's id, so the product name is looked up among the
            // purchase's items. It stays empty if no item has that id.
            QString name;
            for (const Item &i : p.items) {
                if (i.id == a.itemId)
                    name = i.productName;
            }
            allocations.append(QJsonObject{{QStringLiteral("id"), a.id},
                                           {QStringLiteral("paymentId"), pay.id},
                                           {QStringLiteral("purchaseItemId"), a.itemId},
                                           {QStringLiteral("productName"), name},
                                           {QStringLiteral("amount"), a.amount}});
        }
        payments.append(QJsonObject{{QStringLiteral("id"), pay.id},
                                    {QStringLiteral("purchaseId"), p.id},
                                    {QStringLiteral("userName"), textOrNull(pay.userName)},
                                    {QStringLiteral("amount"), pay.amount},
                                    {QStringLiteral("paymentMethod"), pay.method},
                                    {QStringLiteral("notes"), textOrNull(pay.notes)},
                                    {QStringLiteral("paidAt"), pay.paidAt},
                                    {QStringLiteral("createdAt"), pay.paidAt},
                                    {QStringLiteral("allocations"), allocations}});
    }
    QJsonObject json{{QStringLiteral("id"), p.id},
                     {QStringLiteral("storeId"), kStoreId},
                     {QStringLiteral("userId"), p.userId},
                     {QStringLiteral("userName"), textOrNull(p.userName)},
                     {QStringLiteral("vendorName"), textOrNull(p.vendorName)},
                     {QStringLiteral("supplierId"), textOrNull(p.supplierId)},
                     {QStringLiteral("invoiceNumber"), textOrNull(p.invoiceNumber)},
                     {QStringLiteral("purchaseDate"), p.purchaseDate},
                     {QStringLiteral("totalAmount"), p.total()},
                     {QStringLiteral("paymentMethod"), p.method},
                     {QStringLiteral("paymentStatus"), p.status()},
                     {QStringLiteral("paidAmount"), p.paid()},
                     {QStringLiteral("notes"), textOrNull(p.notes)},
                     {QStringLiteral("createdAt"), p.createdAt},
                     {QStringLiteral("updatedAt"), p.updatedAt},
                     {QStringLiteral("items"), items},
                     {QStringLiteral("payments"), payments}};
    return json;
}

// Expects the object made by detailJson and drops its two nested lists. The figures were worked
// out before that, so totals and status remain in the row.
QJsonObject DemoPurchaseBook::summaryJson(const QJsonObject &detail) const
{
    QJsonObject row = detail;
    row.remove(QStringLiteral("items"));
    row.remove(QStringLiteral("payments"));
    return row;
}

// Walks through all purchases on each call, so the figures follow any payment, edit or deletion.
// For the seeded Rahman Wholesale that is 2 purchases, 8860 bought, 2000 paid and 6860
// outstanding.
QJsonObject DemoPurchaseBook::supplierJson(const SupplierRow &s) const
{
    qint64 count = 0;
    double total = 0;
    double paid = 0;
    QString last;
    for (const Purchase &p : purchases) {
        if (!belongsTo(p, s))
            continue;
        ++count;
        total += p.total();
        paid += p.paid();
        // Comparing the text finds the latest date. An empty string sorts before any date, so the
        // first purchase replaces it, and a supplier without purchases ends with null.
        last = std::max(last, p.purchaseDate);
    }
    return QJsonObject{{QStringLiteral("id"), s.id},
                       {QStringLiteral("name"), s.name},
                       {QStringLiteral("phone"), textOrNull(s.phone)},
                       {QStringLiteral("notes"), textOrNull(s.notes)},
                       {QStringLiteral("purchaseCount"), count},
                       {QStringLiteral("totalPurchased"), money(total)},
                       {QStringLiteral("totalPaid"), money(paid)},
                       {QStringLiteral("outstanding"), money(total - paid)},
                       {QStringLiteral("lastPurchaseAt"), textOrNull(last)}};
}

// A bound as the client sends it: a whole date ("2026-12-16") covers that day.
QString upperBound(const QString &to)
{
    // In a text comparison "2026-12-16T09:00:00.000Z" is greater than "2026-12-16", so without the
    // added time the last day's purchases would drop out. A longer bound is used as it is.
    return to.size() == 10 ? to + QStringLiteral("T23:59:59.999Z") : to;
}

// Either bound may be missing and then sets no limit. A bare `from` date needs no time added,
// since any moment of that day already sorts after it.
bool inPeriod(const Purchase &p, const RecordedRequest &request)
{
    const QString from = request.query.queryItemValue(QStringLiteral("from"), QUrl::FullyDecoded);
    const QString to = request.query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
    if (!from.isEmpty() && p.purchaseDate < from)
        return false;
    return to.isEmpty() || p.purchaseDate <= upperBound(to);
}

// Also decides access to the supplier routes, reading included; see guarded below.
bool canWrite(const QString &role)
{
    return role == QLatin1String("OWNER") || role == QLatin1String("ADMIN") || role == QLatin1String("STOCK_MANAGER");
}

// Stricter than canWrite: a STOCK_MANAGER may record purchases and payments but not remove them.
bool canDelete(const QString &role)
{
    return role == QLatin1String("OWNER") || role == QLatin1String("ADMIN");
}

} // namespace

void seedDemoPurchases(FakeBackend &backend, std::shared_ptr<DemoWrites> writes)
{
    // The routes keep copies of this pointer, so the book lives on after this function returns,
    // for as long as one of them does.
    auto book = std::make_shared<DemoPurchaseBook>(writes);
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    const QString put = QStringLiteral("PUT");
    const QString del = QStringLiteral("DELETE");

    // Guards every route: a demo token, the role's right, and the outbox's latest deliveries.
    using Route = std::function<FakeResponse(const RecordedRequest &, DemoPurchaseBook &)>;
    // Suppliers has no case of its own in guarded and falls to canWrite, so a role that may read
    // purchases does not automatically see suppliers.
    enum class Right { Read, Write, Delete, Suppliers };
    // Wraps a handler into the function that is registered. The order matters: 401 without a role,
    // then 403 without the right, and only then is the book touched, so a refused request changes
    // nothing in it.
    const auto guarded = [book](Right right, Route route) {
        return [book, right, route](const RecordedRequest &request) {
            const QString role = DemoShop::roleOf(request);
            if (role.isEmpty())
                return unauthorised();
            const bool allowed = right == Right::Read     ? true
                                 : right == Right::Delete ? canDelete(role)
                                                          : canWrite(role);
            if (!allowed)
                return forbidden();
            // Must run before the handler, which may take pointers into the lists that this call
            // can extend.
            book->absorbWrites();
            return route(request, *book);
        };
    };

    // The handler leaves the book alone and hands the request to the shared writes. What gets
    // recorded there enters the book through absorbWrites when the next permitted request comes
    // in.
    backend.on(post, QStringLiteral("/stock-purchases"),
               guarded(Right::Write, [writes](const RecordedRequest &request, DemoPurchaseBook &) {
                   return writes->handle(request, QStringLiteral("/stock-purchases"));
               }));

    backend.on(get, QStringLiteral("/stock-purchases"),
               guarded(Right::Read, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const auto q = [&](const char *key) {
                       return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
                   };
                   // A missing or unreadable page becomes 0 and is raised to 1, so the start index
                   // below cannot be negative.
                   const qint64 page = std::max<qint64>(1, q("page").toLongLong());
                   // Kept between 1 and 100. A missing limit reads as 0 and becomes 1, which also
                   // rules out a division by zero in totalPages.
                   const qint64 limit = std::clamp<qint64>(q("limit").toLongLong(), 1, 100);
                   const QString status = q("paymentStatus");
                   const QString supplierId = q("supplierId");
                   const QString search = q("search").toLower();
                   const bool due = q("due") == QLatin1String("true");
                   // Pointers avoid copying purchases with all their lines. They stay valid
                   // because nothing in this handler changes the list.
                   QList<const Purchase *> hits;
                   for (const Purchase &p : b.purchases) {
                       if (!inPeriod(p, request) || (!status.isEmpty() && p.status() != status))
                           continue;
                       if (!supplierId.isEmpty() && p.supplierId != supplierId)
                           continue;
                       // Leaves out settled purchases, with the same half-cent margin as status().
                       if (due && p.outstanding() <= 0.005)
                           continue;
                       // One match is enough, in the vendor, the invoice number or any product
                       // name, and case is ignored because both sides are lowered.
                       if (!search.isEmpty()) {
                           bool found =
                               p.vendorName.toLower().contains(search) || p.invoiceNumber.toLower().contains(search);
                           for (const Item &i : p.items)
                               found = found || i.productName.toLower().contains(search);
                           if (!found)
                               continue;
                       }
                       hits.append(&p);
                   }
                   // Newest first. Sorting has to come before the page is cut out, or each page
                   // would be ordered only within itself.
                   std::sort(hits.begin(), hits.end(),
                             [](const Purchase *a, const Purchase *c) { return a->purchaseDate > c->purchaseDate; });
                   QJsonArray data;
                   // With 45 hits, page 2 and limit 20 this sends indexes 20 to 39. A page past
                   // the end starts beyond the upper bound and gives an empty list.
                   for (qint64 i = (page - 1) * limit; i < std::min<qint64>(hits.size(), page * limit); ++i)
                       data.append(b.summaryJson(b.detailJson(*hits.at(i))));
                   // `total` counts all hits and not just those on the page. Adding limit - 1
                   // rounds the division up: 45 hits at 20 a page give 64 / 20 = 3 pages, and no
                   // hits give 0.
                   return FakeResponse::json(
                       QJsonObject{{QStringLiteral("data"), data},
                                   {QStringLiteral("total"), qint64(hits.size())},
                                   {QStringLiteral("page"), page},
                                   {QStringLiteral("limit"), limit},
                                   {QStringLiteral("totalPages"), (qint64(hits.size()) + limit - 1) / limit}});
               }));

    backend.on(get, QStringLiteral("/stock-purchases/summary"),
               guarded(Right::Read, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   // Without a period the seeded purchases give 20515 in total, 13655 paid, 6860
                   // outstanding and a count of 4.
                   double total = 0;
                   double paid = 0;
                   qint64 count = 0;
                   for (const Purchase &p : b.purchases) {
                       if (!inPeriod(p, request))
                           continue;
                       total += p.total();
                       paid += p.paid();
                       ++count;
                   }
                   return FakeResponse::json(QJsonObject{{QStringLiteral("total"), money(total)},
                                                         {QStringLiteral("paidTotal"), money(paid)},
                                                         {QStringLiteral("outstandingTotal"), money(total - paid)},
                                                         {QStringLiteral("count"), count}});
               }));

    backend.on(get, QStringLiteral("/stock-purchases/vendors"),
               guarded(Right::Read, [](const RecordedRequest &, DemoPurchaseBook &b) {
                   QJsonArray names;
                   // Holds name keys, so a vendor written in two ways is listed once, in the
                   // spelling met first. Suppliers are walked first, so their spelling wins over
                   // the one in a purchase.
                   QSet<QString> seen;
                   for (const SupplierRow &s : b.suppliers) {
                       if (!seen.contains(supplierKey(s.name))) {
                           seen.insert(supplierKey(s.name));
                           names.append(s.name);
                       }
                   }
                   // Adds names that stand only on purchases, such as one typed in when a purchase
                   // was edited, since that does not create a supplier.
                   for (const Purchase &p : b.purchases) {
                       if (!p.vendorName.isEmpty() && !seen.contains(supplierKey(p.vendorName))) {
                           seen.insert(supplierKey(p.vendorName));
                           names.append(p.vendorName);
                       }
                   }
                   return FakeResponse::json(names);
               }));

    backend.on(get, QStringLiteral("/stock-purchases/duplicate-invoice"),
               guarded(Right::Read, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const QString invoice =
                       request.query.queryItemValue(QStringLiteral("invoiceNumber"), QUrl::FullyDecoded).trimmed();
                   const QString vendor =
                       request.query.queryItemValue(QStringLiteral("vendorName"), QUrl::FullyDecoded);
                   for (const Purchase &p : b.purchases) {
                       // An empty number matches nothing. Otherwise it would equal the empty
                       // invoice number of a purchase without one. Case is ignored, so "gv-2201"
                       // finds "GV-2201".
                       if (invoice.isEmpty() || p.invoiceNumber.compare(invoice, Qt::CaseInsensitive) != 0)
                           continue;
                       // Without a vendor the number is checked against all purchases; with one,
                       // only that vendor's purchases count, compared by key.
                       if (!vendor.isEmpty() && supplierKey(vendor) != supplierKey(p.vendorName))
                           continue;
                       return FakeResponse::json(QJsonObject{{QStringLiteral("id"), p.id},
                                                             {QStringLiteral("invoiceNumber"), p.invoiceNumber},
                                                             {QStringLiteral("purchaseDate"), p.purchaseDate},
                                                             {QStringLiteral("totalAmount"), p.total()}});
                   }
                   // No duplicate is an ordinary answer and not an error, so it is a JSON null.
                   return FakeResponse::json(QJsonValue());
               }));

    backend.on(get, QStringLiteral("/stock-purchases/:id"),
               guarded(Right::Read, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const Purchase *p = b.find(request.params.value(QStringLiteral("id")));
                   return p ? FakeResponse::json(b.detailJson(*p)) : notFound(QStringLiteral("Purchase"));
               }));

    backend.on(put, QStringLiteral("/stock-purchases/:id"),
               guarded(Right::Write, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   Purchase *p = b.find(request.params.value(QStringLiteral("id")));
                   if (!p)
                       return notFound(QStringLiteral("Purchase"));
                   // Only keys present in the body change a field, and null clears it because it
                   // reads as an empty string. Items and payments are not touched here, so total
                   // and status stay as they were.
                   const QJsonObject body = request.json().toObject();
                   if (body.contains(QStringLiteral("vendorName")))
                       p->vendorName = body.value(QStringLiteral("vendorName")).toString().trimmed();
                   if (body.contains(QStringLiteral("invoiceNumber")))
                       p->invoiceNumber = body.value(QStringLiteral("invoiceNumber")).toString().trimmed();
                   if (body.contains(QStringLiteral("purchaseDate")))
                       p->purchaseDate = body.value(QStringLiteral("purchaseDate")).toString();
                   if (body.contains(QStringLiteral("notes")))
                       p->notes = body.value(QStringLiteral("notes")).toString();
                   p->updatedAt = stamp(shopNow());
                   return FakeResponse::json(b.detailJson(*p));
               }));

    backend.on(del, QStringLiteral("/stock-purchases/:id"),
               guarded(Right::Delete, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const QString id = request.params.value(QStringLiteral("id"));
                   const auto gone = std::remove_if(b.purchases.begin(), b.purchases.end(),
                                                    [&](const Purchase &p) { return p.id == id; });
                   // remove_if returns the end when no purchase has the id, and nothing has been
                   // moved in that case.
                   if (gone == b.purchases.end())
                       return notFound(QStringLiteral("Purchase"));
                   // The payments go with the purchase, so the supplier's figures drop by both the
                   // bought and the paid sum.
                   b.purchases.erase(gone, b.purchases.end());
                   return FakeResponse::json(QJsonObject{{QStringLiteral("deleted"), true}});
               }));

    backend.on(post, QStringLiteral("/stock-purchases/:id/payments"),
               guarded(Right::Write, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   Purchase *p = b.find(request.params.value(QStringLiteral("id")));
                   if (!p)
                       return notFound(QStringLiteral("Purchase"));
                   const QJsonObject body = request.json().toObject();
                   const QString syncId = body.value(QStringLiteral("offlineSyncId")).toString();
                   const double amount = body.value(QStringLiteral("amount")).toDouble();
                   // A missing amount reads as 0 and is refused together with negative ones. The
                   // sync id is required because it is the only means of recognising a retry.
                   if (syncId.isEmpty() || !(amount > 0))
                       return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"),
                                                  QStringLiteral("amount and offlineSyncId are required"));
                   // A retried payment is recorded once.
                   if (!b.paymentSyncIds.contains(syncId)) {
                       // Checked only for a new id, because a retry of a payment that settled the
                       // debt would otherwise fail here. With 5560 owed, 5560 is accepted and
                       // 5560.01 refused.
                       if (amount > p->outstanding() + 0.005)
                           return FakeResponse::error(400, QStringLiteral("OVERPAYMENT"),
                                                      QStringLiteral("The amount is more than what is owed"));
                       // Stored after the check, so a refused payment leaves its id free and can
                       // be sent again with a smaller amount.
                       b.paymentSyncIds.insert(syncId);
                       Payment pay{b.newId(QStringLiteral("pay")),
                                   QStringLiteral("Demo Owner"),
                                   money(amount),
                                   body.value(QStringLiteral("paymentMethod")).toString(QStringLiteral("CASH")),
                                   body.value(QStringLiteral("notes")).toString(),
                                   stamp(shopNow()),
                                   {}};
                       // Each share is added to the item and noted in the payment together, which
                       // is what lets the undo reverse it. A share for an id that is not in this
                       // purchase is passed over.
                       for (const QJsonValue &v : body.value(QStringLiteral("allocations")).toArray()) {
                           const QJsonObject a = v.toObject();
                           const QString itemId = a.value(QStringLiteral("purchaseItemId")).toString();
                           for (Item &i : p->items) {
                               if (i.id == itemId) {
                                   i.paid += a.value(QStringLiteral("amount")).toDouble();
                                   pay.allocations.append({b.newId(QStringLiteral("alloc")), itemId,
                                                           a.value(QStringLiteral("amount")).toDouble()});
                               }
                           }
                       }
                       p->payments.append(pay);
                   }
                   // A retry gets the same 201 with the purchase as it stands now, so the client
                   // need not tell the two cases apart.
                   return FakeResponse::json(201, b.detailJson(*p));
               }));

    backend.on(del, QStringLiteral("/stock-purchases/:id/payments/:pid"),
               guarded(Right::Delete, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   Purchase *p = b.find(request.params.value(QStringLiteral("id")));
                   if (!p)
                       return notFound(QStringLiteral("Purchase"));
                   const QString pid = request.params.value(QStringLiteral("pid"));
                   // The shop's day, taken from the same clock as paidAt. The server's own date
                   // could differ for some hours around midnight.
                   const QString today = shopNow().date().toString(Qt::ISODate);
                   for (qsizetype k = 0; k < p->payments.size(); ++k) {
                       const Payment &pay = p->payments.at(k);
                       if (pay.id != pid)
                           continue;
                       // paidAt begins with its date, so comparing the start is enough:
                       // "2026-12-16T02:00:00.000Z" matches "2026-12-16".
                       if (!pay.paidAt.startsWith(today))
                           return FakeResponse::error(400, QStringLiteral("PAYMENT_LOCKED"),
                                                      QStringLiteral("Only payments made today can be undone"));
                       // Gives the allocated amounts back to the items. This has to come before
                       // removeAt, because `pay` refers to the entry that is removed there.
                       for (const Allocation &a : pay.allocations) {
                           for (Item &i : p->items) {
                               if (i.id == a.itemId)
                                   i.paid -= a.amount;
                           }
                       }
                       p->payments.removeAt(k);
                       return FakeResponse::json(b.detailJson(*p));
                   }
                   return notFound(QStringLiteral("Payment"));
               }));

    backend.on(post, QStringLiteral("/stock-purchases/payments/bulk"),
               guarded(Right::Write, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const QJsonObject body = request.json().toObject();
                   const QString method = body.value(QStringLiteral("paymentMethod")).toString(QStringLiteral("CASH"));
                   qint64 count = 0;
                   double total = 0;
                   // Settles each purchase in full. For the seeded pur-1002 and pur-1003 that is
                   // 5560 + 1300, so the answer is a count of 2 and 6860 paid.
                   for (const QJsonValue &id : body.value(QStringLiteral("purchaseIds")).toArray()) {
                       Purchase *p = b.find(id.toString());
                       // Unknown ids and settled purchases are passed over without an error. An id
                       // listed twice is paid once, since nothing is owed the second time.
                       if (!p || p->outstanding() <= 0.005)
                           continue;
                       // Read before the payment is appended, because outstanding() is zero
                       // afterwards.
                       const double owed = p->outstanding();
                       p->payments.append({b.newId(QStringLiteral("pay")),
                                           QStringLiteral("Demo Owner"),
                                           owed,
                                           method,
                                           QString(),
                                           stamp(shopNow()),
                                           {}});
                       ++count;
                       total += owed;
                   }
                   return FakeResponse::json(
                       QJsonObject{{QStringLiteral("paidCount"), count}, {QStringLiteral("totalPaid"), money(total)}});
               }));

    backend.on(get, QStringLiteral("/suppliers"),
               guarded(Right::Suppliers, [](const RecordedRequest &, DemoPurchaseBook &b) {
                   QJsonArray list;
                   for (const SupplierRow &s : b.suppliers)
                       list.append(b.supplierJson(s));
                   return FakeResponse::json(list);
               }));

    backend.on(get, QStringLiteral("/suppliers/:id"),
               guarded(Right::Suppliers, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const SupplierRow *s = b.findSupplier(request.params.value(QStringLiteral("id")));
                   return s ? FakeResponse::json(b.supplierJson(*s)) : notFound(QStringLiteral("Supplier"));
               }));

    backend.on(get, QStringLiteral("/suppliers/:id/products"),
               guarded(Right::Suppliers, [](const RecordedRequest &request, DemoPurchaseBook &b) {
                   const SupplierRow *s = b.findSupplier(request.params.value(QStringLiteral("id")));
                   if (!s)
                       return notFound(QStringLiteral("Supplier"));
                   // What is gathered for one product over the supplier's purchases. The empty
                   // lastAt sorts before any date, so the first purchase always sets the cost.
                   struct Bought {
                       QString name;
                       double lastCost = 0;
                       QString lastAt;
                       qint64 times = 0;
                   };
                   // A QHash has no dependable order, so the ids are kept separately in the order
                   // they were first met, and the answer stays the same from call to call.
                   QList<QString> order;
                   QHash<QString, Bought> byProduct;
                   for (const Purchase &p : b.purchases) {
                       if (!b.belongsTo(p, *s))
                           continue;
                       for (const Item &i : p.items) {
                           // Must be asked before byProduct[...] below, which inserts a missing
                           // entry.
                           if (!byProduct.contains(i.productId))
                               order.append(i.productId);
                           Bought &row = byProduct[i.productId];
                           row.name = i.productName;
                           ++row.times;
                           // Purchases are not kept in date order, so a cost is taken over only
                           // from a purchase at least as recent. On equal dates the one later in
                           // the book wins.
                           if (p.purchaseDate >= row.lastAt) {
                               row.lastAt = p.purchaseDate;
                               row.lastCost = i.unitCost;
                           }
                       }
                   }
                   QJsonArray list;
                   for (const QString &id : order) {
                       const Bought &row = byProduct.value(id);
                       list.append(QJsonObject{{QStringLiteral("productId"), id},
                                               {QStringLiteral("productName"), row.name},
                                               {QStringLiteral("lastUnitCost"), row.lastCost},
                                               {QStringLiteral("lastPurchasedAt"), row.lastAt},
                                               {QStringLiteral("timesBought"), row.times}});
                   }
                   return FakeResponse::json(list);
               }));

    // `except` is the id of the supplier being edited, so it does not clash with its own name. An
    // empty id excludes nobody, as creating a supplier needs.
    const auto nameTaken = [](const DemoPurchaseBook &b, const QString &name, const QString &except) {
        for (const SupplierRow &s : b.suppliers) {
            if (s.id != except && supplierKey(s.name) == supplierKey(name))
                return true;
        }
        return false;
    };

    backend.on(
        post, QStringLiteral("/suppliers"),
        guarded(Right::Suppliers, [nameTaken](const RecordedRequest &request, DemoPurchaseBook &b) {
            const QJsonObject body = request.json().toObject();
            const QString name = body.value(QStringLiteral("name")).toString().trimmed();
            // The name is trimmed first, so one made up of spaces alone is refused too.
            if (name.isEmpty())
                return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), QStringLiteral("name is required"));
            if (nameTaken(b, name, QString()))
                return FakeResponse::error(409, QStringLiteral("SUPPLIER_EXISTS"), kDuplicateSupplier);
            const SupplierRow s{b.newId(QStringLiteral("sup")), name, body.value(QStringLiteral("phone")).toString(),
                                body.value(QStringLiteral("notes")).toString()};
            b.suppliers.append(s);
            // The figures need not be zero: purchases that already carry this name are matched by
            // belongsTo.
            return FakeResponse::json(201, b.supplierJson(s));
        }));

    backend.on(put, QStringLiteral("/suppliers/:id"),
               guarded(Right::Suppliers, [nameTaken](const RecordedRequest &request, DemoPurchaseBook &b) {
                   SupplierRow *s = b.findSupplier(request.params.value(QStringLiteral("id")));
                   if (!s)
                       return notFound(QStringLiteral("Supplier"));
                   const QJsonObject body = request.json().toObject();
                   const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                   // The name is required on each update, even when only the phone or the notes
                   // change.
                   if (name.isEmpty())
                       return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"),
                                                  QStringLiteral("name is required"));
                   // Passing the supplier's own id allows changes of case or spacing that leave
                   // the key as it is. Both checks come before the first assignment, so a refused
                   // request leaves the supplier unchanged.
                   if (nameTaken(b, name, s->id))
                       return FakeResponse::error(409, QStringLiteral("SUPPLIER_EXISTS"), kDuplicateSupplier);
                   s->name = name;
                   // null clears a field; a missing key leaves it.
                   if (body.contains(QStringLiteral("phone")))
                       s->phone = body.value(QStringLiteral("phone")).toString();
                   if (body.contains(QStringLiteral("notes")))
                       s->notes = body.value(QStringLiteral("notes")).toString();
                   return FakeResponse::json(b.supplierJson(*s));
               }));
}

} // namespace tillora::testing
