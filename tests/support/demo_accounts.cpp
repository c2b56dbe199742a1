/*
 * Answers the sales, day close, report, customer, expense and category requests of a fake back-end
 * from one in-memory book of demo trade. seedDemoAccounts() makes the book and hangs the routes on
 * it; each route shares ownership, so the book lives as long as they do. A request is first
 * checked for a role, then the writes DemoWrites has gathered since the last look are copied into
 * the book, and then the route reads or changes it. Creation times are kept as real instants and
 * turned into the shop's wall clock when they are compared or written out.
 */
#include "demo_accounts.h"

#include "demo_activity.h"
#include "demo_shop.h"
#include "fake_backend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace tillora::testing {

namespace {

// Rows answered from the book carry this store id, and absorbWrites() passes over writes that name
// another store.
const QString kStoreId = QStringLiteral("st-demo-main");

// Rounds to two decimals, with halves going away from zero: 14.2857 becomes 14.29. Sums are
// rounded again after adding, so that the noise of binary fractions does not show in the answers.
double money(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// A time as the shop back-end writes it: the shop's wall clock with a "Z" (the convention the
// client reads), from a real instant. Rows keep real instants so they sort and age as time goes.
QString stamp(const QDateTime &at)
{
    // The offset is added to the UTC time itself, so the "Z" stays although the digits are the
    // shop's. With an offset of 21,600 seconds an instant at 10:00 UTC is written as 16:00Z. Pass
    // a real instant; a time already moved to the wall clock would be shifted twice.
    return at.toUTC().addSecs(DemoShop::clockOffsetSecs()).toString(Qt::ISODateWithMs);
}

// A default QJsonValue is null, so an optional field stays present in the answer with the value
// null instead of an empty string.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

// Sent by guarded() when the request yields no role, before the book is touched.
FakeResponse unauthorised()
{
    return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("Please sign in again"));
}

// Sent when the role is known but canVoid() refuses it; a missing sign-in gets 401 instead.
FakeResponse forbidden()
{
    return FakeResponse::error(403, QStringLiteral("FORBIDDEN"),
                               QStringLiteral("You do not have permission to do this"));
}

// `what` opens the message, so it is written with a capital: "Sale" gives "Sale not found".
FakeResponse notFound(const QString &what)
{
    return FakeResponse::error(404, QStringLiteral("NOT_FOUND"), what + QStringLiteral(" not found"));
}

// For a body that fails a field check. The routes send it before they change a row, so a refused
// request leaves the book as it was.
FakeResponse invalid(const QString &message)
{
    return FakeResponse::error(400, QStringLiteral("VALIDATION_ERROR"), message);
}

// Gives the decoded value of a query key, or an empty string when the key is absent. A caller that
// uses toInt() on it then gets 0, which page() and the reports turn into their defaults.
QString param(const RecordedRequest &request, const char *key)
{
    return request.query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

// The shop's wall clock of a real instant, as the client's bounds carry it.
QDateTime wallClock(const QDateTime &instant)
{
    // The result is labelled UTC but holds the shop's digits, so it may be compared with the
    // bounds of a Period and not with a real instant such as createdAt.
    return instant.toUTC().addSecs(DemoShop::clockOffsetSecs());
}

// A bound as the client sends it: a wall-clock time with "Z", or a whole date covering that day.
std::optional<QDateTime> bound(const QString &text, bool upper)
{
    // No text means no limit on this side, and text that does not parse is treated the same way
    // below.
    if (text.isEmpty())
        return std::nullopt;
    // Ten characters is the length of a bare ISO date. As an upper bound it becomes 23:59:59.999,
    // so a sale at 18:30 that day is still inside; as a lower bound it becomes midnight.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        return QDateTime(day, upper ? QTime(23, 59, 59, 999) : QTime(0, 0), QTimeZone::utc());
    }
    // A time with "Z" is parsed as UTC and toUTC() leaves it alone; one without a zone is read as
    // the machine's local time and converted.
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    return at.toUTC();
}

// A range in the shop's wall clock, open on a side whose bound is missing. A request with neither
// from nor to therefore covers the whole book.
struct Period {
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;

    static Period of(const RecordedRequest &request)
    {
        return {bound(param(request, "from"), false), bound(param(request, "to"), true)};
    }
    // Both ends count as inside, which is why a whole-day upper bound stops one millisecond before
    // the next midnight: neighbouring days then share no sale.
    bool holds(const QDateTime &wall) const { return (!from || wall >= *from) && (!to || wall <= *to); }
};

// seed() and absorbWrites() fill this by position, so moving a field or putting a new one in the
// middle would shift their figures. listPrice stands last and may be left out.
struct SaleLine {
    QString productId;
    QString productName;
    double quantity = 0;
    double unitPrice = 0;
    double costPrice = 0;
    double taxRate = 0;
    double listPrice = 0; // the price before a promotion; 0 when none
    // Rounded per line, so that the line totals shown on a receipt add up to its subtotal. Lentils
    // at 2.5 × 110 give 275.
    double total() const { return money(quantity * unitPrice); }
    // The price includes the tax, so the tax is taken out of the total and not added on top: two
    // teas at 150 with 5 % hold 300 × 5 / 105 = 14.29.
    double tax() const { return money(total() * taxRate / (100.0 + taxRate)); }
};

// Totals are worked out from the lines on each call and not stored, so a changed line or discount
// shows at once in the lists and the reports.
struct SaleRow {
    QString id;
    QString receiptNumber;
    QDateTime createdAt; // the real instant
    QString userName = QStringLiteral("Demo Owner");
    QString paymentMethod = QStringLiteral("CASH");
    QJsonObject paymentDetails;
    QString taxMode = QStringLiteral("none");
    // Ties the sale to a customer's own sales list. For a credit sale it also decides whether a
    // due and the ledger are touched, when the sale is taken in and when it is voided.
    QString customerId;
    QString offlineSyncId;
    double discount = 0;
    // A voided sale stays in the list with this flag set; completedIn() leaves it out of the
    // reports and the cash figures.
    bool voided = false;
    QList<SaleLine> lines;

    double subtotal() const
    {
        double sum = 0;
        for (const SaleLine &l : lines)
            sum += l.total();
        return money(sum);
    }
    // The discount belongs to the whole sale and is taken off after the lines are summed. Figures
    // built from the lines, such as the tax and the revenue per product, do not see it.
    double total() const { return money(subtotal() - discount); }
    double tax() const
    {
        double sum = 0;
        for (const SaleLine &l : lines)
            sum += l.tax();
        return money(sum);
    }
    double cost() const
    {
        double sum = 0;
        for (const SaleLine &l : lines)
            sum += l.quantity * l.costPrice;
        // Quantity times cost is rounded once at the end here, unlike the line totals, which are
        // rounded one by one.
        return money(sum);
    }
};

// One movement of a customer's due. The type gives the direction: CREDIT raises the due and
// PAYMENT lowers it, and the amount is written without a sign. Adding an entry does not change
// totalDue; addDue() has to be called beside it.
struct LedgerEntry {
    QString id;
    QString customerId;
    QString type; // "CREDIT" or "PAYMENT"
    double amount = 0;
    // Also tells where a payment came from: a void writes "VOID" here, which keeps it out of the
    // day's cash collections.
    QString paymentMethod;
    QString saleId;
    QString notes;
    QDateTime createdAt;
};

// Categories are archived and not removed, so an expense filed under one can still be shown with
// its name and colour.
struct CategoryRow {
    QString id;
    QString name;
    QString color;
    // Written as null when empty, as it is for a category made through the POST route.
    QString slug;
    bool isDefault = false;
    bool archived = false;
    int sortOrder = 0;
};

struct ExpenseRow {
    QString id;
    QString categoryId;
    double amount = 0;
    QString notes;
    QString expenseDate; // as the client wrote it
    QDateTime createdAt;
    QString userName = QStringLiteral("Demo Owner");

    // The day the expense counts for, in the shop's wall clock.
    QDateTime wall() const
    {
        // A bare date is placed at noon, well inside the midnight-to-midnight bounds of its day.
        if (expenseDate.size() == 10)
            return QDateTime(QDate::fromString(expenseDate, Qt::ISODate), QTime(12, 0), QTimeZone::utc());
        // An empty or unreadable date falls back to the moment the row was made, so the expense
        // still lands in some period and keeps a place in the sorted list.
        const QDateTime at = QDateTime::fromString(expenseDate, Qt::ISODateWithMs);
        // The client writes "today" as the shop's wall clock with "Z": taken as it is.
        return at.isValid() ? at.toUTC() : wallClock(createdAt);
    }
};

// Holds the state behind the routes. Rows change in two ways: routes edit them directly, and
// absorbWrites() adds what DemoWrites has recorded. The find methods hand out pointers into the
// lists, which hold only until that list is next appended to or erased from.
class DemoBook {
public:
    // The members with in-class initialisers, customers among them, are ready before the body
    // runs; seed() needs that to set the demo customer's due.
    explicit DemoBook(std::shared_ptr<DemoWrites> writes) : m_writes(std::move(writes)) { seed(); }

    void absorbWrites();

    QJsonObject saleJson(const SaleRow &s, bool withItems) const;
    QJsonObject customerJson(const QJsonObject &c) const { return c; }
    QJsonObject categoryJson(const CategoryRow &c) const;
    QJsonObject expenseJson(const ExpenseRow &e) const;

    SaleRow *findSale(const QString &id)
    {
        for (SaleRow &s : sales)
            if (s.id == id)
                return &s;
        return nullptr;
    }
    // Customers are kept as JSON objects, so a caller gets an index with which to read, change and
    // write back; -1 means not found. The index goes stale when a new customer is put at the
    // front.
    qsizetype customerIndex(const QString &id) const
    {
        for (qsizetype i = 0; i < customers.size(); ++i)
            if (customers[i].toObject().value(QStringLiteral("id")).toString() == id)
                return i;
        return -1;
    }
    // Positive amounts raise the due and negative ones lower it; the ledger entry is the caller's
    // part. An unknown customer is passed over silently, so a route that must refuse checks
    // customerIndex() first.
    void addDue(const QString &customerId, double amount)
    {
        const qsizetype i = customerIndex(customerId);
        if (i < 0)
            return;
        // This is a copy of the stored object, so it must be put back at the end or the change is
        // lost.
        QJsonObject c = customers[i].toObject();
        c.insert(QStringLiteral("totalDue"), money(c.value(QStringLiteral("totalDue")).toDouble() + amount));
        c.insert(QStringLiteral("updatedAt"), stamp(QDateTime::currentDateTimeUtc()));
        customers[i] = c;
    }
    CategoryRow *findCategory(const QString &id)
    {
        for (CategoryRow &c : categories)
            if (c.id == id)
                return &c;
        return nullptr;
    }
    ExpenseRow *findExpense(const QString &id)
    {
        for (ExpenseRow &e : expenses)
            if (e.id == id)
                return &e;
        return nullptr;
    }
    // One counter serves every prefix, so numbers do not repeat across kinds: led-100 may be
    // followed by cat-101. It starts at 100, above the seeded led-1 to led-4.
    QString newId(const QString &prefix) { return QStringLiteral("%1-%2").arg(prefix).arg(m_nextId++); }
    const DemoWrites &writes() const { return *m_writes; }

    // Oldest first: seed() lays the sales down in that order and later ones are appended. The
    // route for one customer's sales relies on it by walking backwards.
    QList<SaleRow> sales;
    QJsonArray customers = DemoShop::customers();
    QList<LedgerEntry> ledger;
    QHash<QString, QString> paymentsBySyncId; // offlineSyncId → ledger id
    QList<CategoryRow> categories;
    QList<ExpenseRow> expenses;
    QHash<QString, QJsonObject> dayCloses; // business date → the saved close
    // Used while seeding; a sale taken from DemoWrites brings its own receipt number.
    int nextReceipt = 501;
    int nextCustomer = 1;

private:
    void seed();

    std::shared_ptr<DemoWrites> m_writes;
    // Tells how many entries of the writes list have been looked at. It only moves forward, so the
    // list has to grow at its end for a new write to be noticed.
    int m_absorbed = 0;
    int m_nextId = 100;
};

// Builds the book relative to the current time, so the rows look equally recent whenever the tests
// run. The order of the steps matters: the recent sales are made first and changed by index, the
// ledger reads one of them, and only then are the older ones put in front, which shifts the
// indexes.
void DemoBook::seed()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The values after the name are quantity, unit price, cost price and tax rate. These lines are
    // copied into several baskets below.
    const SaleLine rice{QStringLiteral("p-rice-5kg"), QStringLiteral("Rice 5 kg"), 1, 420, 380, 0};
    const SaleLine lentils{QStringLiteral("p-lentils"), QStringLiteral("Red lentils"), 2.5, 110, 95, 0};
    const SaleLine tea{QStringLiteral("p-tea-200"), QStringLiteral("Black tea 200 g"), 2, 150, 120, 5};
    const SaleLine soap{QStringLiteral("p-soap"), QStringLiteral("Bath soap"), 3, 45, 35, 5};
    const SaleLine oil{QStringLiteral("p-oil-1l"), QStringLiteral("Soybean oil 1 L"), 2, 185, 165, 0};
    const SaleLine eggs{QStringLiteral("p-eggs"), QStringLiteral("Eggs (dozen)"), 1, 150, 130, 0};
    // Takes the next receipt number from the book's counter, so calls must come in the order the
    // numbers should run. The id is built before the counter moves on, which gives sale-501 and
    // R-501 to the same row.
    const auto sale = [&](qint64 minutesAgo, QList<SaleLine> lines, const QString &method = QStringLiteral("CASH")) {
        SaleRow s;
        s.id = QStringLiteral("sale-%1").arg(nextReceipt);
        s.receiptNumber = QStringLiteral("R-%1").arg(nextReceipt++);
        s.createdAt = now.addSecs(-minutesAgo * 60);
        s.lines = std::move(lines);
        s.paymentMethod = method;
        // A cash sale is paid with its total rounded up to the next hundred. Tea and oil make 300
        // + 370 = 670, so 700 is received and 30 is the change. The lines must be in place before
        // this, since total() reads them.
        if (method == QLatin1String("CASH")) {
            const double total = s.total();
            const double received = std::ceil(total / 100.0) * 100.0;
            s.paymentDetails = QJsonObject{{QStringLiteral("cashReceived"), received},
                                           {QStringLiteral("change"), money(received - total)}};
        }
        return s;
    };
    // A braced list is evaluated from left to right, so the sale of nine days ago takes 501 and
    // the one of twelve minutes ago takes 508.
    sales = {
        sale(9 * 24 * 60, {rice, oil}),
        sale(6 * 24 * 60 + 30, {tea, soap, eggs}, QStringLiteral("BKASH")),
        sale(4 * 24 * 60, {lentils, eggs}),
        sale(2 * 24 * 60 + 90, {rice, tea}, QStringLiteral("CREDIT")),
        sale(26 * 60, {oil, soap}),
        sale(95, {rice, lentils, tea}),
        sale(40, {soap, eggs}, QStringLiteral("CARD")),
        sale(12, {tea, oil}),
    };
    // Index 3 is the credit sale of rice and tea; naming its customer makes it match the ledger
    // entry below. Index 6 becomes the voided example.
    sales[3].customerId = QStringLiteral("c-rahim");
    sales[6].voided = true;
    // The latest sale's tea was on promotion: its receipt shows the struck list price.
    sales[7].lines[0].listPrice = 160;

    // Rahim's due of 1250: an older credit, the credit sale above, and a payment in between.
    ledger = {
        {QStringLiteral("led-1"), QStringLiteral("c-rahim"), QStringLiteral("CREDIT"), 1080, QStringLiteral("CREDIT"),
         QString(), QString(), now.addDays(-20)},
        {QStringLiteral("led-2"), QStringLiteral("c-rahim"), QStringLiteral("PAYMENT"), 400, QStringLiteral("CASH"),
         QString(), QStringLiteral("Part payment"), now.addDays(-12)},
        {QStringLiteral("led-3"), QStringLiteral("c-rahim"), QStringLiteral("CREDIT"), sales[3].total(),
         QStringLiteral("CREDIT"), sales[3].id, QString(), sales[3].createdAt},
        {QStringLiteral("led-4"), QStringLiteral("c-walkin"), QStringLiteral("CREDIT"), 340.5, QStringLiteral("CREDIT"),
         QString(), QString(), now.addDays(-5)},
    };
    // Keep the seeded due equal to the ledger's balance.
    const qsizetype rahim = customerIndex(QStringLiteral("c-rahim"));
    // Rice at 420 and two teas at 150 make 720, so the due is set to 1080 - 400 + 720 = 1400,
    // whatever figure DemoShop gave. This relies on c-rahim being among the demo customers, since
    // the index is used as it comes.
    QJsonObject r = customers[rahim].toObject();
    r.insert(QStringLiteral("totalDue"), money(1080 - 400 + sales[3].total()));
    customers[rahim] = r;

    // An older month of trade before these, so the history runs over more than one page of
    // twenty. Their receipts are numbered below the recent ones, oldest first.
    const QList<QList<SaleLine>> baskets{{rice}, {tea, soap}, {oil, eggs}, {lentils}, {soap, eggs, tea}, {rice, oil}};
    // Picked by i modulo the list's size, as the baskets are: for i = 13 that is entry 1 of both
    // lists, tea and soap paid by BKASH.
    const QStringList methods{QStringLiteral("CASH"), QStringLiteral("BKASH"), QStringLiteral("CASH"),
                              QStringLiteral("CARD")};
    // The counter is put aside so that the helper can number the older receipts from 401, and it
    // is restored afterwards. After eight recent sales the saved value is 509.
    const int recentReceipts = nextReceipt;
    nextReceipt = 401;
    QList<SaleRow> older;
    // Counting down gives the oldest first. The sales lie two days apart, and 45 minutes per step
    // spreads the times of day: i = 13 lies 37 days and 585 minutes back, i = 0 exactly 11 days.
    for (int i = 13; i >= 0; --i)
        older.append(sale((11 + 2 * i) * 24 * 60 + 45 * i, baskets.at(i % baskets.size()), methods.at(i % methods.size())));
    // Two wider baskets of goods the shop no longer lists (no product id), so the month's
    // product table runs over more than one page of fifteen: detergent went below cost in a
    // clearance, and the toothpaste carries the 15 % rate beside the 5 % ones.
    const auto retired = [](const QString &name, double quantity, double price, double cost, double rate = 0) {
        // With no product id, saleJson() and the product reports write null for it, and
        // byProduct() has to tell these goods apart by name.
        return SaleLine{QString(), name, quantity, price, cost, rate};
    };
    // Detergent sells at 60 against a cost of 78, so the four packs give a profit of -72.
    older.append(sale(13 * 24 * 60 + 20,
                      {retired(QStringLiteral("Sugar 1 kg"), 2, 135, 120), retired(QStringLiteral("Salt 1 kg"), 3, 42, 35),
                       retired(QStringLiteral("Wheat flour 2 kg"), 1, 140, 126),
                       retired(QStringLiteral("Milk powder 400 g"), 1, 390, 350),
                       retired(QStringLiteral("Detergent 500 g"), 4, 60, 78)}));
    // Two toothpastes at 95 make 190, which holds 190 × 15 / 115 = 24.78 of tax.
    older.append(sale(20 * 24 * 60 + 50,
                      {retired(QStringLiteral("Biscuits"), 5, 25, 20), retired(QStringLiteral("Instant noodles"), 6, 20, 16),
                       retired(QStringLiteral("Toothpaste 100 g"), 2, 95, 80, 15),
                       retired(QStringLiteral("Candles (box)"), 1, 60, 48),
                       retired(QStringLiteral("Matches (pack)"), 2, 15, 12)},
                      QStringLiteral("BKASH")));
    // The two wide baskets were added last but lie 13 and 20 days back, so the list has to be
    // sorted by time before the receipts are numbered.
    std::stable_sort(older.begin(), older.end(),
                     [](const SaleRow &a, const SaleRow &c) { return a.createdAt < c.createdAt; });
    // Overwrites the numbers the helper gave: the 14 + 2 sales become 401 to 416 by age, clear of
    // the recent ones from 501.
    for (qsizetype i = 0; i < older.size(); ++i) {
        older[i].id = QStringLiteral("sale-%1").arg(401 + i);
        older[i].receiptNumber = QStringLiteral("R-%1").arg(401 + i);
    }
    nextReceipt = recentReceipts;
    // Sixteen older and eight recent sales make 24 rows. From here on sales[3] is a different row,
    // so changes by index belong above this line.
    sales = older + sales;

    // The fields go by position: id, name, colour, slug, default, archived, sort order. The last
    // category is archived, so the lists with and without archived ones differ.
    categories = {
        {QStringLiteral("cat-rent"), QStringLiteral("Rent"), QStringLiteral("sky"), QStringLiteral("rent"), true,
         false, 1},
        {QStringLiteral("cat-utilities"), QStringLiteral("Utilities"), QStringLiteral("amber"),
         QStringLiteral("utilities"), true, false, 2},
        {QStringLiteral("cat-transport"), QStringLiteral("Transport"), QStringLiteral("emerald"),
         QStringLiteral("transport"), false, false, 3},
        {QStringLiteral("cat-tea"), QStringLiteral("Staff tea"), QStringLiteral("rose"), QString(), false, false, 4},
        {QStringLiteral("cat-old"), QStringLiteral("Old signboard"), QStringLiteral("slate"), QString(), false, true,
         5},
    };
    const auto expense = [&](const QString &id, const QString &category, double amount, int daysAgo,
                             const QString &notes) {
        ExpenseRow e;
        e.id = id;
        e.categoryId = category;
        e.amount = amount;
        e.notes = notes;
        e.createdAt = now.addDays(-daysAgo);
        // stamp() writes the shop's wall clock with "Z", and wall() reads that text back without
        // moving it by the offset again.
        e.expenseDate = stamp(e.createdAt);
        return e;
    };
    // Together 9,870, which is the filtered total while no filter is set and nothing has been
    // added.
    expenses = {
        expense(QStringLiteral("exp-1"), QStringLiteral("cat-rent"), 8000, 14, QStringLiteral("Shop rent")),
        expense(QStringLiteral("exp-2"), QStringLiteral("cat-utilities"), 1450, 6, QStringLiteral("Electricity")),
        expense(QStringLiteral("exp-3"), QStringLiteral("cat-transport"), 300, 2, QStringLiteral("Van to market")),
        expense(QStringLiteral("exp-4"), QStringLiteral("cat-tea"), 120, 0, QString()),
    };
}

// Sales and expenses delivered through the outbox (or created directly) since the last request.
void DemoBook::absorbWrites()
{
    const QList<DemoWrites::Write> &all = m_writes->writes();
    // Goes on from where the last call stopped. The counter moves in the loop header, so an entry
    // skipped for its store, or one with another endpoint, is done with as well and is not looked
    // at again.
    for (; m_absorbed < all.size(); ++m_absorbed) {
        const DemoWrites::Write &w = all.at(m_absorbed);
        // A write that names no store is taken as this shop's.
        if (!w.storeId.isEmpty() && w.storeId != kStoreId)
            continue;
        const QJsonObject b = w.body;
        if (w.endpoint == QLatin1String("/sync")) {
            SaleRow s;
            // The row id is made from the sync id, so it can be foretold: sync id abc becomes sale
            // w-abc.
            s.id = QStringLiteral("w-") + w.offlineSyncId;
            s.receiptNumber = w.receiptNumber;
            // The time of absorbing is used and not one from the body, so the sale counts from the
            // first look at the book after it was delivered.
            s.createdAt = QDateTime::currentDateTimeUtc();
            s.offlineSyncId = w.offlineSyncId;
            // A missing payment method counts as cash and a missing tax mode as none; the other
            // absent fields of the body become empty or zero.
            s.paymentMethod = b.value(QStringLiteral("paymentMethod")).toString(QStringLiteral("CASH"));
            s.paymentDetails = b.value(QStringLiteral("paymentDetails")).toObject();
            s.taxMode = b.value(QStringLiteral("taxMode")).toString(QStringLiteral("none"));
            s.discount = b.value(QStringLiteral("discount")).toDouble();
            s.customerId = b.value(QStringLiteral("customerId")).toString();
            for (const QJsonValue &v : b.value(QStringLiteral("items")).toArray()) {
                const QJsonObject i = v.toObject();
                // Filled by position, with listPrice left at 0, so saleJson() writes null as the
                // original price of these lines.
                s.lines.append(
                    {i.value(QStringLiteral("productId")).toString(), i.value(QStringLiteral("productName")).toString(),
                     i.value(QStringLiteral("quantity")).toDouble(), i.value(QStringLiteral("unitPrice")).toDouble(),
                     i.value(QStringLiteral("costPrice")).toDouble(), i.value(QStringLiteral("taxRate")).toDouble()});
            }
            sales.append(s);
            // A credit sale raises the due only when its customer is in the book. The ledger entry
            // and addDue() go together, so that the entries and the balance keep agreeing.
            if (s.paymentMethod == QLatin1String("CREDIT") && customerIndex(s.customerId) >= 0) {
                ledger.append({newId(QStringLiteral("led")), s.customerId, QStringLiteral("CREDIT"), s.total(),
                               QStringLiteral("CREDIT"), s.id, QString(), s.createdAt});
                addDue(s.customerId, s.total());
            }
        } else if (w.endpoint == QLatin1String("/expenses")) {
            ExpenseRow e;
            e.id = QStringLiteral("w-") + w.offlineSyncId;
            e.categoryId = b.value(QStringLiteral("categoryId")).toString();
            // Rounded on the way in, so the sums and the JSON work from the same amount.
            e.amount = money(b.value(QStringLiteral("amount")).toDouble());
            e.notes = b.value(QStringLiteral("notes")).toString();
            // Kept as the text that was sent. An absent date leaves it empty, and wall() then goes
            // by createdAt.
            e.expenseDate = b.value(QStringLiteral("expenseDate")).toString();
            e.createdAt = QDateTime::currentDateTimeUtc();
            expenses.append(e);
        }
    }
}

// Writes a row with its totals worked out at this moment. Lists pass false to leave the lines out;
// the single sale and the answer to a void pass true.
QJsonObject DemoBook::saleJson(const SaleRow &s, bool withItems) const
{
    QJsonObject json{{QStringLiteral("id"), s.id},
                     {QStringLiteral("storeId"), kStoreId},
                     {QStringLiteral("userId"), QStringLiteral("u-demo-owner")},
                     {QStringLiteral("userName"), s.userName},
                     {QStringLiteral("receiptNumber"), s.receiptNumber},
                     {QStringLiteral("subtotal"), s.subtotal()},
                     {QStringLiteral("discount"), s.discount},
                     {QStringLiteral("total"), s.total()},
                     {QStringLiteral("taxTotal"), s.tax()},
                     {QStringLiteral("taxMode"), s.taxMode},
                     {QStringLiteral("paymentMethod"), s.paymentMethod},
                     {QStringLiteral("paymentDetails"), s.paymentDetails},
                     {QStringLiteral("status"), s.voided ? QStringLiteral("VOIDED") : QStringLiteral("COMPLETED")},
                     {QStringLiteral("offlineSyncId"), textOrNull(s.offlineSyncId)},
                     {QStringLiteral("createdAt"), stamp(s.createdAt)}};
    if (withItems) {
        QJsonArray items;
        int n = 1;
        for (const SaleLine &l : s.lines) {
            // Item ids come from the line's position, so the first line of sale-501 is sale-501-i1
            // on each request.
            items.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("%1-i%2").arg(s.id).arg(n++)},
                                     {QStringLiteral("saleId"), s.id},
                                     {QStringLiteral("productId"), textOrNull(l.productId)},
                                     {QStringLiteral("productName"), l.productName},
                                     {QStringLiteral("quantity"), l.quantity},
                                     {QStringLiteral("unitPrice"), l.unitPrice},
                                     {QStringLiteral("originalUnitPrice"), l.listPrice > 0 ? QJsonValue(l.listPrice)
                                                                                           : QJsonValue()},
                                     {QStringLiteral("costPrice"), l.costPrice},
                                     {QStringLiteral("total"), l.total()},
                                     {QStringLiteral("taxRate"), l.taxRate},
                                     {QStringLiteral("taxAmount"), l.tax()}});
        }
        json.insert(QStringLiteral("items"), items);
    }
    return json;
}

// Counts the expenses by scanning the list on each call, so the count follows added, moved and
// deleted expenses without any upkeep.
QJsonObject DemoBook::categoryJson(const CategoryRow &c) const
{
    qint64 count = 0;
    for (const ExpenseRow &e : expenses)
        count += e.categoryId == c.id ? 1 : 0;
    return QJsonObject{{QStringLiteral("id"), c.id},
                       {QStringLiteral("storeId"), kStoreId},
                       {QStringLiteral("name"), c.name},
                       {QStringLiteral("color"), c.color},
                       {QStringLiteral("slug"), textOrNull(c.slug)},
                       {QStringLiteral("isDefault"), c.isDefault},
                       {QStringLiteral("isArchived"), c.archived},
                       {QStringLiteral("sortOrder"), c.sortOrder},
                       {QStringLiteral("expenseCount"), count}};
}

QJsonObject DemoBook::expenseJson(const ExpenseRow &e) const
{
    QJsonObject json{{QStringLiteral("id"), e.id},
                     {QStringLiteral("storeId"), kStoreId},
                     {QStringLiteral("userId"), QStringLiteral("u-demo-owner")},
                     {QStringLiteral("userName"), e.userName},
                     {QStringLiteral("categoryId"), e.categoryId},
                     {QStringLiteral("amount"), e.amount},
                     {QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                     {QStringLiteral("notes"), textOrNull(e.notes)},
                     {QStringLiteral("expenseDate"), e.expenseDate},
                     {QStringLiteral("createdAt"), stamp(e.createdAt)}};
    // Archived categories are searched too, so an old expense keeps its label. For an id that
    // matches nothing, the "category" key is left out altogether.
    for (const CategoryRow &c : categories) {
        if (c.id == e.categoryId)
            json.insert(QStringLiteral("category"), QJsonObject{{QStringLiteral("id"), c.id},
                                                                {QStringLiteral("name"), c.name},
                                                                {QStringLiteral("color"), c.color},
                                                                {QStringLiteral("slug"), textOrNull(c.slug)}});
    }
    return json;
}

// Cuts one page out of the full list and adds the counts. With 24 rows and a limit of 20, page 2
// starts at index 20 and holds 4 rows, and totalPages is (24 + 19) / 20 = 2. A page past the end
// has no rows but the same totals.
QJsonObject page(const QJsonArray &all, int page, int limit, QJsonObject meta = {})
{
    // An absent or unreadable parameter arrives as 0, which gives the default of twenty rows here
    // and page one below.
    limit = limit > 0 ? limit : 20;
    page = std::max(page, 1);
    QJsonArray rows;
    for (qsizetype i = qsizetype(page - 1) * limit; i < all.size() && rows.size() < limit; ++i)
        rows.append(all[i]);
    QJsonObject answer{{QStringLiteral("data"), rows},
                       {QStringLiteral("total"), all.size()},
                       {QStringLiteral("page"), page},
                       {QStringLiteral("limit"), limit},
                       {QStringLiteral("totalPages"), int((all.size() + limit - 1) / limit)}};
    // Without extra figures the key is left out, not written as an empty object.
    if (!meta.isEmpty())
        answer.insert(QStringLiteral("meta"), meta);
    return answer;
}

// Besides voiding a sale, this also decides who may delete an expense.
bool canVoid(const QString &role)
{
    return role == QLatin1String("OWNER") || role == QLatin1String("ADMIN");
}

// Completed sales of the asked range, in the shop's wall clock.
QList<const SaleRow *> completedIn(const DemoBook &b, const Period &period)
{
    // The pointers lead into b.sales, so they must be used up before a sale is added to the book;
    // the routes do so within one request.
    QList<const SaleRow *> out;
    for (const SaleRow &s : b.sales) {
        if (!s.voided && period.holds(wallClock(s.createdAt)))
            out.append(&s);
    }
    return out;
}

// Goes by wall(), the day the expense is for, and not by the moment it was entered.
double expensesIn(const DemoBook &b, const Period &period)
{
    double sum = 0;
    for (const ExpenseRow &e : b.expenses)
        sum += period.holds(e.wall()) ? e.amount : 0;
    return money(sum);
}

struct ProductFigures {
    QString productId;
    QString productName;
    double quantity = 0;
    double revenue = 0;
    double profit = 0;
};

// Adds up the sold lines per product, best revenue first. A discount on the whole sale is not
// spread over its lines, so the revenues here can add up to more than the summary's revenue.
QList<ProductFigures> byProduct(const QList<const SaleRow *> &sold)
{
    // Keyed by name, because goods without a product id would otherwise fall into one row. The id
    // shown is that of the last line read under the name.
    QMap<QString, ProductFigures> all;
    for (const SaleRow *s : sold) {
        for (const SaleLine &l : s->lines) {
            ProductFigures &f = all[l.productName];
            f.productId = l.productId;
            f.productName = l.productName;
            f.quantity += l.quantity;
            f.revenue = money(f.revenue + l.total());
            f.profit = money(f.profit + l.total() - l.quantity * l.costPrice);
        }
    }
    QList<ProductFigures> list = all.values();
    // The map yields the products in name order and the sort is stable, so products with equal
    // revenue keep that order and the answer does not change from call to call.
    std::stable_sort(list.begin(), list.end(),
                     [](const ProductFigures &a, const ProductFigures &b) { return a.revenue > b.revenue; });
    return list;
}

} // namespace

// Makes the book and registers the routes that read it. The same `writes` goes to the book, which
// reads new entries from it, and to the route that adds expenses, so both have to share one
// object.
void seedDemoAccounts(FakeBackend &backend, std::shared_ptr<DemoWrites> writes)
{
    auto book = std::make_shared<DemoBook>(writes);
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    const QString put = QStringLiteral("PUT");
    const QString patch = QStringLiteral("PATCH");
    const QString del = QStringLiteral("DELETE");

    using Route = std::function<FakeResponse(const RecordedRequest &, DemoBook &, const QString &role)>;
    // Wraps a route so that the sign-in is checked and the pending writes are absorbed before it
    // runs. A route registered without it would answer with no session and could miss a sale just
    // delivered.
    const auto guarded = [book](Route route) {
        return [book, route](const RecordedRequest &request) {
            const QString role = DemoShop::roleOf(request);
            if (role.isEmpty())
                return unauthorised();
            // Done before the route takes pointers or indexes, since absorbing can append to the
            // lists and make those invalid.
            book->absorbWrites();
            return route(request, *book, role);
        };
    };

    // ---- Sales ----
    backend.on(get, QStringLiteral("/sales"), guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // Trimmed, so a search of blanks filters nothing.
                   const QString search = param(request, "search").trimmed();
                   const QString status = param(request, "status");
                   const Period period = Period::of(request);
                   QList<const SaleRow *> rows;
                   for (const SaleRow &s : b.sales) {
                       if (!period.holds(wallClock(s.createdAt)))
                           continue;
                       // An empty or different status value passes both checks and shows voided
                       // and completed sales together.
                       if (status == QLatin1String("VOIDED") && !s.voided)
                           continue;
                       if (status == QLatin1String("COMPLETED") && s.voided)
                           continue;
                       // The receipt number or one product name is enough. Searching for "tea"
                       // finds a sale through its line, although the list is sent without lines.
                       if (!search.isEmpty() && !s.receiptNumber.contains(search, Qt::CaseInsensitive) &&
                           !std::any_of(s.lines.begin(), s.lines.end(), [&](const SaleLine &l) {
                               return l.productName.contains(search, Qt::CaseInsensitive);
                           }))
                           continue;
                       rows.append(&s);
                   }
                   // The answer runs newest first while the book is stored oldest first; sorting
                   // the pointers leaves the book's own order alone.
                   std::stable_sort(rows.begin(), rows.end(),
                                    [](const SaleRow *a, const SaleRow *c) { return a->createdAt > c->createdAt; });
                   QJsonArray all;
                   for (const SaleRow *s : rows)
                       all.append(b.saleJson(*s, false));
                   return FakeResponse::json(
                       page(all, param(request, "page").toInt(), param(request, "limit").toInt()));
               }));
    backend.on(get, QStringLiteral("/sales/:id"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // Unlike the list, a single sale is answered with its items.
                   const SaleRow *s = b.findSale(request.params.value(QStringLiteral("id")));
                   return s ? FakeResponse::json(b.saleJson(*s, true)) : notFound(QStringLiteral("Sale"));
               }));
    // Voiding names the sale: a second void finds it voided and answers it as it is, so a
    // retried request never gives the stock or a customer's due back twice.
    backend.on(patch, QStringLiteral("/sales/:id/void"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &role) {
                   // The role is checked before the lookup, so a cashier gets 403 even for a sale
                   // that does not exist.
                   if (!canVoid(role))
                       return forbidden();
                   SaleRow *s = b.findSale(request.params.value(QStringLiteral("id")));
                   if (!s)
                       return notFound(QStringLiteral("Sale"));
                   if (!s->voided) {
                       s->voided = true;
                       // The goods come back to the shelf.
                       QJsonArray items;
                       for (const SaleLine &line : s->lines)
                           items.append(QJsonObject{{QStringLiteral("productId"), line.productId},
                                                    {QStringLiteral("quantity"), line.quantity}});
                       // The +1 gives the direction of the move; the quantities in the items keep
                       // the sign they had on the sale.
                       b.writes().moveStock(kStoreId, items, +1);
                       // The credit sale had raised the due, so the void writes a PAYMENT over the
                       // same total and lowers the due by it. The method "VOID" keeps the entry
                       // out of the cash collections, as no cash came in. With no known customer
                       // there is no due to take back.
                       if (s->paymentMethod == QLatin1String("CREDIT") && b.customerIndex(s->customerId) >= 0) {
                           b.ledger.append({b.newId(QStringLiteral("led")), s->customerId, QStringLiteral("PAYMENT"),
                                            s->total(), QStringLiteral("VOID"), s->id, QStringLiteral("Sale voided"),
                                            QDateTime::currentDateTimeUtc()});
                           b.addDue(s->customerId, -s->total());
                       }
                   }
                   return FakeResponse::json(b.saleJson(*s, true));
               }));

    // ---- Day close ----
    // The drawer's cash of the asked shop day: cash sales, cash paid now on credit sales, due
    // collections in cash, cash expenses. One close per business date; a second is refused.
    const auto cashOf = [](const RecordedRequest &request, const DemoBook &b) {
        // The range comes from the request's from and to and not from the business date, so the
        // caller decides where the shop day starts and ends.
        const Period period = Period::of(request);
        double sales = 0, onCredit = 0, collections = 0;
        // A cash sale adds its total, a credit sale just the cashReceived in its payment details,
        // which is 0 when none is recorded. Sales by other methods do not reach the drawer.
        for (const SaleRow *s : completedIn(b, period)) {
            if (s->paymentMethod == QLatin1String("CASH"))
                sales += s->total();
            else if (s->paymentMethod == QLatin1String("CREDIT"))
                onCredit += s->paymentDetails.value(QStringLiteral("cashReceived")).toDouble();
        }
        // Matches payments in cash only. One by another method, or one written by a void, leaves
        // the drawer as it was.
        for (const LedgerEntry &e : b.ledger)
            if (e.type == QLatin1String("PAYMENT") && e.paymentMethod == QLatin1String("CASH") &&
                period.holds(wallClock(e.createdAt)))
                collections += e.amount;
        return QJsonObject{{QStringLiteral("cashSales"), money(sales)},
                           {QStringLiteral("cashOnCredit"), money(onCredit)},
                           {QStringLiteral("cashCollections"), money(collections)},
                           {QStringLiteral("cashExpenses"), expensesIn(b, period)},
                           {QStringLiteral("cashPurchases"), 0}};
    };
    backend.on(get, QStringLiteral("/day-close"),
               guarded([cashOf](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QString date = param(request, "businessDate");
                   if (date.isEmpty())
                       return FakeResponse::error(400, QString(), QStringLiteral("businessDate is required"));
                   // "close" is null until this date has been closed. The breakdown is worked out
                   // anew either way, so it also follows sales made after the close.
                   return FakeResponse::json(
                       QJsonObject{{QStringLiteral("close"), b.dayCloses.contains(date) ? QJsonValue(b.dayCloses.value(date))
                                                                                         : QJsonValue()},
                                   {QStringLiteral("breakdown"), cashOf(request, b)},
                                   {QStringLiteral("suggestedOpeningFloat"), 500}});
               }));
    backend.on(post, QStringLiteral("/day-close"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QJsonObject body = request.json().toObject();
                   const QString date = body.value(QStringLiteral("businessDate")).toString();
                   // countedCash must be a JSON number; the same figure sent as text is refused.
                   if (date.isEmpty() || !body.value(QStringLiteral("countedCash")).isDouble())
                       return FakeResponse::error(400, QString(), QStringLiteral("Invalid day close"));
                   // A second close would replace the first count, so it is refused and the saved
                   // one stays.
                   if (b.dayCloses.contains(date))
                       return FakeResponse::error(409, QStringLiteral("DAY_ALREADY_CLOSED"), QStringLiteral("This day is already closed"));
                   // Period::of() reads a query, while this route gets its range in the body. A
                   // copy of the request with the range put into its query lets both use the same
                   // parsing, and an absent bound stays open as usual.
                   RecordedRequest bounds = request;
                   bounds.query = QUrlQuery();
                   bounds.query.addQueryItem(QStringLiteral("from"), body.value(QStringLiteral("from")).toString());
                   bounds.query.addQueryItem(QStringLiteral("to"), body.value(QStringLiteral("to")).toString());
                   const Period period = Period::of(bounds);
                   double cash = body.value(QStringLiteral("openingFloat")).toDouble() - expensesIn(b, period);
                   for (const SaleRow *s : completedIn(b, period))
                       if (s->paymentMethod == QLatin1String("CASH"))
                           cash += s->total();
                   const double expected = money(cash);
                   const double counted = body.value(QStringLiteral("countedCash")).toDouble();
                   // The difference is the counted cash less the expected: 1,040 counted against
                   // 1,050 expected gives -10, a shortage.
                   const QJsonObject close{{QStringLiteral("id"), b.newId(QStringLiteral("dc"))},
                                           {QStringLiteral("businessDate"), date},
                                           {QStringLiteral("openingFloat"), body.value(QStringLiteral("openingFloat"))},
                                           {QStringLiteral("expectedCash"), expected},
                                           {QStringLiteral("countedCash"), counted},
                                           {QStringLiteral("difference"), money(counted - expected)},
                                           {QStringLiteral("userName"), QStringLiteral("Demo Owner")}};
                   // Stored as the JSON that is answered, so a later GET shows the figures as they
                   // stood at the close.
                   b.dayCloses.insert(date, close);
                   return FakeResponse::json(201, close);
               }));

    // ---- Reports ----
    backend.on(get, QStringLiteral("/reports/summary"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const Period period = Period::of(request);
                   double revenue = 0, cost = 0, tax = 0;
                   const QList<const SaleRow *> sold = completedIn(b, period);
                   for (const SaleRow *s : sold) {
                       revenue += s->total();
                       cost += s->cost();
                       tax += s->tax();
                   }
                   const double expenses = expensesIn(b, period);
                   // The figures build on each other: revenue 1,000 with cost 800 gives a gross
                   // profit of 200, and expenses of 120 leave a net profit of 80. The tax is part
                   // of the revenue and is reported beside it, not taken off.
                   const double gross = money(revenue - cost);
                   return FakeResponse::json(QJsonObject{{QStringLiteral("totalRevenue"), money(revenue)},
                                                         {QStringLiteral("grossProfit"), gross},
                                                         {QStringLiteral("totalExpenses"), expenses},
                                                         {QStringLiteral("totalPurchases"), 0},
                                                         {QStringLiteral("cashOut"), expenses},
                                                         {QStringLiteral("netProfit"), money(gross - expenses)},
                                                         {QStringLiteral("totalProfit"), gross},
                                                         {QStringLiteral("untrackedRevenue"), 0},
                                                         {QStringLiteral("totalTax"), money(tax)},
                                                         {QStringLiteral("saleCount"), sold.size()}});
               }));
    backend.on(get, QStringLiteral("/reports/top-products"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // An absent limit reads as 0 and is raised to 1, so such a request gets at most
                   // the best seller.
                   const int limit = std::max(param(request, "limit").toInt(), 1);
                   QJsonArray rows;
                   for (const ProductFigures &f : byProduct(completedIn(b, Period::of(request)))) {
                       if (rows.size() >= limit)
                           break;
                       rows.append(QJsonObject{{QStringLiteral("productId"), textOrNull(f.productId)},
                                               {QStringLiteral("productName"), f.productName},
                                               {QStringLiteral("totalQuantity"), f.quantity},
                                               {QStringLiteral("totalRevenue"), f.revenue}});
                   }
                   return FakeResponse::json(rows);
               }));
    backend.on(get, QStringLiteral("/reports/daily-trend"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // The shop's day and not the UTC day: the two differ for some hours around
                   // midnight, and the last row would then be a day off.
                   const QDate today = wallClock(QDateTime::currentDateTimeUtc()).date();
                   Period period = Period::of(request);
                   if (!period.from) {
                       // The days count back with today included, so 7 starts six days ago. An
                       // absent value becomes 1 and a large one is cut to 90. A "to" sent without
                       // a "from" is replaced as well.
                       const int days = std::clamp(param(request, "days").toInt(), 1, 90);
                       period = {QDateTime(today.addDays(1 - days), QTime(0, 0), QTimeZone::utc()),
                                 QDateTime(today, QTime(23, 59, 59, 999), QTimeZone::utc())};
                   }
                   // From here on period.from is set, by the request or by the block above. An
                   // absent upper bound means up to today.
                   QDate last = period.to ? period.to->date() : today;
                   QDate day = period.from->date();
                   // Keeps the newest part of a long range: it starts at most 366 days before the
                   // last day, which makes 367 rows.
                   if (day.daysTo(last) > 366)
                       day = last.addDays(-366);
                   QJsonArray rows;
                   // A day without sales still gets a row with 0, so the series has no gaps. A
                   // range that ends before it starts gives an empty list.
                   for (; day <= last; day = day.addDays(1)) {
                       // The row covers the full day, even when the asked range starts or ends in
                       // the middle of it.
                       const Period oneDay{QDateTime(day, QTime(0, 0), QTimeZone::utc()),
                                           QDateTime(day, QTime(23, 59, 59, 999), QTimeZone::utc())};
                       double revenue = 0;
                       for (const SaleRow *s : completedIn(b, oneDay))
                           revenue += s->total();
                       rows.append(QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                               {QStringLiteral("totalRevenue"), money(revenue)}});
                   }
                   return FakeResponse::json(rows);
               }));
    backend.on(get, QStringLiteral("/reports/tax"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // Maps a tax rate to its taxable amount and its tax. The map is ordered by key,
                   // so the rates come out from low to high.
                   QMap<double, QPair<double, double>> rates;
                   for (const SaleRow *s : completedIn(b, Period::of(request))) {
                       for (const SaleLine &l : s->lines) {
                           // Untaxed lines are left out of the taxable total too, and are not
                           // listed under a rate of 0.
                           if (l.taxRate <= 0)
                               continue;
                           auto &r = rates[l.taxRate];
                           // Prices include the tax, so the taxable part is the total less the
                           // tax: 300 with 14.29 of tax leaves 285.71.
                           r.first = money(r.first + l.total() - l.tax());
                           r.second = money(r.second + l.tax());
                       }
                   }
                   QJsonArray breakdown;
                   double taxable = 0, tax = 0;
                   for (auto it = rates.cbegin(); it != rates.cend(); ++it) {
                       breakdown.append(QJsonObject{{QStringLiteral("taxRate"), it.key()},
                                                    {QStringLiteral("taxable"), it.value().first},
                                                    {QStringLiteral("taxAmount"), it.value().second}});
                       taxable += it.value().first;
                       tax += it.value().second;
                   }
                   return FakeResponse::json(QJsonObject{{QStringLiteral("breakdown"), breakdown},
                                                         {QStringLiteral("totalTaxable"), money(taxable)},
                                                         {QStringLiteral("totalTax"), money(tax)}});
               }));
    backend.on(get, QStringLiteral("/reports/product-sales"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // Works from the same figures as the top products, with the profit added and no
                   // limit on the rows.
                   QJsonArray rows;
                   for (const ProductFigures &f : byProduct(completedIn(b, Period::of(request))))
                       rows.append(QJsonObject{{QStringLiteral("productId"), textOrNull(f.productId)},
                                               {QStringLiteral("productName"), f.productName},
                                               {QStringLiteral("totalQuantity"), f.quantity},
                                               {QStringLiteral("totalRevenue"), f.revenue},
                                               {QStringLiteral("totalProfit"), f.profit}});
                   return FakeResponse::json(rows);
               }));

    // ---- Customers ----
    // One path, two answers: with "page" the directory's page object, without it the picker's
    // plain list of at most "limit" matches.
    backend.on(get, QStringLiteral("/customers"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QString search = param(request, "search");
                   // This is 0 when absent, which page() reads as twenty rows and the plain list
                   // as no limit.
                   const int limit = param(request, "limit").toInt();
                   QJsonArray found;
                   for (const QJsonValue &value : std::as_const(b.customers)) {
                       const QJsonObject c = value.toObject();
                       // The name is matched without regard to case and the phone by the text as
                       // stored; either one is enough.
                       if (!search.isEmpty() &&
                           !c.value(QStringLiteral("name")).toString().contains(search, Qt::CaseInsensitive) &&
                           !c.value(QStringLiteral("phone")).toString().contains(search))
                           continue;
                       found.append(c);
                   }
                   if (request.query.hasQueryItem(QStringLiteral("page")))
                       return FakeResponse::json(page(found, param(request, "page").toInt(), limit));
                   // Cuts from the end, so the first matches in the book's order are kept.
                   while (limit > 0 && found.size() > limit)
                       found.removeLast();
                   return FakeResponse::json(found);
               }));
    backend.on(post, QStringLiteral("/customers"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QJsonObject body = request.json().toObject();
                   const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                   if (name.isEmpty())
                       return FakeResponse::json(
                           400, QJsonObject{{QStringLiteral("error"), QStringLiteral("Name is required")}});
                   const QString now = stamp(QDateTime::currentDateTimeUtc());
                   const QString phone = body.value(QStringLiteral("phone")).toString().trimmed();
                   const QString address = body.value(QStringLiteral("address")).toString().trimmed();
                   // The counter gives c-new-1, c-new-2 and so on, apart from the seeded ids. A
                   // new customer starts with no due, whatever the body says.
                   const QJsonObject created{{QStringLiteral("id"), QStringLiteral("c-new-%1").arg(b.nextCustomer++)},
                                             {QStringLiteral("storeId"), kStoreId},
                                             {QStringLiteral("name"), name},
                                             {QStringLiteral("phone"), textOrNull(phone)},
                                             {QStringLiteral("address"), textOrNull(address)},
                                             {QStringLiteral("totalDue"), 0},
                                             {QStringLiteral("createdAt"), now},
                                             {QStringLiteral("updatedAt"), now}};
                   // Put first, so new customers head the list. This moves the index of the other
                   // customers up by one.
                   b.customers.prepend(created);
                   return FakeResponse::json(201, created);
               }));
    backend.on(get, QStringLiteral("/customers/stats"),
               guarded([](const RecordedRequest &, DemoBook &b, const QString &) {
                   qint64 withDue = 0;
                   double due = 0;
                   for (const QJsonValue &v : std::as_const(b.customers)) {
                       const double d = v.toObject().value(QStringLiteral("totalDue")).toDouble();
                       // Half a cent is the threshold, so a remainder from binary rounding does
                       // not count as a customer with a due.
                       withDue += d > 0.005 ? 1 : 0;
                       // A negative balance is not set off against what other customers owe.
                       due += d > 0 ? d : 0;
                   }
                   return FakeResponse::json(QJsonObject{{QStringLiteral("totalCustomers"), b.customers.size()},
                                                         {QStringLiteral("customersWithDue"), withDue},
                                                         {QStringLiteral("totalDue"), money(due)}});
               }));
    backend.on(get, QStringLiteral("/customers/:id"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const qsizetype i = b.customerIndex(request.params.value(QStringLiteral("id")));
                   return i < 0 ? notFound(QStringLiteral("Customer")) : FakeResponse::json(b.customers[i]);
               }));
    backend.on(
        put, QStringLiteral("/customers/:id"),
        guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
            const qsizetype i = b.customerIndex(request.params.value(QStringLiteral("id")));
            if (i < 0)
                return notFound(QStringLiteral("Customer"));
            const QJsonObject body = request.json().toObject();
            const QString name = body.value(QStringLiteral("name")).toString().trimmed();
            if (name.isEmpty())
                return invalid(QStringLiteral("Name is required"));
            // Starts from the stored object, so the id, the due and createdAt survive the edit.
            // Phone and address are replaced by what the body holds; leaving one out sets it to
            // null.
            QJsonObject c = b.customers[i].toObject();
            c.insert(QStringLiteral("name"), name);
            c.insert(QStringLiteral("phone"), textOrNull(body.value(QStringLiteral("phone")).toString().trimmed()));
            c.insert(QStringLiteral("address"), textOrNull(body.value(QStringLiteral("address")).toString().trimmed()));
            c.insert(QStringLiteral("updatedAt"), stamp(QDateTime::currentDateTimeUtc()));
            b.customers[i] = c;
            return FakeResponse::json(c);
        }));
    backend.on(get, QStringLiteral("/customers/:id/ledger"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QString id = request.params.value(QStringLiteral("id"));
                   // An unknown customer is a 404, while a known one without entries gets an empty
                   // list.
                   if (b.customerIndex(id) < 0)
                       return notFound(QStringLiteral("Customer"));
                   QList<const LedgerEntry *> rows;
                   for (const LedgerEntry &e : b.ledger)
                       if (e.customerId == id)
                           rows.append(&e);
                   // Pointers are sorted, so the ledger itself keeps its order. Entries of the
                   // same instant stay in the order they were made.
                   std::stable_sort(rows.begin(), rows.end(), [](const LedgerEntry *a, const LedgerEntry *c) {
                       return a->createdAt > c->createdAt;
                   });
                   QJsonArray out;
                   for (const LedgerEntry *e : rows)
                       out.append(QJsonObject{{QStringLiteral("id"), e->id},
                                              {QStringLiteral("type"), e->type},
                                              {QStringLiteral("amount"), e->amount},
                                              {QStringLiteral("paymentMethod"), e->paymentMethod},
                                              {QStringLiteral("saleId"), textOrNull(e->saleId)},
                                              {QStringLiteral("notes"), textOrNull(e->notes)},
                                              {QStringLiteral("userName"), QStringLiteral("Demo Owner")},
                                              {QStringLiteral("createdAt"), stamp(e->createdAt)}});
                   return FakeResponse::json(out);
               }));
    backend.on(get, QStringLiteral("/customers/:id/sales"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QString id = request.params.value(QStringLiteral("id"));
                   if (b.customerIndex(id) < 0)
                       return notFound(QStringLiteral("Customer"));
                   QJsonArray out;
                   // Walks the list backwards to give the newest sale first without sorting.
                   // Voided sales are included and carry their status.
                   for (auto it = b.sales.crbegin(); it != b.sales.crend(); ++it)
                       if (it->customerId == id)
                           out.append(b.saleJson(*it, false));
                   return FakeResponse::json(QJsonObject{{QStringLiteral("data"), out}});
               }));
    // A payment against the due, recorded once per "offlineSyncId": a repeated delivery is
    // answered as the first was and lowers nothing again.
    backend.on(post, QStringLiteral("/customers/:id/payments"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QString id = request.params.value(QStringLiteral("id"));
                   const qsizetype i = b.customerIndex(id);
                   if (i < 0)
                       return notFound(QStringLiteral("Customer"));
                   const QJsonObject body = request.json().toObject();
                   const QString syncId = body.value(QStringLiteral("offlineSyncId")).toString();
                   // Without a sync id a repeated delivery could not be told from a second
                   // payment, so it is required.
                   if (syncId.isEmpty())
                       return invalid(QStringLiteral("offlineSyncId is required"));
                   // Looked up before the amount is checked. After a due of 400 was paid in full,
                   // the repeat would otherwise exceed the remaining 0 and be refused instead of
                   // being answered as done.
                   if (const auto known = b.paymentsBySyncId.constFind(syncId); known != b.paymentsBySyncId.constEnd())
                       return FakeResponse::json(
                           201, QJsonObject{{QStringLiteral("id"), *known}, {QStringLiteral("offlineSyncId"), syncId}});
                   const QJsonValue amountValue = body.value(QStringLiteral("amount"));
                   const double amount = amountValue.toDouble();
                   // An amount sent as text is not a double, so it is refused just like a zero or
                   // a negative one.
                   if (!amountValue.isDouble() || !(amount > 0))
                       return invalid(QStringLiteral("Amount must be greater than zero"));
                   const double due = b.customers[i].toObject().value(QStringLiteral("totalDue")).toDouble();
                   // Compared in whole cents, so binary noise does not refuse a payment of the
                   // exact due: 340.5 becomes 34,050 on both sides.
                   if (std::llround(amount * 100) > std::llround(due * 100))
                       return invalid(QStringLiteral("Amount exceeds the customer's due"));
                   const QString entry = b.newId(QStringLiteral("led"));
                   b.ledger.append({entry, id, QStringLiteral("PAYMENT"), money(amount),
                                    body.value(QStringLiteral("paymentMethod")).toString(QStringLiteral("CASH")),
                                    QString(), body.value(QStringLiteral("notes")).toString(),
                                    QDateTime::currentDateTimeUtc()});
                   // Remembers the entry's id under the sync id; this is what lets a repeat return
                   // the same id without a second entry.
                   b.paymentsBySyncId.insert(syncId, entry);
                   b.addDue(id, -money(amount));
                   return FakeResponse::json(
                       201, QJsonObject{{QStringLiteral("id"), entry}, {QStringLiteral("offlineSyncId"), syncId}});
               }));

    // ---- Expenses ----
    backend.on(post, QStringLiteral("/expenses"),
               guarded([writes](const RecordedRequest &request, DemoBook &, const QString &) {
                   const QJsonObject body = request.json().toObject();
                   if (body.value(QStringLiteral("categoryId")).toString().isEmpty())
                       return invalid(QStringLiteral("Category is required"));
                   // A missing or non-numeric amount reads as 0 and fails the same test.
                   if (!(body.value(QStringLiteral("amount")).toDouble() > 0))
                       return invalid(QStringLiteral("Amount must be greater than zero"));
                   // Hands the request on to DemoWrites instead of adding a row here. Pending
                   // writes were absorbed before this route ran, so an expense recorded now enters
                   // the book at the next request.
                   return writes->handle(request, QStringLiteral("/expenses"));
               }));
    backend.on(get, QStringLiteral("/expenses"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const Period period = Period::of(request);
                   const QString category = param(request, "categoryId");
                   const QString search = param(request, "search").trimmed();
                   QList<const ExpenseRow *> rows;
                   // Sums the matches of every page, since the figure stands for the filter and
                   // not for the page shown.
                   double filtered = 0;
                   for (const ExpenseRow &e : b.expenses) {
                       if (!period.holds(e.wall()) || (!category.isEmpty() && e.categoryId != category))
                           continue;
                       // The category name is tried when the notes do not match, so "rent" finds
                       // an expense by either. A row whose category is not in the book can match
                       // by its notes alone.
                       if (!search.isEmpty() && !e.notes.contains(search, Qt::CaseInsensitive)) {
                           const CategoryRow *c = b.findCategory(e.categoryId);
                           if (!c || !c->name.contains(search, Qt::CaseInsensitive))
                               continue;
                       }
                       rows.append(&e);
                       filtered += e.amount;
                   }
                   // Sorted by the day the expense counts for, so a backdated one stands among its
                   // own day's rows and not at the top.
                   std::stable_sort(rows.begin(), rows.end(),
                                    [](const ExpenseRow *a, const ExpenseRow *c) { return a->wall() > c->wall(); });
                   QJsonArray all;
                   for (const ExpenseRow *e : rows)
                       all.append(b.expenseJson(*e));
                   // The shop back-end writes the filtered total as text.
                   return FakeResponse::json(
                       page(all, param(request, "page").toInt(), param(request, "limit").toInt(),
                            QJsonObject{{QStringLiteral("filteredTotal"), QString::number(money(filtered), 'f', 2)}}));
               }));
    backend.on(get, QStringLiteral("/expenses/summary"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // Only the range is read here; a category or a search in the query has no
                   // effect on these figures.
                   const Period period = Period::of(request);
                   qint64 count = 0;
                   for (const ExpenseRow &e : b.expenses)
                       count += period.holds(e.wall()) ? 1 : 0;
                   return FakeResponse::json(
                       QJsonObject{{QStringLiteral("total"), expensesIn(b, period)}, {QStringLiteral("count"), count}});
               }));
    backend.on(put, QStringLiteral("/expenses/:id"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   ExpenseRow *e = b.findExpense(request.params.value(QStringLiteral("id")));
                   if (!e)
                       return notFound(QStringLiteral("Expense"));
                   const QJsonObject body = request.json().toObject();
                   // The category must be in the book, archived or not. The checks come before the
                   // first assignment, so a refused edit leaves the row whole.
                   if (!b.findCategory(body.value(QStringLiteral("categoryId")).toString()))
                       return invalid(QStringLiteral("Category is required"));
                   if (!(body.value(QStringLiteral("amount")).toDouble() > 0))
                       return invalid(QStringLiteral("Amount must be greater than zero"));
                   e->categoryId = body.value(QStringLiteral("categoryId")).toString();
                   e->amount = money(body.value(QStringLiteral("amount")).toDouble());
                   e->notes = body.value(QStringLiteral("notes")).toString();
                   // An absent date keeps the old one, while absent notes are cleared.
                   e->expenseDate = body.value(QStringLiteral("expenseDate")).toString(e->expenseDate);
                   return FakeResponse::json(b.expenseJson(*e));
               }));
    backend.on(del, QStringLiteral("/expenses/:id"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &role) {
                   if (!canVoid(role))
                       return forbidden();
                   const QString id = request.params.value(QStringLiteral("id"));
                   // remove_if() moves the kept rows forward and returns their new end. When that
                   // is still the old end, no row had the id and the list is unchanged.
                   const auto gone = std::remove_if(b.expenses.begin(), b.expenses.end(),
                                                    [&](const ExpenseRow &e) { return e.id == id; });
                   if (gone == b.expenses.end())
                       return notFound(QStringLiteral("Expense"));
                   b.expenses.erase(gone, b.expenses.end());
                   return FakeResponse::json(QJsonObject{{QStringLiteral("success"), true}});
               }));
    backend.on(get, QStringLiteral("/expense-categories"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   // The exact text "true" is needed to show archived categories; other values
                   // leave them out.
                   const bool archived = param(request, "includeArchived") == QLatin1String("true");
                   QJsonArray out;
                   for (const CategoryRow &c : b.categories)
                       if (archived || !c.archived)
                           out.append(b.categoryJson(c));
                   return FakeResponse::json(out);
               }));
    // Compares without regard to case and counts archived categories too, so a name stays taken
    // while its category is put away. A rename passes its own id as `except`, or keeping the name
    // would clash with itself.
    const auto nameTaken = [](const DemoBook &b, const QString &name, const QString &except) {
        return std::any_of(b.categories.begin(), b.categories.end(), [&](const CategoryRow &c) {
            return c.id != except && c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    backend.on(post, QStringLiteral("/expense-categories"),
               guarded([nameTaken](const RecordedRequest &request, DemoBook &b, const QString &) {
                   const QJsonObject body = request.json().toObject();
                   const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                   if (name.isEmpty())
                       return invalid(QStringLiteral("Name is required"));
                   if (nameTaken(b, name, QString()))
                       return FakeResponse::error(409, QStringLiteral("CATEGORY_EXISTS"),
                                                  QStringLiteral("A category with this name already exists."));
                   // Filled by position. Categories are not taken out of the list, so its size
                   // plus one is a fresh sort order: after the five seeded ones the next gets 6.
                   CategoryRow c{b.newId(QStringLiteral("cat")),
                                 name,
                                 body.value(QStringLiteral("color")).toString(QStringLiteral("slate")),
                                 QString(),
                                 false,
                                 false,
                                 int(b.categories.size()) + 1};
                   b.categories.append(c);
                   return FakeResponse::json(201, b.categoryJson(c));
               }));
    backend.on(put, QStringLiteral("/expense-categories/:id"),
               guarded([nameTaken](const RecordedRequest &request, DemoBook &b, const QString &) {
                   CategoryRow *c = b.findCategory(request.params.value(QStringLiteral("id")));
                   if (!c)
                       return notFound(QStringLiteral("Category"));
                   const QJsonObject body = request.json().toObject();
                   const QString name = body.value(QStringLiteral("name")).toString().trimmed();
                   if (name.isEmpty())
                       return invalid(QStringLiteral("Name is required"));
                   if (nameTaken(b, name, c->id))
                       return FakeResponse::error(409, QStringLiteral("CATEGORY_EXISTS"),
                                                  QStringLiteral("A category with this name already exists."));
                   c->name = name;
                   // A body without a colour keeps the present one.
                   c->color = body.value(QStringLiteral("color")).toString(c->color);
                   return FakeResponse::json(b.categoryJson(*c));
               }));
    backend.on(del, QStringLiteral("/expense-categories/:id"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   CategoryRow *c = b.findCategory(request.params.value(QStringLiteral("id")));
                   if (!c)
                       return notFound(QStringLiteral("Category"));
                   // Deleting means archiving: the expenses filed here keep a category to show,
                   // and the restore route can bring it back. Doing it twice gives the same
                   // answer.
                   c->archived = true;
                   return FakeResponse::json(b.categoryJson(*c));
               }));
    backend.on(post, QStringLiteral("/expense-categories/:id/restore"),
               guarded([](const RecordedRequest &request, DemoBook &b, const QString &) {
                   CategoryRow *c = b.findCategory(request.params.value(QStringLiteral("id")));
                   if (!c)
                       return notFound(QStringLiteral("Category"));
                   // The name needs no check here, because nameTaken() also counts archived
                   // categories and so nobody could take it meanwhile.
                   c->archived = false;
                   return FakeResponse::json(b.categoryJson(*c));
               }));

    // ---- Activity log, read from the same book ----
    DemoActivitySource activity;
    // These readers do not go through guarded(), so they absorb the pending writes themselves.
    // They share ownership of the book and build fresh JSON on each call.
    activity.sales = [book] {
        book->absorbWrites();
        QJsonArray out;
        for (const SaleRow &s : book->sales) {
            QJsonObject json = book->saleJson(s, false);
            // A short form of the lines under a key of its own, with just names and quantities;
            // the full "items" are left out by the false above.
            QJsonArray lines;
            for (const SaleLine &l : s.lines)
                lines.append(QJsonObject{{QStringLiteral("productName"), l.productName},
                                         {QStringLiteral("quantity"), l.quantity}});
            json.insert(QStringLiteral("lines"), lines);
            out.append(json);
        }
        return out;
    };
    activity.ledger = [book] {
        book->absorbWrites();
        QJsonArray out;
        for (const LedgerEntry &e : book->ledger) {
            // The ledger keeps ids, so the name is looked up now and follows a rename. An id that
            // is not in the book is shown as "Customer".
            const qsizetype i = book->customerIndex(e.customerId);
            const QString name = i >= 0 ? book->customers[i].toObject().value(QStringLiteral("name")).toString()
                                        : QStringLiteral("Customer");
            out.append(QJsonObject{{QStringLiteral("id"), e.id},
                                   {QStringLiteral("customerId"), e.customerId},
                                   {QStringLiteral("customerName"), name},
                                   {QStringLiteral("userName"), QStringLiteral("Demo Owner")},
                                   {QStringLiteral("type"), e.type},
                                   {QStringLiteral("amount"), e.amount},
                                   {QStringLiteral("notes"), textOrNull(e.notes)},
                                   {QStringLiteral("createdAt"), stamp(e.createdAt)}});
        }
        return out;
    };
    // Handed over last, once both readers are set; the shared pointers inside them keep the book
    // alive after this function returns.
    seedDemoActivity(backend, std::move(activity));
}

} // namespace tillora::testing
