/*
 * Runs a real cart provider against preferences made for the test and a clock that moves only by
 * hand. The provider queues its restore and its draft writes on the event loop, so a test acts,
 * lets the queue run with settle(), and then looks at the signals, the carts and the stored draft
 * text. The order matters: whatever happens before the first settle() comes ahead of the restore.
 * Small builders produce draft JSON piece by piece, including malformed drafts, and checks shared
 * by several tests cover the cart order and the visible state.
 */
#include "features/pos/providers/cart_provider.h"

#include "fixtures.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace tillora;
using namespace tillora::testing;

using CartOp = std::function<void(CartProvider &)>;
// Lets an operation travel as a value in a test table, whose cells are stored as QVariant. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CartOp)

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// The preference key the provider uses for its draft. Tests write it before a provider exists and
// read it afterwards, so it must match the provider's own key.
const QString kDraft = QStringLiteral("pos_cart_draft");

// Runs what the provider queued on the event loop (restore, draft writes).
void settle()
{
    // Several passes give work that a delivered event queues in turn its chance to run. Only
    // posted events are delivered; no real time has to pass.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
}

// Adds a product with no image and no original price, and a cost of half the price. The line takes
// the product id as its line id, which is why the tests address lines as "p1" or "p2".
void addProduct(CartProvider &cart, const QString &id, double quantity = 1, double price = 10, double stock = 50,
                double taxRate = 0)
{
    cart.addItem(id, QStringLiteral("Product ") + id, std::nullopt, price, std::nullopt, price / 2, quantity, stock,
                 QStringLiteral("pcs"), false, taxRate);
}

// Empty when the cart order and the parked carts agree: 1 to 3 distinct ids, the active one
// among them, every other one parked, nothing else parked.
QString cartOrderFault(const CartProvider &cart)
{
    const QStringList order = cart.cartOrder();
    if (order.isEmpty() || order.size() > 3)
        return QStringLiteral("%1 carts").arg(order.size());
    const QSet<QString> ids(order.begin(), order.end());
    // A set drops repeats, so fewer ids in the set than in the list means that one occurs twice.
    if (ids.size() != order.size())
        return QStringLiteral("repeated id in ") + order.join(',');
    if (!ids.contains(cart.activeCartId()))
        return QStringLiteral("active cart not in the order");
    const QStringList parked = cart.parkedCartIds();
    QSet<QString> expected = ids;
    expected.remove(cart.activeCartId());
    // Comparing the sets alone would accept the parked list b, b where just b is expected; the
    // size check catches the repeat.
    if (QSet<QString>(parked.begin(), parked.end()) != expected || parked.size() != expected.size())
        return QStringLiteral("parked ") + parked.join(',') + QStringLiteral(" vs order ") + order.join(',');
    return {};
}

// Everything a view can see of the counter, as text, to show that a refused request changed nothing.
QString stateOf(const CartProvider &cart)
{
    // The active cart contributes its lines in full, the parked ones their summary of id, item
    // count, total and active flag. Cart order and active id are included, so a refused switch or
    // close that moved something would show.
    QStringList parts{cart.activeCartId(), cart.cartOrder().join(','), QString::number(cart.discount()),
                      taxModeWire(cart.taxMode())};
    for (const CartItem &line : cart.items())
        parts << line.toJson().toJsonString();
    for (const CartSummary &s : cart.cartSummaries())
        parts << QStringLiteral("%1/%2/%3/%4").arg(s.id).arg(s.itemCount).arg(s.total).arg(s.isActive);
    return parts.join('|');
}

// No value means that nothing is stored under the key. Stored text that does not parse gives an
// empty object instead, so a test can tell a removed draft from a present one.
std::optional<QJsonObject> storedDraft(const Preferences &prefs)
{
    const auto text = prefs.getString(kDraft);
    if (!text)
        return std::nullopt;
    return QJsonDocument::fromJson(text->toUtf8()).object();
}

QStringList idsOf(const QJsonArray &carts)
{
    QStringList ids;
    for (const QJsonValue &c : carts)
        ids << c.toObject().value(QStringLiteral("id")).toString();
    return ids;
}

// One line of a draft as JSON, with the same id for line and product. Stock, tax rate and prices
// other than the unit price are left out, so reading such a line also relies on the defaults for
// them.
QByteArray line(const char *id, double quantity = 1)
{
    return QByteArray(R"({"lineId":")") + id + R"(","productId":")" + id +
           R"(","productName":"Tea","unitPrice":10,"quantity":)" + QByteArray::number(quantity) + R"(,"unit":"pcs"})";
}

// The id is inserted as raw JSON, so callers pass the quotes themselves; that way a cart can also
// carry null as its id. Several lines are passed joined by commas, and empty text gives a cart
// without lines.
QByteArray draftCart(const char *id, const QByteArray &lines)
{
    return QByteArray(R"({"id":)") + id + R"(,"createdAt":1700000000000,"discount":0,"items":[)" + lines + "]}";
}

// The clock of these tests stands at 2026-01-15T10:00:00Z.
QByteArray draft(const QByteArray &storeId, const QByteArray &savedAt, const QByteArray &activeCartId,
                 const QByteArray &carts)
{
    // The first three arguments are raw JSON values, while the carts argument is a complete member
    // with its name, so it can also be "items" or something malformed. An empty argument leaves
    // its member out altogether, which differs from passing null.
    QByteArrayList members;
    if (!storeId.isEmpty())
        members << R"("storeId":)" + storeId;
    if (!savedAt.isEmpty())
        members << R"("savedAt":)" + savedAt;
    if (!activeCartId.isEmpty())
        members << R"("activeCartId":)" + activeCartId;
    if (!carts.isEmpty())
        members << carts;
    return "{" + members.join(',') + "}";
}

const QByteArray kFresh = R"("2026-01-14T22:01:00.000Z")"; // 11 h 59 min ago
// Cart a holds p1 twice and cart b holds p2 once, so the lines seen after a restore tell which of
// the two became active.
const QByteArray kTwoCarts =
    R"("carts":[)" + draftCart(R"("a")", line("p1", 2)) + "," + draftCart(R"("b")", line("p2")) + "]";

} // namespace

// Tables built on QTest columns cover the operations, the restore and the edge values, while
// single tests follow longer sequences. No state is shared between the slots: each builds its own
// clock, preferences and provider.
class TestCartProvider : public QObject {
    Q_OBJECT

    struct Counter {
        // The order of these members matters. The clock is in place before the provider asks for
        // the time, and since destruction runs backwards the provider goes first, while the
        // preferences it may still write to exist.
        ManualClock clock;
        Preferences prefs;
        std::unique_ptr<CartProvider> cart;

        Counter() { start(); }
        // Runs the queued restore right away, so that changes made by a test are not taken for
        // changes that came before the restore.
        void start()
        {
            cart = std::make_unique<CartProvider>(prefs);
            settle();
        }
    };

private slots:
    // ------------------------------------------------------------ one table over the operations

    void operations_data()
    {
        QTest::addColumn<bool>("threeCarts");
        QTest::addColumn<CartOp>("op");
        QTest::addColumn<bool>("notifies");
        QTest::addColumn<bool>("writesDraft");

        // The first cart in the order is a parked one in both set-ups, because newCart() makes the
        // added cart the active one. The operations using this helper capture it by copy, since
        // they run long after this function has returned.
        const auto parked = [](CartProvider &c) { return c.cartOrder().first(); };
        // Outcome columns first, so each operation reads as one line: notifies?, writes the draft?
        auto row = [](const char *name, bool notifies, bool writes, CartOp op) {
            QTest::newRow(name) << false << op << notifies << writes;
        };
        auto rowOnThreeCarts = [](const char *name, bool notifies, bool writes, CartOp op) {
            QTest::newRow(name) << true << op << notifies << writes;
        };
        const bool yes = true, no = false;
        row("addItem new product", yes, yes, [](CartProvider &c) { addProduct(c, "p3"); });
        row("addItem merges", yes, yes, [](CartProvider &c) { addProduct(c, "p1"); });
        row("addItem quantity 0", no, no, [](CartProvider &c) { addProduct(c, "p3", 0); });
        row("addItem quantity NaN", no, no, [](CartProvider &c) { addProduct(c, "p1", std::nan("")); });
        row("updateQuantity", yes, yes, [](CartProvider &c) { c.updateQuantity("p1", 4); });
        row("updateQuantity unknown line", no, no, [](CartProvider &c) { c.updateQuantity("nope", 4); });
        // A quantity of 0 is treated as a removal, and removals notify and write even when no line
        // matches, as the row for removeItem with an unknown line shows. A positive quantity for
        // an unknown line does neither.
        row("updateQuantity unknown line to 0", yes, yes, [](CartProvider &c) { c.updateQuantity("nope", 0); });
        row("updateQuantity NaN", no, no, [](CartProvider &c) { c.updateQuantity("p1", std::nan("")); });
        row("removeItem", yes, yes, [](CartProvider &c) { c.removeItem("p2"); });
        row("removeItem unknown line", yes, yes, [](CartProvider &c) { c.removeItem("nope"); });
        row("addQuickItem", yes, yes, [](CartProvider &c) { c.addQuickItem("Misc", 5, 0); });
        row("addQuickItem 0", no, no, [](CartProvider &c) { c.addQuickItem("Misc", 0, 0); });
        row("addQuickItem negative", no, no, [](CartProvider &c) { c.addQuickItem("Misc", -3, 0); });
        row("addQuickItem infinite", no, no, [](CartProvider &c) { c.addQuickItem("Misc", kInf, 0); });
        row("setDiscount", yes, yes, [](CartProvider &c) { c.setDiscount(3); });
        row("setDiscount NaN", no, no, [](CartProvider &c) { c.setDiscount(std::nan("")); });
        row("setTaxMode same", no, no, [](CartProvider &c) { c.setTaxMode(TaxMode::none); });
        // The tax mode alters the totals a view shows, so views are told, but it is not part of
        // the draft and causes no write.
        row("setTaxMode other", yes, no, [](CartProvider &c) { c.setTaxMode(TaxMode::inclusive); });
        row("syncLineStock", yes, yes, [](CartProvider &c) { c.syncLineStock("p1", 9); });
        row("syncLineStock unknown", no, no, [](CartProvider &c) { c.syncLineStock("p9", 9); });
        row("syncStockFromCatalog empty", no, no, [](CartProvider &c) { c.syncStockFromCatalog({}); });
        // The catalogue names p9, which is in no cart, and repeats the stock the lines already
        // have. Neither counts as a change.
        row("syncStockFromCatalog same stock", no, no, [](CartProvider &c) {
            c.syncStockFromCatalog({{"p1", 50}, {"p2", 50}, {"p9", 1}});
        });
        row("syncStockFromCatalog parked line", yes, yes, [](CartProvider &c) {
            c.removeItem("p1"); // only the parked cart still has p1
            c.syncStockFromCatalog({{"p1", 7}});
        });
        row("newCart", yes, yes, [](CartProvider &c) { c.newCart(); });
        // Three carts are the limit. The request is refused without a signal or a write, and the
        // active cart stays the same.
        rowOnThreeCarts("newCart with three carts", no, no, [](CartProvider &c) { c.newCart(); });
        row("switchCart", yes, yes, [=](CartProvider &c) { c.switchCart(parked(c)); });
        row("switchCart to the active", no, no, [](CartProvider &c) { c.switchCart(c.activeCartId()); });
        row("switchCart unknown", no, no, [](CartProvider &c) { c.switchCart("nope"); });
        row("closeCart unknown", no, no, [](CartProvider &c) { c.closeCart("nope"); });
        row("closeCart parked", yes, yes, [=](CartProvider &c) { c.closeCart(parked(c)); });
        row("closeCart active", yes, yes, [](CartProvider &c) { c.closeCart(c.activeCartId()); });
        // For an emptied counter the write consists of removing the draft. The preferences
        // announce that as a change of the same key, so it counts as a draft write here.
        row("resetAllCarts", yes, yes, [](CartProvider &c) { c.resetAllCarts(); });
        // The recent products live under their own preference key, so views are notified while the
        // draft stays untouched.
        row("addRecentProducts", yes, no, [](CartProvider &c) { c.addRecentProducts({"p1"}); });
        // After dispose() the provider no longer signals, yet a change made then still reaches the
        // stored draft.
        row("after dispose", no, yes, [](CartProvider &c) {
            c.dispose();
            addProduct(c, "p3");
        });
    }

    // Two carts: a parked one with p1 x2, the active one with p1 and p2 x3 (stock 50 each).
    void operations()
    {
        QFETCH(bool, threeCarts);
        QFETCH(CartOp, op);
        QFETCH(bool, notifies);
        QFETCH(bool, writesDraft);

        Counter counter;
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1", 2);
        cart.newCart();
        addProduct(cart, "p1");
        addProduct(cart, "p2", 3);
        if (threeCarts)
            cart.newCart();
        settle();
        // Makes sure there is a stored draft to compare against; otherwise a missing write could
        // pass unnoticed.
        QVERIFY(storedDraft(counter.prefs));

        counter.clock.advance(1000); // every draft write now differs from the stored one
        // Taken after the queue has run and before the spies are attached, so that set-up work
        // counts neither as a change nor as a signal of the operation.
        const QString before = stateOf(cart);
        QSignalSpy changed(&cart, &CartProvider::changed);
        QSignalSpy prefsChanged(&counter.prefs, &Preferences::changed);
        op(cart);
        settle();

        QCOMPARE(changed.count() > 0, notifies);
        // The key of the first preference change is compared as well, so storing the recent
        // products is not mistaken for a draft write.
        QCOMPARE(prefsChanged.count() > 0 && prefsChanged.first().first().toString() == kDraft, writesDraft);
        QCOMPARE(cartOrderFault(cart), QString());
        if (!notifies && !writesDraft)
            QCOMPARE(stateOf(cart), before);
    }

    // The order invariant along a long walk of cart operations with lines in the carts.
    void cartOrderHoldsAlongAnyWalk()
    {
        Counter counter;
        CartProvider &cart = *counter.cart;
        // The fixed seed repeats the same walk on every run, so the step number in a failure
        // message leads back to the same state.
        QRandomGenerator random(20260115);
        for (int step = 0; step < 400; ++step) {
            const QStringList order = cart.cartOrder();
            // About one pick in five is an id that no cart has, which mixes refused switches and
            // closes into the walk. The order is read again on each step because the previous
            // operation may have changed it.
            const QString someId =
                random.bounded(5) == 0 ? QStringLiteral("stale") : order.at(random.bounded(int(order.size())));
            switch (random.bounded(6)) {
            case 0: cart.newCart(); break;
            case 1: cart.switchCart(someId); break;
            case 2: cart.closeCart(someId); break;
            case 3: addProduct(cart, QStringLiteral("p%1").arg(random.bounded(4))); break;
            // Quantities run from 0 to 2, so some of these calls remove a line or address one that
            // is not there.
            case 4: cart.updateQuantity(QStringLiteral("p%1").arg(random.bounded(4)), random.bounded(3)); break;
            default:
                // A reset happens in about one step out of sixty. If it came as often as the other
                // cases, the walk would rarely get to three filled carts.
                if (random.bounded(10) == 0)
                    cart.resetAllCarts();
            }
            const QString fault = cartOrderFault(cart);
            if (!fault.isEmpty())
                QFAIL(qPrintable(QStringLiteral("step %1: %2").arg(step).arg(fault)));
        }
    }

    // ------------------------------------------------------------ the active cart

    void addItem_data()
    {
        // Quantities for one product are summed over several adds and the sum is capped at 10000,
        // so 9000 + 9000 = 18000 gives 10000. Unlike updateQuantity(), adding does not round:
        // 0.66666 keeps its five decimals.
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<double>("expected");
        QTest::newRow("one add") << QList<double>{1.5} << 1.5;
        QTest::newRow("same product twice sums") << QList<double>{1.5, 2} << 3.5;
        QTest::newRow("9000 twice is capped") << QList<double>{9000, 9000} << 10000.0;
        QTest::newRow("new line capped") << QList<double>{12000} << 10000.0;
        QTest::newRow("not rounded") << QList<double>{0.33333, 0.33333} << 0.66666;
    }

    void addItem()
    {
        QFETCH(QList<double>, quantities);
        QFETCH(double, expected);
        Counter counter;
        CartProvider &cart = *counter.cart;
        cart.addQuickItem("Misc", 4, 0); // a quick line is never merged into
        for (int i = 0; i < quantities.size(); ++i) {
            // Later adds carry another name, price and stock figures: only stock, rate and the
            // loose-good flag follow the latest add.
            cart.addItem("p1", QStringLiteral("Name %1").arg(i), "img.png", 10 + i, 12, 6, quantities[i], 40 - i, "kg",
                         i > 0, 5 + i);
        }
        // One quick line and one line for p1, however many times p1 was added.
        QCOMPARE(cart.items().size(), 2);
        const CartItem item = *cart.itemFor("p1");
        QCOMPARE(item.productId, QStringLiteral("p1"));
        QCOMPARE(item.quantity, expected);
        QCOMPARE(cart.getQuantity("p1"), expected);
        QCOMPARE(item.productName, QStringLiteral("Name 0"));
        QCOMPARE(item.unitPrice, 10.0);
        // With two adds, last is 1: stock 40 - 1 = 39, rate 5 + 1 = 6 and the loose-good flag set.
        // Name and unit price stay those of the first add, so a line already in the cart is not
        // repriced.
        const int last = int(quantities.size()) - 1;
        QCOMPARE(item.stock, 40.0 - last);
        QCOMPARE(item.taxRate, 5.0 + last);
        QCOMPARE(item.isLooseGood, last > 0);
        QCOMPARE(cart.lineIds().last(), QStringLiteral("p1"));
    }

    void updateQuantity_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expected"); // -1: the line is gone
        QTest::newRow("rounded to 3 decimals") << 1.23456 << 1.235;
        QTest::newRow("plain") << 2.5 << 2.5;
        QTest::newRow("capped") << 20000.0 << 10000.0;
        QTest::newRow("zero removes") << 0.0 << -1.0;
        QTest::newRow("negative removes") << -2.0 << -1.0;
        // Rounding to three decimals comes before the test for zero. 0.0004 becomes 0.000 and
        // removes the line, where the other order would leave a line with quantity 0.
        QTest::newRow("rounds to zero removes") << 0.0004 << -1.0;
    }

    void updateQuantity()
    {
        QFETCH(double, quantity);
        QFETCH(double, expected);
        Counter counter;
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1", 3);
        addProduct(cart, "p2");
        cart.updateQuantity("p1", quantity);
        // Removing a line also makes getQuantity() answer 0 for it, and the other line is left
        // alone.
        if (expected < 0) {
            QCOMPARE(cart.lineIds(), QStringList{"p2"});
            QCOMPARE(cart.getQuantity("p1"), 0.0);
        } else {
            QCOMPARE(cart.lineIds(), QStringList({"p1", "p2"}));
            QCOMPARE(cart.itemFor("p1")->quantity, expected);
        }
    }

    void quickItems()
    {
        Counter counter;
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1");
        // The same name, price and rate are entered twice on purpose: quick items are not merged,
        // so two lines of their own have to appear.
        cart.addQuickItem("Misc", 12.3456, 7.5);
        cart.addQuickItem("Misc", 12.3456, 7.5);
        QCOMPARE(cart.items().size(), 3);
        const CartItem first = cart.items().at(1);
        const CartItem second = cart.items().at(2);

        // The id is built from the time in milliseconds and a running number. The clock stands
        // still between the two adds, so the number alone keeps the ids apart.
        static const QRegularExpression idForm(QStringLiteral("^quick-(\\d+)-(\\d+)$"));
        const auto m1 = idForm.match(first.lineId);
        const auto m2 = idForm.match(second.lineId);
        QVERIFY2(m1.hasMatch() && m2.hasMatch(), qPrintable(first.lineId + " " + second.lineId));
        QCOMPARE(m1.captured(1).toLongLong(), counter.clock.now().toMSecsSinceEpoch());
        QCOMPARE(m2.captured(2).toLongLong(), m1.captured(2).toLongLong() + 1);
        // Only a start at 1 or above is asked for, not one particular value.
        QVERIFY(m1.captured(2).toLongLong() >= 1);

        QCOMPARE(first.unitPrice, 12.35);
        QCOMPARE(first.quantity, 1.0);
        // A quick item belongs to no product, so its stock is unlimited and no stock limit can
        // hold it back.
        QCOMPARE(first.stock, kInf);
        QCOMPARE(first.unit, QStringLiteral("pcs"));
        QCOMPARE(first.taxRate, 7.5);
        QCOMPARE(first.productName, QStringLiteral("Misc"));
        QVERIFY(!first.productId && !first.imageUrl && !first.costPrice && !first.originalUnitPrice);
        QVERIFY(!first.isLooseGood);
        // 10 for p1 plus twice the rounded price 12.35 makes 34.7. The rate of 7.5 does not enter
        // the subtotal.
        QCOMPARE(cart.subtotal(), 34.7);
    }

    void setDiscount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("expected");
        // The subtotal is 3 x 10 = 30, and a discount is held between 0 and that amount. Infinity
        // is simply too large and becomes 30, whereas NaN is refused, as the operations table
        // shows.
        QTest::newRow("within") << 12.5 << 12.5;
        QTest::newRow("above the subtotal") << 50.0 << 30.0;
        QTest::newRow("infinite") << kInf << 30.0;
        QTest::newRow("negative") << -5.0 << 0.0;
    }

    void setDiscount()
    {
        QFETCH(double, amount);
        QFETCH(double, expected);
        Counter counter;
        addProduct(*counter.cart, "p1", 3);
        counter.cart->setDiscount(amount);
        QCOMPARE(counter.cart->discount(), expected);
        // With no tax in play the total is what the discount leaves, so a discount of 50 gives 0
        // and not -20.
        QCOMPARE(counter.cart->total(), 30 - expected);
    }

    void stockFromCatalogReachesEveryCart()
    {
        Counter counter;
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1", 1, 10, 50);
        cart.addQuickItem("Misc", 5, 0);
        const QString first = cart.activeCartId();
        cart.newCart();
        addProduct(cart, "p1", 1, 10, 50);
        addProduct(cart, "p2", 1, 10, 5);

        // p1 is in both carts and takes 7 in each. p2 is missing from the catalogue data and keeps
        // 5, and p9 has no line to update.
        cart.syncStockFromCatalog({{"p1", 7}, {"p9", 1}});
        QCOMPARE(cart.itemFor("p1")->stock, 7.0);
        QCOMPARE(cart.itemFor("p2")->stock, 5.0);
        cart.switchCart(first);
        QCOMPARE(cart.itemFor("p1")->stock, 7.0);
        // The quick line has no product id to look up, so a catalogue update must leave its
        // unlimited stock as it is.
        QCOMPARE(cart.items().at(1).stock, kInf);

        cart.syncLineStock("p1", 2);
        QCOMPARE(cart.itemFor("p1")->stock, 2.0);
    }

    // ------------------------------------------------------------ the carts

    void summariesFollowEachCart()
    {
        Counter counter;
        CartProvider &cart = *counter.cart;
        // Under the exclusive mode the tax is added on top of the price, so a wrong order of
        // discount and tax would show in the total.
        cart.setTaxMode(TaxMode::exclusive);
        addProduct(cart, "p1", 2, 100, 50, 10);
        cart.setDiscount(20);
        const QString first = cart.activeCartId();
        cart.newCart();
        addProduct(cart, "p2", 1.5, 50);
        const QString second = cart.activeCartId();

        QList<CartSummary> summaries = cart.cartSummaries();
        QCOMPARE(summaries.size(), 2);
        // 200 less 20 discount, plus 10 % tax on 180.
        QCOMPARE(summaries[0], (CartSummary{first, std::nullopt, 1, 2, 198, false}));
        // 1.5 x 50 = 75 without tax. The third value counts the carts from 1 in their order, and
        // the last one marks the active cart.
        QCOMPARE(summaries[1], (CartSummary{second, std::nullopt, 2, 1.5, 75, true}));
        // The discount belongs to a cart. The new one starts at 0 while the first keeps its 20, as
        // the switch back shows.
        QCOMPARE(cart.discount(), 0.0);

        cart.switchCart(first);
        QCOMPARE(cart.cartOrder(), QStringList({first, second}));
        QCOMPARE(cart.discount(), 20.0);
        QCOMPARE(cart.total(), 198.0);
        QCOMPARE(cart.taxTotal(), 18.0);
        QCOMPARE(cart.itemCount(), 2.0);
        // The free functions must agree with what the provider reports for the same lines, mode
        // and discount.
        QCOMPARE(cartTotal(cart.items(), TaxMode::exclusive, 20), 198.0);
        QCOMPARE(cartItemCount(cart.items()), 2.0);
        summaries = cart.cartSummaries();
        QVERIFY(summaries[0].isActive && !summaries[1].isActive);
        QVERIFY(!cart.isCounterEmpty());
        // Closing the active first cart brings back the second. Once its only line is gone, a
        // single cart without lines is left, and that is when the whole counter counts as empty.
        cart.closeCart(first);
        cart.removeItem("p2");
        QVERIFY(cart.isEmpty() && cart.isCounterEmpty());
    }

    void closeCart_data()
    {
        QTest::addColumn<int>("carts");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("closed");
        QTest::addColumn<QList<int>>("order");     // positions in the original order
        QTest::addColumn<int>("activeAfterwards"); // a position in the original order
        // The left neighbour takes over when the active cart closes, and the right one if there is
        // none on the left. Closing position 1 of 0, 1, 2 activates 0; closing position 0
        // activates 1.
        QTest::newRow("active second of three") << 3 << 1 << 1 << QList<int>{0, 2} << 0;
        QTest::newRow("active first of three") << 3 << 0 << 0 << QList<int>{1, 2} << 1;
        QTest::newRow("active last of three") << 3 << 2 << 2 << QList<int>{0, 1} << 1;
        QTest::newRow("parked cart") << 3 << 0 << 2 << QList<int>{0, 1} << 0;
        // Closing the only cart empties it in place. Its id stays, since there must be at least
        // one cart.
        QTest::newRow("the only cart") << 1 << 0 << 0 << QList<int>{0} << 0;
    }

    // Cart i holds product "p<i>".
    void closeCart()
    {
        QFETCH(int, carts);
        QFETCH(int, active);
        QFETCH(int, closed);
        QFETCH(QList<int>, order);
        QFETCH(int, activeAfterwards);
        Counter counter;
        CartProvider &cart = *counter.cart;
        for (int i = 0; i < carts; ++i) {
            if (i > 0)
                cart.newCart();
            addProduct(cart, QStringLiteral("p%1").arg(i));
            cart.setDiscount(5);
            // Gives each cart its own creation time. With a single cart the clock has also moved
            // on by the time it is closed, so a cart made anew would show a different time from
            // the one compared below.
            counter.clock.advance(1000);
        }
        const QStringList ids = cart.cartOrder();
        cart.switchCart(ids[active]);
        const qint64 createdAt = cart.createdAt();

        cart.closeCart(ids[closed]);
        QStringList expected;
        for (int i : order)
            expected << ids[i];
        QCOMPARE(cart.cartOrder(), expected);
        QCOMPARE(cart.activeCartId(), ids[activeAfterwards]);
        if (carts == 1) {
            QVERIFY(cart.isEmpty());
            QCOMPARE(cart.discount(), 0.0);
            QCOMPARE(cart.createdAt(), createdAt);
        } else {
            // The lines and the discount must come along with the cart that takes over, not just
            // its id.
            QCOMPARE(cart.lineIds(), QStringList{QStringLiteral("p%1").arg(activeAfterwards)});
            QCOMPARE(cart.discount(), 5.0);
        }
    }

    void resetDropsEveryCart()
    {
        Counter counter;
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1");
        cart.newCart();
        addProduct(cart, "p2");
        const QStringList before = cart.cartOrder();
        settle();
        QVERIFY(storedDraft(counter.prefs));

        cart.resetAllCarts();
        settle();
        QCOMPARE(cart.cartCount(), 1);
        // A reset makes a cart with a new id, in contrast to closing the only cart, which keeps
        // the id.
        QVERIFY(!before.contains(cart.activeCartId()));
        QVERIFY(cart.isCounterEmpty());
        // An empty counter has no draft. The stored one is removed and not replaced by a draft
        // without lines, which would otherwise come back at the next start.
        QVERIFY(!counter.prefs.contains(kDraft));
    }

    // ------------------------------------------------------------ the draft

    void draftHoldsEveryCartInTabOrder()
    {
        Counter counter;
        // Set after the provider was built, and still expected in the draft.
        counter.prefs.setString("active_store_id", "st-1");
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1", 2);
        cart.setDiscount(5);
        const QString first = cart.activeCartId();
        cart.newCart();
        cart.addQuickItem("Misc", 3, 0);
        settle();

        const QString text = *counter.prefs.getString(kDraft);
        // Compared as text because the order of the members is part of the check. QJsonObject
        // sorts its keys, so the parsed form could not show it.
        QVERIFY2(text.startsWith(R"({"storeId":"st-1","savedAt":"2026-01-15T10:00:00.000Z","activeCartId":")" +
                                 cart.activeCartId() + R"(","carts":[{"id":")" + first +
                                 R"(","label":null,"createdAt":)"),
                 qPrintable(text));
        const QJsonObject draft = *storedDraft(counter.prefs);
        const QJsonArray carts = draft.value("carts").toArray();
        QCOMPARE(idsOf(carts), cart.cartOrder());
        const QJsonObject parked = carts.at(0).toObject();
        QCOMPARE(parked.value("createdAt").toInteger(), counter.clock.now().toMSecsSinceEpoch());
        QCOMPARE(parked.value("discount").toDouble(), 5.0);
        QVERIFY(parked.value("customerId").isNull());
        QCOMPARE(parked.value("items").toArray().at(0).toObject().value("quantity").toDouble(), 2.0);
        // JSON has no infinity, so unlimited stock is written as null. The comparison asks for an
        // explicit null: a missing member would read as undefined and fail.
        QCOMPARE(carts.at(1).toObject().value("items").toArray().at(0).toObject().value("stock"), QJsonValue());
    }

    void lastCommitsDraftStands_data()
    {
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<CartOp>("commits");
        QTest::addColumn<QStringList>("storedLines"); // empty: no draft

        // The lines come and go before the event loop runs, so a write queued by the first change
        // finds an empty counter. It must not bring back the lines seen when it was queued.
        const CartOp linesThenEmpty = [](CartProvider &c) {
            addProduct(c, "p1");
            c.removeItem("p1");
            c.removeItem("p0"); // the stored draft's line, where there is one
        };
        QTest::newRow("lines, then at once empty") << false << linesThenEmpty << QStringList();
        QTest::newRow("over a stored draft") << true << linesThenEmpty << QStringList();
        QTest::newRow("empty, then lines again") << true << CartOp([](CartProvider &c) {
            c.resetAllCarts();
            addProduct(c, "p2");
        }) << QStringList{"p2"};
    }

    void lastCommitsDraftStands()
    {
        QFETCH(bool, storedBefore);
        QFETCH(CartOp, commits);
        QFETCH(QStringList, storedLines);
        Counter counter;
        if (storedBefore) {
            addProduct(*counter.cart, "p0");
            settle();
            QVERIFY(storedDraft(counter.prefs));
        }
        // All changes happen in one go, and only then does the queue run. What is stored must
        // match the state after the last of them.
        commits(*counter.cart);
        settle();
        const auto stored = storedDraft(counter.prefs);
        QCOMPARE(bool(stored), !storedLines.isEmpty());
        if (stored) {
            QStringList lines;
            for (const QJsonValue &c : stored->value("carts").toArray())
                for (const QJsonValue &l : c.toObject().value("items").toArray())
                    lines << l.toObject().value("lineId").toString();
            QCOMPARE(lines, storedLines);
        }
    }

    void pendingDraftIsWrittenWhenTheScreenGoes()
    {
        Counter counter;
        addProduct(*counter.cart, "p1");
        // No settle() comes before this, so the destructor has to write the pending draft itself.
        // The preferences outlive the provider here.
        counter.cart.reset(); // before the event loop ran again
        QVERIFY(storedDraft(counter.prefs));
    }

    // The app quits right after a scan: the draft still reaches the file, although the
    // preferences go before the screen does.
    void aChangeJustBeforeQuitReachesTheFile()
    {
        TempDataDir dir;
        const QString path = dir.file(QStringLiteral("preferences.json"));
        // Held by pointer, like the provider below, so that the test can destroy the two in the
        // order they go in the app.
        auto prefs = std::make_unique<Preferences>(path);
        prefs->load();
        auto cart = std::make_unique<CartProvider>(*prefs);
        // Finishes the restore first, so that the added line is an ordinary change with a write
        // still waiting.
        settle();
        addProduct(*cart, "p1", 2);
        // aboutToQuit, as QCoreApplication::exec() sends it before it returns.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        // The preferences go first, so from here on the provider has nowhere to write. The draft
        // must have been handed over during aboutToQuit; a write left to the provider's destructor
        // would come too late.
        prefs.reset();
        cart.reset();

        // A second object on the same path sees just what reached the file, not what the first one
        // held in memory.
        Preferences again(path);
        again.load();
        const auto draft = storedDraft(again);
        QVERIFY(draft);
        const QJsonArray items = draft->value("carts").toArray().first().toObject().value("items").toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().toObject().value("quantity").toDouble(), 2.0);
    }

    void restore_data()
    {
        QTest::addColumn<QByteArray>("stored");   // empty: nothing stored
        QTest::addColumn<QString>("activeStore"); // empty: none
        // "removed" is for a readable draft that is too old, undated or from another store, and
        // "kept" for content that cannot be read or offers no cart. "none" means that there was
        // nothing to start with.
        QTest::addColumn<QString>("outcome");     // "none", "restored", "removed", "kept"
        QTest::addColumn<QStringList>("order");   // "*": the provider's own first cart id
        QTest::addColumn<QString>("active");
        QTest::addColumn<QStringList>("lines"); // of the active cart

        const QByteArray st1 = R"("st-1")";
        const QStringList ab{"a", "b"};
        auto restored = [&](const char *name, const QByteArray &text, const QString &store, const QStringList &order,
                            const QString &active, const QStringList &lines) {
            QTest::newRow(name) << text << store << QStringLiteral("restored") << order << active << lines;
        };
        auto other = [&](const char *name, const QByteArray &text, const QString &store, const char *outcome) {
            QTest::newRow(name) << text << store << QString(outcome) << QStringList() << QString() << QStringList();
        };

        other("no draft", QByteArray(), "st-1", "none");
        // Ages and stores.
        restored("11 h 59 min old", draft(st1, kFresh, R"("b")", kTwoCarts), "st-1", ab, "b", {"p2"});
        // The limit of 12 hours is inclusive: the clock stands at 10:00, and 22:00 on the day
        // before is still accepted. One minute earlier the draft is removed.
        restored("exactly 12 h old", draft(st1, R"("2026-01-14T22:00:00.000Z")", R"("b")", kTwoCarts), "st-1", ab, "b",
                 {"p2"});
        restored("dated in the future", draft(st1, R"("2026-01-15T11:00:00Z")", R"("b")", kTwoCarts), "st-1", ab, "b",
                 {"p2"});
        other("12 h 1 min old", draft(st1, R"("2026-01-14T21:59:00.000Z")", R"("b")", kTwoCarts), "st-1", "removed");
        other("another store", draft(R"("st-2")", kFresh, R"("b")", kTwoCarts), "st-1", "removed");
        restored("neither has a store", draft({}, kFresh, R"("a")", kTwoCarts), "", ab, "a", {"p1"});
        // The stores must agree in both directions, and no store matches only no store. In the
        // next row the draft has an explicit null, which counts as having none.
        other("only the draft has a store", draft(st1, kFresh, R"("a")", kTwoCarts), "", "removed");
        other("only the session has a store", draft("null", kFresh, R"("a")", kTwoCarts), "st-1", "removed");
        other("savedAt missing", draft(st1, {}, R"("a")", kTwoCarts), "st-1", "removed");
        other("savedAt not a date", draft(st1, R"("yesterday")", R"("a")", kTwoCarts), "st-1", "removed");
        // Forms.
        restored("unknown activeCartId", draft(st1, kFresh, R"("zz")", kTwoCarts), "st-1", ab, "a", {"p1"});
        restored("no activeCartId", draft(st1, kFresh, {}, kTwoCarts), "st-1", ab, "a", {"p1"});
        // A draft without "carts" may carry its lines at the top level. They go into the cart the
        // provider already has, so its own id stays.
        restored("top-level items", draft(st1, kFresh, {}, R"("discount":2,"items":[)" + line("p7") + "]"), "st-1",
                 {"*"}, "*", {"p7"});
        // The cart with a null id is skipped. The second a replaces the contents of the first but
        // not its place, so the order is a, b and a holds p3 and p4.
        restored("repeated id keeps first place, last value",
                 draft(st1, kFresh, R"("a")",
                       R"("carts":[)" + draftCart(R"("a")", line("p1")) + "," + draftCart("null", line("p8")) + "," +
                           draftCart(R"("b")", line("p2")) + "," + draftCart(R"("a")", line("p3") + "," + line("p4")) +
                           "]"),
                 "st-1", ab, "a", {"p3", "p4"});
        // Repeats are resolved before the cut to three: a, b, a, c, d becomes a, b, c, d and then
        // a, b, c. The active id d has been cut, so the first cart becomes active, with p5 from
        // its later entry.
        restored("four carts keep the first three",
                 draft(st1, kFresh, R"("d")",
                       R"("carts":[)" + draftCart(R"("a")", line("p1")) + "," + draftCart(R"("b")", line("p2")) + "," +
                           draftCart(R"("a")", line("p5")) + "," + draftCart(R"("c")", "") + "," +
                           draftCart(R"("d")", line("p4")) + "]"),
                 "st-1", {"a", "b", "c"}, "a", {"p5"});
        // Unreadable: nothing restored, the draft stays as it was.
        other("not JSON", "{\"carts\":", "st-1", "kept");
        other("top level not an object", "[1,2]", "st-1", "kept");
        other("storeId not text", draft("7", kFresh, {}, kTwoCarts), "st-1", "kept");
        other("savedAt not text", draft(st1, "1700000000", {}, kTwoCarts), "st-1", "kept");
        // One unusable cart makes the whole draft unreadable. The good cart next to it is not
        // restored by itself, since a partial restore would lose the rest at the next write.
        other("a cart that is not an object", draft(st1, kFresh, {}, R"("carts":[)" + draftCart(R"("a")", "") + ",5]"),
              "st-1", "kept");
        other("a line without its name",
              draft(st1, kFresh, {},
                    R"("carts":[{"id":"a","items":[{"lineId":"p1","unitPrice":1,"quantity":1,)"
                    R"("unit":"pcs"}]}])"),
              "st-1", "kept");
        other("a discount that is no number",
              draft(st1, kFresh, {}, R"("carts":[{"id":"a","discount":"lots","items":[)" + line("p1") + "]}]"), "st-1",
              "kept");
        other("carts not an array", draft(st1, kFresh, {}, R"("carts":{"id":"a"})"), "st-1", "kept");
        // These last rows are well formed but contain no cart to bring back, and they are kept as
        // well.
        other("no carts", draft(st1, kFresh, {}, R"("carts":[])"), "st-1", "kept");
        other("carts without ids", draft(st1, kFresh, {}, R"("carts":[{"items":[]},{"id":null}])"), "st-1", "kept");
        other("empty top-level items", draft(st1, kFresh, {}, R"("items":[])"), "st-1", "kept");
    }

    void restore()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, activeStore);
        QFETCH(QString, outcome);
        QFETCH(QStringList, order);
        QFETCH(QString, active);
        QFETCH(QStringList, lines);

        ManualClock clock;
        Preferences prefs;
        if (!stored.isEmpty())
            prefs.setString(kDraft, QString::fromUtf8(stored));
        if (!activeStore.isEmpty())
            prefs.setString("active_store_id", activeStore);
        CartProvider cart(prefs);
        // Remembered before the restore, because the provider begins with a cart of its own and
        // "*" in the table stands for its id.
        const QString firstId = cart.activeCartId();
        // The spies can be attached after construction because the constructor only queues the
        // restore. The check that nothing is restored yet confirms it.
        QSignalSpy changed(&cart, &CartProvider::changed);
        QSignalSpy restoredSignal(&cart, &CartProvider::draftRestoredChanged);
        QSignalSpy prefsChanged(&prefs, &Preferences::changed);
        QVERIFY(!cart.isDraftRestored());

        settle();
        QVERIFY(cart.isDraftRestored());
        // The flag says that the attempt is finished, whatever its outcome, so it is expected once
        // even when no draft exists.
        QCOMPARE(restoredSignal.count(), 1);
        QCOMPARE(cartOrderFault(cart), QString());

        if (outcome == "restored") {
            order.replaceInStrings(QStringLiteral("*"), firstId);
            QCOMPARE(cart.cartOrder(), order);
            QCOMPARE(cart.activeCartId(), active == "*" ? firstId : active);
            QCOMPARE(cart.lineIds(), lines);
            // The whole restore is one change to the views, however many carts and lines it
            // brings.
            QCOMPARE(changed.count(), 1);
            QCOMPARE(prefsChanged.count(), 0); // not written again
            return;
        }
        // In the other outcomes the provider keeps its first, empty cart and has nothing to
        // announce.
        QCOMPARE(cart.cartOrder(), QStringList{firstId});
        QVERIFY(cart.isCounterEmpty());
        QCOMPARE(changed.count(), 0);
        if (outcome == "removed")
            QVERIFY(!prefs.contains(kDraft));
        else if (outcome == "kept")
            QCOMPARE(prefs.getString(kDraft), QString::fromUtf8(stored));
        else
            QVERIFY(prefsChanged.isEmpty());
    }

    void restoreBringsBackEveryField()
    {
        ManualClock clock;
        Preferences prefs;
        // The draft has no store and none is active, so the two match. Cart b lacks a creation
        // time and a discount to show the defaults, and the time of a has a fraction.
        prefs.setString(kDraft, QString::fromUtf8(draft(
                                    {}, kFresh, R"("b")",
                                    R"("carts":[{"id":"a","label":"Table 4","createdAt":1700000000123.9,)"
                                    R"("discount":1.5,"customerId":"cu-1","items":[)" +
                                        line("p1", 2) + R"(]},{"id":"b","label":"Back","customerId":"cu-2","items":[)" +
                                        line("p2") + "]}]")));
        CartProvider cart(prefs);
        settle();
        QCOMPARE(cart.activeCartId(), QStringLiteral("b"));
        QCOMPARE(cart.label(), QStringLiteral("Back"));
        QCOMPARE(cart.customerId(), QStringLiteral("cu-2"));
        QCOMPARE(cart.createdAt(), clock.now().toMSecsSinceEpoch()); // missing: now
        QCOMPARE(cart.discount(), 0.0);
        QCOMPARE(cart.cartSummaries().first().label, QStringLiteral("Table 4"));

        cart.switchCart("a");
        QCOMPARE(cart.customerId(), QStringLiteral("cu-1"));
        // The fraction is cut off, not rounded: 1700000000123.9 becomes 1700000000123.
        QCOMPARE(cart.createdAt(), 1700000000123LL);
        QCOMPARE(cart.discount(), 1.5);
        QCOMPARE(cart.itemFor("p1")->quantity, 2.0);

        // Labels and customers travel on into the next draft.
        settle();
        // The switch above caused a new draft. Label and customer are never set by this test, so
        // they can only have come through from the stored one.
        const QJsonArray carts = storedDraft(prefs)->value("carts").toArray();
        QCOMPARE(carts.at(0).toObject().value("label").toString(), QStringLiteral("Table 4"));
        QCOMPARE(carts.at(1).toObject().value("customerId").toString(), QStringLiteral("cu-2"));
    }

    void draftRoundTrip()
    {
        Counter counter;
        counter.prefs.setString("active_store_id", "st-1");
        CartProvider &cart = *counter.cart;
        addProduct(cart, "p1", 2.5, 12.5, 9, 5);
        cart.addQuickItem("Misc", 3, 0);
        cart.setDiscount(4);
        cart.newCart();
        addProduct(cart, "p2");
        cart.newCart();
        addProduct(cart, "p3");
        // The middle cart is made active, so that neither "first" nor "last" could pass for a
        // correctly restored active cart.
        cart.switchCart(cart.cartOrder().at(1));
        const QList<CartSummary> summaries = cart.cartSummaries();
        const QList<CartItem> items = cart.items();
        settle();

        // One hour later the draft is still within its 12 hours, and a restore that took the
        // current time for a stored one would be noticeable.
        counter.clock.advance(60 * 60 * 1000);
        CartProvider again(counter.prefs);
        settle();
        QCOMPARE(again.cartSummaries(), summaries);
        QCOMPARE(again.items(), items);
        again.switchCart(again.cartOrder().first());
        // The unlimited stock went out as null and has to come back as infinity, not as 0.
        QCOMPARE(again.items().at(1).stock, kInf);
        QCOMPARE(again.discount(), 4.0);
    }

    void earlyChangesDecideTheRestore_data()
    {
        // The operation runs between construction and the restore. If the counter holds something
        // by then, the restore gives way; the discount on an empty cart is cut to 0 and leaves
        // nothing behind, so the stored draft still comes back.
        QTest::addColumn<CartOp>("early");
        QTest::addColumn<bool>("restored");
        QTest::newRow("a line added") << CartOp([](CartProvider &c) { addProduct(c, "p9"); }) << false;
        // The active cart is empty again, but the counter holds a second cart.
        QTest::newRow("a second cart opened") << CartOp([](CartProvider &c) {
            addProduct(c, "p9");
            c.newCart();
        }) << false;
        // A change that leaves the counter untouched must not remove the draft it restores.
        QTest::newRow("an empty commit") << CartOp([](CartProvider &c) { c.setDiscount(5); }) << true;
    }

    void earlyChangesDecideTheRestore()
    {
        QFETCH(CartOp, early);
        QFETCH(bool, restored);
        ManualClock clock;
        Preferences prefs;
        const QString stored = QString::fromUtf8(draft({}, kFresh, R"("a")", kTwoCarts));
        prefs.setString(kDraft, stored);
        CartProvider cart(prefs);
        early(cart); // before the stored draft is read
        // Read after the early change, so it includes a cart that the change opened.
        const QStringList orderBefore = cart.cartOrder();
        settle();

        QVERIFY(cart.isDraftRestored());
        const auto draftNow = storedDraft(prefs);
        QVERIFY(draftNow);
        if (restored) {
            QCOMPARE(cart.cartOrder(), QStringList({"a", "b"}));
            // The text must be identical. An empty counter normally removes the draft, and that
            // must not happen before the stored one has been read.
            QCOMPARE(prefs.getString(kDraft), stored);
        } else {
            QCOMPARE(cart.cartOrder(), orderBefore);
            // The early change's own draft replaced the stored one.
            QCOMPARE(draftNow->value("activeCartId").toString(), cart.activeCartId());
            QCOMPARE(idsOf(draftNow->value("carts").toArray()), orderBefore);
        }
    }

    // ------------------------------------------------------------ recent products

    void recentProducts_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        const QStringList six{"r1", "r2", "r3", "r4", "r5", "r6"};
        const QStringList eight{"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"};
        // The new ids come first in their given order. All eight are kept here although the list
        // before had six, whereas two new ids push r5 and r6 out so that six remain.
        QTest::newRow("eight new ids") << six << eight << eight;
        QTest::newRow("two new ids") << six << QStringList{"a1", "a2"}
                                     << QStringList{"a1", "a2", "r1", "r2", "r3", "r4"};
        // r3 is named twice and already known, yet it appears once, at its first place among the
        // added ids. The older ones follow without it, and r6 drops off the end.
        QTest::newRow("repeats and known ids move up")
            << six << QStringList{"r3", "a1", "r3"} << QStringList{"r3", "a1", "r1", "r2", "r4", "r5"};
        QTest::newRow("nothing before") << QStringList() << QStringList{"a1"} << QStringList{"a1"};
    }

    void recentProducts()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        ManualClock clock;
        Preferences prefs;
        // Stored before the provider is built, because the list is expected right after
        // construction, without the event loop running.
        if (!before.isEmpty())
            prefs.setStringList("pos_recent_product_ids", before);
        CartProvider cart(prefs);
        QCOMPARE(cart.recentProductIds(), before);
        cart.addRecentProducts(added);
        QCOMPARE(cart.recentProductIds(), expected);
        // Unlike the draft, this list is expected in the preferences at once, with no settle() in
        // between.
        QCOMPARE(prefs.getStringList("pos_recent_product_ids"), expected);
    }
};

// Creates a QCoreApplication without a user interface. The tests need one, for the posted events
// and for the quit signal.
QTEST_GUILESS_MAIN(TestCartProvider)
#include "test_cart_provider.moc"
