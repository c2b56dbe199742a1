// The adjust-stock modal's state without any view: what it shows at opening, what each input
// does (patterns, the stepper, the kind switch), the derived figures and checks (the rounded
// and the unrounded below-zero check included), and the save against the fake back-end and a
// real product cache: the two requests in order, their bodies, the toasts, a partial failure
// and a retry, and a dismissal that does not cut the save short. Also the dialog-or-sheet
// choice by width.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/utils/money.h"
#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/inventory/widgets/adjust_inventory_modal.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The same id goes into the test product, the active-store preference and the cache seed, so all
// three speak of one store.
const QString kStore = QStringLiteral("st-1");

// The defaults are the baseline that most expected figures build on: 10 pieces, bought at 40, sold
// at 50. init() puts this same product in the cache, so changing a default shifts numbers in many
// tests.
Product product(const QString &unit = QStringLiteral("pcs"), double stock = 10, double cost = 40, double sell = 50)
{
    Product p;
    p.id = QStringLiteral("p-1");
    p.storeId = kStore;
    p.name = QStringLiteral("Bath soap");
    p.sku = QStringLiteral("SOAP-1");
    p.costPrice = cost;
    p.sellingPrice = sell;
    p.stock = stock;
    // With a threshold of 5, a stock of 10 reads "ok", 5 reads "low" and 0 reads "out" in the
    // tests below.
    p.lowStockThreshold = 5;
    p.unit = unit;
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    p.updatedAt = p.createdAt;
    return p;
}

// Flattens the toast model into strings such as "error: Price too high", so one comparison checks
// kind, text and order together. A toast that is not an Error is labelled as success.
QStringList toasts()
{
    QStringList out;
    const AppToast &t = AppToast::instance();
    // Newest first in the model: read back oldest first.
    for (int row = t.rowCount() - 1; row >= 0; --row) {
        const QModelIndex i = t.index(row);
        const bool error = t.data(i, AppToast::KindRole).toInt() == int(AppToast::Kind::Error);
        out.append((error ? QStringLiteral("error: ") : QStringLiteral("success: ")) +
                   t.data(i, AppToast::MessageRole).toString());
    }
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of a
// data-driven one, so no row sees the cache, requests or toasts of the one before.
class TestAdjustInventory : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    // Held by pointer so that init() can build a new set and cleanup() can take it down in a
    // chosen order.
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<ReportedErrors> m_reported;

    // Each state gets its own CachedProducts over the shared database and client. The client must
    // outlast the work a state starts, which can go on after the state itself is gone.
    std::unique_ptr<AdjustInventoryBodyState> state(const Product &p)
    {
        return std::make_unique<AdjustInventoryBodyState>(p, false, *m_client, CachedProducts(m_db.get(), m_client.get()));
    }

    // The server's product: each request's changes applied to what it holds.
    void serve(const Product &p)
    {
        // Both handlers outlive this call and share one held product, so a PUT answers with the
        // stock an earlier POST moved. From 10, a delta of 2.5 makes the following PUT answer
        // carry 12.5.
        auto held = std::make_shared<Product>(p);
        // This answer wraps the product in a "product" key, while the PUT below answers with the
        // bare product. A test that queues its own reply has to follow the same shapes.
        m_backend->on("POST", "/products/:id/stock-adjustment", [held](const RecordedRequest &r) {
            *held = held->withStock(held->stock + r.json().toObject().value("delta").toDouble());
            return FakeResponse::json(QJsonObject{{"product", held->toJson().toJsonValue()}});
        });
        m_backend->on("PUT", "/products/:id", [held](const RecordedRequest &r) {
            const QJsonObject body = r.json().toObject();
            // The held price is the fallback for a key that was not sent, so a body with only
            // sellingPrice 60 leaves the cost at 40.
            held->costPrice = body.value("costPrice").toDouble(held->costPrice);
            held->sellingPrice = body.value("sellingPrice").toDouble(held->sellingPrice);
            return FakeResponse::json(held->toJson().toJsonValue());
        });
    }

    // Looks the product up through a new CachedProducts instead of the one the state was given,
    // and blocks until the task finishes.
    std::optional<Product> cached(const QString &id)
    {
        CachedProducts catalogue(m_db.get(), m_client.get());
        return awaitTask(catalogue.byId(id));
    }

    // Installed once and kept for the whole run: the expected toasts and the profit line are
    // English texts.
    std::unique_ptr<JsonTranslator> m_translator;

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
    }

    // The order matters: the directory exists before the database file is opened in it, and the
    // back-end is started before its base URL is read for the client.
    void init()
    {
        ApiClient::resetForTests();
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        m_backend = std::make_unique<FakeBackend>();
        // A failure here leaves init() at once, and Qt Test then skips the test function instead
        // of running it against a half-built set.
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        // New for each test, so a count of reported errors covers that test alone.
        m_reported = std::make_unique<ReportedErrors>();
        Preferences::shared().setString(QStringLiteral("active_store_id"), kStore);
        // The cache starts with the default product, so a later read of stock 12.5 or price 55.5
        // shows that the save wrote there.
        awaitTask(m_db->saveProductCache(kStore, {product()}, std::nullopt));
        // The toast stack is one shared instance; messages left from another test would show up in
        // toasts().
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
    }

    // Takes things down in the reverse of init(): the client before the server it talks to, and
    // the database before the directory that holds its file.
    void cleanup()
    {
        m_reported.reset();
        m_client.reset();
        m_backend.reset();
        m_db.reset();
        m_dir.reset();
        // Preferences are shared by the whole process, so the key has to be removed by hand.
        Preferences::shared().remove(QStringLiteral("active_store_id"));
        AppToast::instance().resetForTests();
        ApiClient::resetForTests();
    }

    void openingValues()
    {
        auto s = state(product(QStringLiteral("pcs"), 10, 40, 52.5));
        QCOMPARE(s->adjustmentText(), QStringLiteral("0"));
        QCOMPARE(s->kind(), QStringLiteral("CORRECTION"));
        QCOMPARE(s->adjustment(), 0.0);
        // A price opens in its shortest form, 40 and not 40.0, while 52.5 keeps its decimal.
        QCOMPARE(s->costText(), QStringLiteral("40"));
        QCOMPARE(s->sellText(), QStringLiteral("52.5"));
        QCOMPARE(s->cost(), 40.0);
        QVERIFY(!s->hasChanges());
        QVERIFY(!s->canSave());
        QCOMPARE(s->saveLabelKey(), QStringLiteral("inventory.noChanges"));
        QCOMPARE(s->headerStatusName(), QStringLiteral("ok"));
        // 768 is the first width that gets the dialog; 767 is the last that gets the sheet.
        QVERIFY(adjustModalAsSheet(767));
        QVERIFY(!adjustModalAsSheet(768));
    }

    // What an amount does to the figures and checks.
    void derivedFigures_data()
    {
        // The values in each row must follow the order of these columns, and derivedFigures()
        // fetches them by these names.
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("delta");
        QTest::addColumn<QString>("resulting");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("belowZero");
        QTest::addColumn<bool>("alreadyZero");
        QTest::addColumn<QString>("status");
        // 10 + 2.4 = 12.4 shows as 12 because pieces are shown whole, but the delta stays 2.4.
        QTest::newRow("pcs +2.4 rounds") << "pcs" << 10.0 << "CORRECTION" << "2.4" << 2.4 << "12" << true << false
                                         << false << "ok";
        // 10 - 10.5 = -0.5 shows as -1: a half rounds away from zero.
        QTest::newRow("pcs -10.5 to -1") << "pcs" << 10.0 << "CORRECTION" << "-10.5" << -10.5 << "-1" << true << true
                                         << false << "out";
        // Damage is typed without a sign and turned negative: 1.25 - 0.5 = 0.75. Kilograms keep
        // their decimals, and 0.75 is above zero but under the threshold of 5, hence "low".
        QTest::newRow("kg damage 0.5") << "kg" << 1.25 << "DAMAGE" << "0.5" << -0.5 << "0.75" << true << false << false
                                       << "low";
        // 10.4 shows the same 10 as before, yet it counts as a change, because that is judged from
        // the delta and not from the rounded text.
        QTest::newRow("pcs 0.4 shows 10, changed") << "pcs" << 10.0 << "CORRECTION" << "0.4" << 0.4 << "10" << true
                                                   << false << false << "ok";
        // The removal that rounds to 0 but leaves the server at -0.3.
        QTest::newRow("pcs 7 less 7.3") << "pcs" << 7.0 << "CORRECTION" << "-7.3" << -7.3 << "0" << true << true
                                        << false << "out";
        // The counterpart of the row above: landing on exactly 0 is allowed and can be saved.
        QTest::newRow("pcs 7 less 7") << "pcs" << 7.0 << "CORRECTION" << "-7" << -7.0 << "0" << true << false << false
                                      << "out";
        QTest::newRow("kg noise never blocks") << "kg" << 0.3 << "CORRECTION" << "-0.3" << -0.3 << "0" << true << false
                                               << false << "out";
        // 0 - 0.3 = -0.3 shows as "0" without a minus, but is still below zero and blocks the
        // save.
        QTest::newRow("damage on nothing") << "pcs" << 0.0 << "DAMAGE" << "0.3" << -0.3 << "0" << true << true << true
                                           << "out";
        // An empty field counts as 0. The already-zero flag depends on the stock held and not on
        // the amount, so it is set even with no change.
        QTest::newRow("damage 0 on nothing") << "pcs" << 0.0 << "DAMAGE" << "" << 0.0 << "0" << false << false << true
                                             << "out";
        // 10 - 5 = 5 equals the threshold, and equal already counts as low.
        QTest::newRow("to the threshold") << "pcs" << 10.0 << "CORRECTION" << "-5" << -5.0 << "5" << true << false
                                          << false << "low";
        // A lone minus has to be accepted as text, or nobody could type a negative number; until a
        // digit follows, its value is 0.
        QTest::newRow("lone minus is 0") << "pcs" << 10.0 << "CORRECTION" << "-" << 0.0 << "10" << false << false
                                         << false << "ok";
        QTest::newRow("lone point is 0") << "pcs" << 10.0 << "DAMAGE" << "." << 0.0 << "10" << false << false << false
                                         << "ok";
    }
    void derivedFigures()
    {
        QFETCH(QString, unit);
        QFETCH(double, stock);
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(double, delta);
        QFETCH(QString, resulting);
        QFETCH(bool, changed);
        QFETCH(bool, belowZero);
        QFETCH(bool, alreadyZero);
        QFETCH(QString, status);
        auto s = state(product(unit, stock));
        // The kind comes first: switching it sets the amount back to 0 and decides whether a minus
        // is accepted.
        s->setAdjustType(kind);
        QVERIFY(s->typeAdjustment(typed));
        QCOMPARE(s->adjustmentText(), typed); // never rewritten by typing
        // QCOMPARE on doubles allows a small relative difference, so the figures need not match to
        // the last bit.
        QCOMPARE(s->stockDelta(), delta);
        QCOMPARE(s->resultingStockText(), resulting);
        QCOMPARE(s->stockChanged(), changed);
        QCOMPARE(s->belowZero(), belowZero);
        QCOMPARE(s->invalid(), belowZero);
        QCOMPARE(s->stockAlreadyZero(), alreadyZero);
        QCOMPARE(s->headerStatusName(), status);
        // The prices are untouched here, so the stock alone decides. With a price edit, canSave()
        // can be true while the stock stays the same.
        QCOMPARE(s->canSave(), changed && !belowZero);
        // The label follows the change and not the permission: -10.5 on 10 reads "save changes"
        // although the save is blocked.
        QCOMPARE(s->saveLabelKey(), changed ? "inventory.saveChanges" : "inventory.noChanges");
    }

    // The pricing section's chip and lines from the typed prices (the product starts at 40 / 50).
    void marginOfThePrices_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("sell");
        QTest::addColumn<QString>("chip");   // "" = no chip
        QTest::addColumn<bool>("loss");
        QTest::addColumn<bool>("profitLine");
        QTest::addColumn<QString>("amount");
        // (50 - 40) / 40 = 25%, so the margin is measured against the cost. The prices typed equal
        // the opening ones, so the profit line stays away.
        QTest::newRow("as opened: no line yet") << "40" << "50" << "25%" << false << false << "";
        // 12.5 / 40 = 31.25%, shown as 31%. The amount is the taka sign (U+09F3) followed by
        // 12.50, the gain on one unit.
        QTest::newRow("a gain once edited") << "40" << "52.5" << "31%" << false << true << "\u09F312.50";
        QTest::newRow("half a percent rounds up") << "200" << "201" << "1%" << false << true << "\u09F31.00";
        // -5 / 40 = -12.5%, which rounds away from zero to -13%.
        QTest::newRow("a loss keeps its minus") << "40" << "35" << "-13%" << true << false << "";
        // -1 / 1000 = -0.1% shows as "0%" without a minus, yet it is a loss: that is decided
        // before rounding.
        QTest::newRow("a loss under half a percent") << "1000" << "999" << "0%" << true << false << "";
        // The prices were edited, but with nothing gained or lost neither line appears.
        QTest::newRow("break even") << "45" << "45" << "0%" << false << false << "";
        // An empty cost counts as 0, and a percentage of a zero cost has no value, so there is no
        // chip.
        QTest::newRow("no cost: no margin") << "" << "50" << "" << false << false << "";
        QTest::newRow("no price: no margin") << "40" << "0" << "" << false << false << "";
    }
    void marginOfThePrices()
    {
        QFETCH(QString, cost);
        QFETCH(QString, sell);
        QFETCH(QString, chip);
        QFETCH(bool, loss);
        QFETCH(bool, profitLine);
        QFETCH(QString, amount);
        // The expected amounts carry the taka sign, so the currency is set before the state is
        // built.
        setActiveCurrency(QStringLiteral("BDT"));
        auto s = state(product());
        QVERIFY(s->typeCost(cost));
        QVERIFY(s->typeSell(sell));
        QCOMPARE(s->hasMargin(), !chip.isEmpty());
        QCOMPARE(s->marginText(), chip);
        QCOMPARE(s->marginIsLoss(), loss);
        QCOMPARE(s->lossLineShown(), loss);
        QCOMPARE(s->profitLineShown(), profitLine);
        if (profitLine) {
            const QVariantMap line = s->profitLine();
            // The sentence comes in three pieces, and the spaces belong to the outer two, so
            // joining them gives a readable line.
            QCOMPARE(line.value("before").toString(), QStringLiteral("You earn "));
            QCOMPARE(line.value("amount").toString(), amount);
            QCOMPARE(line.value("after").toString(), QStringLiteral(" on every unit"));
        }
    }

    // One state runs through all the steps, so each expectation depends on the steps before it.
    void inputRules()
    {
        auto s = state(product());
        // Refused edits change nothing.
        for (const QString &bad : {QStringLiteral("1.2.3"), QStringLiteral("abc"), QStringLiteral("1-"),
                                   QStringLiteral("1e3"), QStringLiteral(" 1")})
            QVERIFY2(!s->typeAdjustment(bad), qPrintable(bad));
        QCOMPARE(s->adjustmentText(), QStringLiteral("0"));

        // Stepper and kind switch.
        s->stepAdjustment(-1);
        // A correction may step below 0; for damage the same step stops at 0, as checked further
        // down.
        QCOMPARE(s->adjustmentText(), QStringLiteral("-1"));
        QVERIFY(s->typeAdjustment(QStringLiteral("5")));
        s->setAdjustType(QStringLiteral("CORRECTION")); // the same kind: nothing
        QCOMPARE(s->adjustmentText(), QStringLiteral("5"));
        s->setAdjustType(QStringLiteral("DAMAGE"));
        // The amount typed for one kind is not carried over to the other: 5 goes back to 0.
        QCOMPARE(s->adjustmentText(), QStringLiteral("0"));
        QCOMPARE(s->adjustment(), 0.0);
        QVERIFY(!s->typeAdjustment(QStringLiteral("-1"))); // no sign for a loss
        QVERIFY(s->typeAdjustment(QStringLiteral("0.5")));
        // 0.5 - 1 would be -0.5, which is held at 0, and the next step down stays there.
        s->stepAdjustment(-1);
        QCOMPARE(s->adjustmentText(), QStringLiteral("0"));
        s->stepAdjustment(-1);
        QCOMPARE(s->adjustment(), 0.0);
        // Setting a number rewrites the field's text, unlike typing, which leaves the text as
        // entered.
        s->setAdjustment(2.5);
        QCOMPARE(s->adjustmentText(), QStringLiteral("2.5"));
        s->stepAdjustment(1);
        QCOMPARE(s->adjustmentText(), QStringLiteral("3.5"));
        s->setAdjustType(QStringLiteral("CORRECTION"));
        QCOMPARE(s->adjustmentText(), QStringLiteral("0"));

        // Prices: a cleared price is a change to 0; the same value again is no change.
        QVERIFY(!s->typeCost(QStringLiteral("-1")));
        QVERIFY(s->typeCost(QString()));
        QCOMPARE(s->cost(), 0.0);
        QVERIFY(s->costChanged());
        QVERIFY(s->canSave());
        // "40." parses to 40, and the comparison is between numbers, so the unfinished text is no
        // change.
        QVERIFY(s->typeCost(QStringLiteral("40.")));
        QVERIFY(!s->costChanged());
        // This holds only because the last kind switch put the amount back to 0; otherwise the
        // stock would still count as changed.
        QVERIFY(!s->hasChanges());

        // The reason keeps 255 characters, a paste included.
        s->typeReason(QString(256, QLatin1Char('r')));
        // The text that is too long is cut to fit, not refused like a bad number.
        QCOMPARE(s->reasonText().size(), 255);
    }

    // Stock and both prices, no reason: the stock call, then the PUT; one toast; the cache has
    // the server's product; closed with saved.
    void savesStockThenPrices()
    {
        serve(product());
        auto s = state(product());
        // The spy has to exist before save(), since it sees only signals sent after it was made.
        QSignalSpy closing(s.get(), &AdjustInventoryBodyState::closeRequested);
        QVERIFY(s->typeAdjustment(QStringLiteral("2.5")));
        QVERIFY(s->typeCost(QStringLiteral("42")));
        QVERIFY(s->typeSell(QStringLiteral("55.5")));
        // A reason of blanks counts as none, so the body checked below has no reason key.
        s->typeReason(QStringLiteral("   "));
        s->save();
        // save() returns while the requests are still out; the saving flag is up at once and
        // blocks the second press.
        QVERIFY(s->saving());
        s->save(); // a second press while saving does nothing
        QVERIFY(closing.wait(5000));
        QCOMPARE(s->result().value()->kind, AdjustInventoryResult::Kind::saved);

        const QList<RecordedRequest> sent = m_backend->requests();
        // Exactly two requests also show that the second press sent nothing.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(0).method, QStringLiteral("POST"));
        QCOMPARE(sent.at(0).path, QStringLiteral("/products/p-1/stock-adjustment"));
        // Bodies are compared as raw bytes, so key order and the number format, such as 42.0 for a
        // whole price, are part of what is checked.
        QCOMPARE(sent.at(0).body, QByteArray(R"({"delta":2.5,"type":"CORRECTION"})"));
        QCOMPARE(sent.at(1).method, QStringLiteral("PUT"));
        QCOMPARE(sent.at(1).body, QByteArray(R"({"costPrice":42.0,"sellingPrice":55.5})"));
        QCOMPARE(toasts(), QStringList{QStringLiteral("success: Stock updated \u00B7 Price updated")});

        const std::optional<Product> stored = cached(QStringLiteral("p-1"));
        QVERIFY(stored);
        QCOMPARE(stored->stock, 12.5);
        QCOMPARE(stored->sellingPrice, 55.5);
    }

    // Only the selling price with a reason: one PUT with the price and the reason.
    void savesAPriceWithItsReason()
    {
        serve(product());
        auto s = state(product());
        QVERIFY(s->typeSell(QStringLiteral("60")));
        s->typeReason(QStringLiteral("  supplier raised prices "));
        s->save();
        QTRY_VERIFY(s->result().isCompleted());
        // With the amount at 0 there is no stock call, and the unchanged cost is left out of the
        // body.
        QCOMPARE(m_backend->requests().size(), 1);
        // The reason is trimmed and goes under adjustmentReason here; the stock call names it
        // reason.
        QCOMPARE(m_backend->requests().at(0).body,
                 QByteArray(R"({"sellingPrice":60.0,"adjustmentReason":"supplier raised prices"})"));
        QCOMPARE(toasts(), QStringList{QStringLiteral("success: Price updated")});
    }

    // The stock part succeeds, the price part fails: both toasts, the modal stays with the
    // amount back at 0, a retry sends only the price, and cancel answers saved.
    void partialFailureThenRetry()
    {
        // The server holds 15 where the device still has 10 (sales it recorded meanwhile).
        serve(product(QStringLiteral("pcs"), 15));
        // The queued reply is used once, ahead of the handler from serve(): the first PUT gets the
        // 422 and the retry reaches the handler.
        m_backend->enqueue("PUT", "/products/:id", FakeResponse::error(422, "INVALID", "Price too high"));
        auto s = state(product());
        QVERIFY(s->typeAdjustment(QStringLiteral("-3")));
        QVERIFY(s->typeSell(QStringLiteral("999")));
        s->typeReason(QStringLiteral("count"));
        s->save();
        // Waits for the saving flag and not for the result, which stays open after a partial
        // failure.
        QTRY_VERIFY(!s->saving());
        QVERIFY(!s->result().isCompleted());
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE(toasts(), (QStringList{QStringLiteral("success: Stock updated"), QStringLiteral("error: Price too high")}));
        QCOMPARE(m_backend->requests().at(0).body, QByteArray(R"({"delta":-3.0,"type":"CORRECTION","reason":"count"})"));
        // Back at 0, the amount cannot be sent a second time: a retry with -3 would take the stock
        // down twice.
        QCOMPARE(s->adjustmentText(), QStringLiteral("0"));
        QVERIFY(s->savedSomething());
        QCOMPARE(m_reported->count(), 1);
        // The stock the server moved is in the cache already, and the modal shows the server's figure.
        QCOMPARE(cached(QStringLiteral("p-1"))->stock, 12.0);
        // 15 - 3 = 12 is the server's figure; working from the device's own 10 would give 7.
        QCOMPARE(s->currentStockText(), QStringLiteral("12"));
        QCOMPARE(s->resultingStock(), 12.0);

        // Drops the first two requests, so that index 0 below is the retry.
        m_backend->clearRequests();
        QVERIFY(s->canSave());
        s->save();
        QTRY_VERIFY(s->result().isCompleted());
        QCOMPARE(m_backend->requests().size(), 1);
        QCOMPARE(m_backend->requests().at(0).method, QStringLiteral("PUT"));
        QCOMPARE(m_backend->requests().at(0).body, QByteArray(R"({"sellingPrice":999.0,"adjustmentReason":"count"})"));

        // Cancel after a partial save: saved, so the opener reloads.
        auto again = state(product());
        m_backend->enqueue("PUT", "/products/:id", FakeResponse::error(500, "X", "down"));
        // The stock part goes through with the handler and the cost part gets the queued 500, so
        // something was saved before the cancel.
        QVERIFY(again->typeAdjustment(QStringLiteral("1")));
        QVERIFY(again->typeCost(QStringLiteral("1")));
        again->save();
        QTRY_VERIFY(!again->saving());
        again->cancel();
        QCOMPARE(again->result().value()->kind, AdjustInventoryResult::Kind::saved);
        auto untouched = state(product());
        // Nothing was saved here, so the same cancel answers dismissed.
        untouched->cancel();
        QCOMPARE(untouched->result().value()->kind, AdjustInventoryResult::Kind::dismissed);
    }

    // A failed stock call sends no price update; the error text falls back to the modal's own.
    void failedStockSendsNoPrice()
    {
        // The connection drops without an answer, so there is no server message to show.
        m_backend->on("POST", "/products/:id/stock-adjustment", FakeResponse::dropped());
        auto s = state(product());
        QVERIFY(s->typeAdjustment(QStringLiteral("1")));
        QVERIFY(s->typeSell(QStringLiteral("70")));
        s->save();
        QTRY_VERIFY(!s->saving());
        QCOMPARE(m_backend->count("PUT", "/products/p-1"), 0);
        QCOMPARE(toasts().size(), 1);
        QVERIFY(toasts().at(0).startsWith(QStringLiteral("error: ")));
        // Nothing reached the stock, so the typed amount stays for another try, unlike after a
        // partial save.
        QCOMPARE(s->adjustmentText(), QStringLiteral("1"));
        QVERIFY(!s->savedSomething());
    }

    // Dismissed while the stock call is out: the PUT and the cache write still happen; no
    // success toast, and the answer is none.
    void dismissalDoesNotCutTheSaveShort()
    {
        Product p = product();
        serve(p);
        // The stock call answers late: the modal is gone by then.
        m_backend->enqueue("POST", "/products/:id/stock-adjustment",
                           FakeResponse::json(QJsonObject{{"product", p.withStock(4).toJson().toJsonValue()}}).after(300));
        auto s = state(p);
        // Taken before the state is destroyed; it shares the answer and can still be read
        // afterwards.
        const Completer<AdjustInventoryResult> answer = s->result();
        QVERIFY(s->typeAdjustment(QStringLiteral("-6")));
        QVERIFY(s->typeSell(QStringLiteral("58")));
        s->save();
        // The request must have reached the server before the state goes, or the test would not
        // cover a dismissal during the call.
        QTRY_COMPARE(m_backend->count("POST", "/products/p-1/stock-adjustment"), 1);
        s.reset(); // the view went, and its state with it
        // Destroying the state settles an open answer as dismissed, so a waiting opener is not
        // left hanging.
        QCOMPARE(answer.value()->kind, AdjustInventoryResult::Kind::dismissed);
        QTRY_COMPARE(m_backend->count("PUT", "/products/p-1"), 1);
        // Only the price is checked: the queued stock reply bypassed the handler, so the PUT
        // answers with the handler's own stock of 10, not 4.
        QTRY_COMPARE(cached(QStringLiteral("p-1"))->sellingPrice, 58.0);
        QCOMPARE(toasts(), QStringList());
    }

    // Create purchase answers the product's id.
    void createPurchaseAnswersTheId()
    {
        auto s = state(product());
        QSignalSpy closing(s.get(), &AdjustInventoryBodyState::closeRequested);
        s->createPurchase();
        // The signal is sent within the call itself, so the count can be read without waiting.
        QCOMPARE(closing.count(), 1);
        QCOMPARE(*s->result().value(), AdjustInventoryResult::createPurchase(QStringLiteral("p-1")));
        s->cancel(); // answered already: nothing more
        QCOMPARE(closing.count(), 1);
    }
};

// The moc include below is needed because a Q_OBJECT class is declared in a .cpp file; Qt Test
// finds the test functions through the meta-object it supplies.
QTEST_MAIN(TestAdjustInventory)
#include "test_adjust_inventory.moc"
