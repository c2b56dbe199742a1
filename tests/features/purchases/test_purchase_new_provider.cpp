// The new-purchase form state: start values, vendor names with their per-store cache, supplier
// matching, the debounced duplicate-invoice check with stale answers, lines from scans, links
// and picks, the save checks, the payload on the wire (directly and through the outbox), the
// one-shot draft, and answers arriving after the form is gone.
#include "../../core/sync/sync_fixture.h"
#include "api_fixture.h"

#include "core/db/sqlite_connection.h"
#include "core/network/api_cache_manager.h"
#include "core/sync/sale_submitter.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Each form here is built with this zone, and the expected dates depend on it: 20:05 UTC on 11
// March is 02:05 on 12 March in Dhaka. Another zone would shift the default purchase date and the
// time in the payload rows.
const QString kZone = QStringLiteral("Asia/Dhaka");
// The form gets its messages from the caller and hands one back when a save is refused or fails.
// The four texts must stay distinct, because comparing them is how a test tells which check
// answered.
const QString kCreateError = QStringLiteral("create-error");
const QString kItemsRequired = QStringLiteral("items-required");
const QString kPartialInvalid = QStringLiteral("partial-invalid");
const QString kQuantityRequired = QStringLiteral("quantity-required");

// 2026-03-12 09:30 on the shop's clock (UTC+6).
QDateTime shopMorning()
{
    return QDateTime(QDate(2026, 3, 12), QTime(3, 30), Qt::UTC);
}

// The defaults feed expected values elsewhere: a cost of 40 at quantity 2 gives the total of 80
// that the partial-payment rows build on, and selling price 55 and the "Product " name prefix
// appear in the payload bytes.
Product product(const QString &id, double cost = 40, double selling = 55, double stock = 7)
{
    Product p;
    p.id = id;
    p.name = "Product " + id;
    p.costPrice = cost;
    p.sellingPrice = selling;
    p.stock = stock;
    return p;
}

QJsonObject supplierJson(const QString &id, const QString &name)
{
    return QJsonObject{{"id", id}, {"name", name}};
}

// All four arguments are strings, so the compiler would not notice a swap; keeping the order in
// one place guards against that. The result is nullopt for a save that worked and a message
// otherwise.
QCoro::Task<std::optional<QString>> saveOf(PurchaseNewProvider &form)
{
    return form.save(kCreateError, kItemsRequired, kPartialInvalid, kQuantityRequired);
}

// The client id a direct post carried.
QString syncIdOf(const RecordedRequest &request)
{
    // A missing key gives an empty string, not a failure, so two requests without an id would
    // compare equal. Tests that expect equal ids therefore also expect a different id on a later
    // save.
    return request.json().toObject().value(QStringLiteral("offlineSyncId")).toString();
}

// Product ids in the form's own order, index 0 first. A line without a product contributes an
// empty string, so a leftover blank line shows up in the comparison.
QStringList lineIds(const PurchaseNewProvider &form)
{
    QStringList ids;
    for (const PurchaseFormItem *line : form.items())
        ids.append(line->productId());
    return ids;
}

} // namespace

// The usual path through a test is to script the backend, build a form, edit it, then check its
// state and the requests it sent. Two kinds of time are in play: the debounce runs on m_timers and
// moves only when a test advances it, while HTTP answers need the real event loop, hence the QTRY
// macros and qWait. Qt Test runs init and cleanup around each data row as well, so rows share no
// fixture state.
class TestPurchaseNewProvider : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Forms are not handed this clock, yet setting it changes the date they start with, so it acts
    // beyond this object. Tests that build a SyncRig drop it first for that reason.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<Preferences> m_prefs;
    // Forms get the timers, like the preferences, by reference. Both must outlive every form,
    // which holds because the forms are locals of the test functions and are gone before cleanup
    // runs.
    std::unique_ptr<ManualTimers> m_timers;

    FakeBackend &backend() { return m_server.backend(); }

    // Building a form already starts its loads, first the vendor names and then the suppliers, and
    // takes over a stashed draft. Answers, preferences and clock must therefore be in place before
    // this call. With the null submitter, saves are posted directly; with a null db there is no
    // vendor cache.
    std::unique_ptr<PurchaseNewProvider> form(AppDatabase *db = nullptr)
    {
        return std::make_unique<PurchaseNewProvider>(db, kZone, nullptr, m_server.client(), *m_prefs, *m_timers);
    }

    void answerSuppliers()
    {
        backend().on("GET", "/stock-purchases/vendors", FakeResponse::json(QJsonArray{"Karim Traders"}));
        // s1 and s3 have the same name once case and repeated spaces are ignored, so the matching
        // tests also settle which of two equal names wins: the first in the list.
        backend().on("GET", "/suppliers",
                     FakeResponse::json(QJsonArray{supplierJson("s1", "Karim  Traders"),
                                                   supplierJson("s2", "Rahim Store"),
                                                   supplierJson("s3", "karim traders")}));
    }

    // A form that has its suppliers, with one line of product p1: 2 × 40.
    std::unique_ptr<PurchaseNewProvider> filledForm()
    {
        answerSuppliers();
        auto f = form();
        // The QTRY macros leave the function with a plain return and so cannot be used in one that
        // returns a value. Waiting here also means that the loads are over before a test starts
        // counting signals or requests.
        if (!QTest::qWaitFor([&] { return f->suppliersLoaded(); }, 5000))
            return nullptr; // callers check, so the test fails instead of crashing
        // The prefill takes the place of the blank starting line, so the form ends with one line,
        // not two. It sets the quantity to 1, which the next line raises to 2 for a total of 80.
        f->applyPrefill(product("p1"));
        f->itemAt(0)->setQuantityText("2");
        return f;
    }

private slots:
    void init()
    {
        // A failed check in init makes Qt Test skip the test function, so no test runs against a
        // server that did not start.
        QVERIFY(m_server.start());
        m_clock = std::make_unique<ManualClock>(shopMorning());
        m_prefs = std::make_unique<Preferences>();
        m_timers = std::make_unique<ManualTimers>();
        // The draft belongs to the class, not to one form, so it survives the form that stashed
        // it. Left over from another test, it would be picked up by the next form built.
        PurchaseNewProvider::resetDraftForTests();
    }

    void cleanup()
    {
        PurchaseNewProvider::resetDraftForTests();
        m_timers.reset();
        m_prefs.reset();
        // This may already be null, since the tests with a SyncRig drop the clock themselves;
        // resetting an empty unique_ptr does nothing.
        m_clock.reset();
        m_server.stop();
    }

    void newFormStartsClean()
    {
        // Late in the UTC evening it is already the next day in the shop.
        m_clock->set(QDateTime(QDate(2026, 3, 11), QTime(20, 5), Qt::UTC));
        auto f = form();
        QCOMPARE(f->itemCount(), 1);
        QVERIFY(f->itemAt(0)->productId().isEmpty());
        QCOMPARE(f->paymentStatus(), QStringLiteral("PAID"));
        QCOMPARE(f->paymentMethod(), QStringLiteral("CASH"));
        QCOMPARE(f->purchaseDate(), QStringLiteral("2026-03-12"));
        QVERIFY(!f->isDirty());
        QVERIFY(!f->duplicate());
        // Status and method alone leave the form clean; each notifies only on a change.
        QSignalSpy changed(f.get(), &PurchaseNewProvider::changed);
        // Of the five calls three notify: the first BKASH, UNPAID, and the date, which notifies
        // although it sets the day the form already had. PAID and the second BKASH repeat the
        // current value and stay silent. No event loop runs in between, so no load can add to the
        // count.
        f->setPaymentStatus("PAID");
        f->setPaymentMethod("BKASH");
        f->setPaymentMethod("BKASH");
        f->setPaymentStatus("UNPAID");
        f->setPurchaseDate("2026-03-12");
        QCOMPARE(changed.count(), 3);
        QVERIFY(!f->isDirty());
    }

    // The texts are judged trimmed, so spaces alone leave the form clean. Line fields count even
    // while the line has no product, since the form under test has just its blank starting line.
    void isDirty_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("supplier") << "vendor" << "Karim" << true;
        QTest::newRow("blank supplier") << "vendor" << "   " << false;
        QTest::newRow("invoice") << "invoice" << "INV-1" << true;
        QTest::newRow("notes") << "notes" << "late" << true;
        QTest::newRow("paid amount") << "paid" << "10" << true;
        QTest::newRow("phone does not count") << "phone" << "01711" << false;
        QTest::newRow("line quantity") << "quantity" << "3" << true;
        QTest::newRow("line unit cost") << "unitCost" << "3" << true;
        QTest::newRow("line selling price") << "selling" << "3" << true;
        QTest::newRow("blank line quantity") << "quantity" << " " << false;
    }

    void isDirty()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, dirty);
        auto f = form();
        const QHash<QString, std::function<void()>> set{
            {"vendor", [&] { f->vendorNameController()->setText(text); }},
            {"invoice", [&] { f->invoiceNumberController()->setText(text); }},
            {"notes", [&] { f->notesController()->setText(text); }},
            {"paid", [&] { f->paidAmountController()->setText(text); }},
            {"phone", [&] { f->vendorPhoneController()->setText(text); }},
            {"quantity", [&] { f->itemAt(0)->setQuantityText(text); }},
            {"unitCost", [&] { f->itemAt(0)->setUnitCostText(text); }},
            {"selling", [&] { f->itemAt(0)->setSellingPriceText(text); }},
        };
        // Looking up an unknown name in a const QHash yields an empty std::function, and calling
        // that throws. A new data row must therefore use one of the field names listed above, or
        // add its own.
        set[field]();
        QCOMPARE(f->isDirty(), dirty);
    }

    // Vendor names: the store's cached row first (only into an empty list), then the server's
    // answer, which is cached again; suppliers in every case.
    void vendorNames_data()
    {
        QTest::addColumn<bool>("withStore");
        QTest::addColumn<QStringList>("cached");
        QTest::addColumn<bool>("serverFails");
        QTest::addColumn<QStringList>("server");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("cachedAfter");
        QTest::newRow("cache then server") << true << QStringList{"Old"} << false << QStringList{"New", "Other"}
                                           << QStringList{"New", "Other"} << QStringList{"New", "Other"};
        // An empty list from the server is a real answer: it clears both the names shown and the
        // cached row. Only a failure, as in the next row, leaves the cached names standing.
        QTest::newRow("server empty replaces") << true << QStringList{"Old"} << false << QStringList{}
                                               << QStringList{} << QStringList{};
        QTest::newRow("server fails: cache stays") << true << QStringList{"Old"} << true << QStringList{}
                                                   << QStringList{"Old"} << QStringList{"Old"};
        // The row for the store exists in the database, but the form has no active store to look
        // it up by. It shows nothing, and the row stays as it was.
        QTest::newRow("no store: no cache") << false << QStringList{"Old"} << true << QStringList{} << QStringList{}
                                            << QStringList{"Old"};
    }

    void vendorNames()
    {
        QFETCH(bool, withStore);
        QFETCH(QStringList, cached);
        QFETCH(bool, serverFails);
        QFETCH(QStringList, server);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, cachedAfter);
        TempDataDir dir;
        AppDatabase db(dir.file(AppDatabase::kFileName));
        // The row is written before the form exists, because the form reads the cache as part of
        // its first load.
        awaitTask(db.saveList(kStore, PurchaseNewProvider::kVendorsCacheKey, OrderedJson::strings(cached)));
        // This preference is how the form learns which store's row to read and write. It has to be
        // set before the form is built.
        if (withStore)
            m_prefs->setString("active_store_id", kStore);
        backend().on("GET", "/stock-purchases/vendors",
                     serverFails ? FakeResponse::error(500, "BOOM", "x") : FakeResponse::json(QJsonArray::fromStringList(server)));
        backend().on("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("s1", "Karim")}));
        // Declared ahead of the form so that it also catches whatever the first load reports. A
        // failed vendor request is expected to stay unreported, unlike a failed save or a failed
        // supplier-products request.
        ReportedErrors reported;
        auto f = form(&db);
        // Suppliers are requested after the vendor names are settled, so this flag also marks the
        // end of the vendor step and the names can be compared without another wait.
        QTRY_VERIFY(f->suppliersLoaded());
        QCOMPARE(f->vendorNames(), shown);
        const std::optional<QJsonArray> stored = awaitTask(db.loadList(kStore, PurchaseNewProvider::kVendorsCacheKey));
        // A missing row and an empty row both become an empty list here, so the row with an empty
        // server answer does not tell them apart.
        QCOMPARE(stored.value_or(QJsonArray()).toVariantList(), QVariant(cachedAfter).toList());
        QVERIFY(!reported.anyContext("PurchaseNewProvider"));
    }

    void suppliersFailing()
    {
        backend().on("GET", "/stock-purchases/vendors", FakeResponse::json(QJsonArray{"Karim"}));
        backend().on("GET", "/suppliers", FakeResponse::error(500, "BOOM", "x"));
        auto f = form();
        // The count rises when the request reaches the server, which is before the form has its
        // answer. The short real wait that follows lets the failure arrive; without it the next
        // check would pass simply because nothing had happened yet.
        QTRY_COMPARE(backend().count("GET", "/suppliers"), 1);
        QTest::qWait(50);
        QVERIFY(!f->suppliersLoaded());
        // Without the list no name counts as new.
        f->vendorNameController()->setText("Someone");
        QVERIFY(!f->isNewSupplier());
    }

    void supplierMatching_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("matched");
        QTest::addColumn<bool>("isNew");
        // Trimmed, with inner spaces collapsed and case ignored, this is "karim traders". Both s1
        // and s3 reduce to the same text, and the earlier one is returned.
        QTest::newRow("spacing and case") << "  KARIM   traders " << "s1" << false;
        QTest::newRow("exact") << "Rahim Store" << "s2" << false;
        // The beginning of a known name is not a match: "Rahim" is a new supplier although "Rahim
        // Store" exists.
        QTest::newRow("unknown") << "Rahim" << "" << true;
        QTest::newRow("blank") << "   " << "" << false;
    }

    void supplierMatching()
    {
        QFETCH(QString, typed);
        QFETCH(QString, matched);
        QFETCH(bool, isNew);
        answerSuppliers();
        auto f = form();
        // The name is typed before any answer can have arrived, as the event loop has not run
        // since the form was built. The match must then appear when the list loads, without the
        // name being typed again.
        f->vendorNameController()->setText(typed);
        QVERIFY(!f->isNewSupplier()); // nothing is new before the suppliers load
        QTRY_VERIFY(f->suppliersLoaded());
        QCOMPARE(f->matchedSupplier() ? f->matchedSupplier()->id : QString(), matched);
        QCOMPARE(f->isNewSupplier(), isNew);
    }

    // The check is keyed by invoice number and trimmed supplier name. An edit that changes the key
    // starts a wait of 400 ms on the manual timers, and a warning is visible only while the key it
    // was found for is the current one. The steps below build on each other, and the request
    // counts run on through the whole test.
    void duplicateInvoice()
    {
        answerSuppliers();
        const QJsonObject dup{{"id", "sp-9"}, {"invoiceNumber", "INV-7"}, {"purchaseDate", "2026-03-01"}, {"totalAmount", 900}};
        backend().on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json(dup));
        auto f = form();
        QSignalSpy changed(f.get(), &PurchaseNewProvider::changed);
        f->invoiceNumberController()->setText("INV-7");
        QCOMPARE(changed.count(), 1);
        m_timers->advance(std::chrono::milliseconds(399));
        // The supplier name changes within the wait: it starts again.
        f->vendorNameController()->setText(" Karim ");
        // By now 798 ms have passed since the invoice was typed but only 399 since the name
        // changed, so nothing may have been sent. The single millisecond further down completes
        // the 400.
        m_timers->advance(std::chrono::milliseconds(399));
        QCOMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 0);
        // Only the trimmed name: same key, no new wait.
        f->vendorNameController()->setText("Karim");
        f->vendorNameController()->setText(" Karim ");
        m_timers->advance(std::chrono::milliseconds(1));
        QTRY_VERIFY(f->duplicate());
        QCOMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 1);
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases/duplicate-invoice"),
                 QStringLiteral("invoiceNumber=INV-7&vendorName=Karim"));
        QCOMPARE(f->duplicate()->id, QStringLiteral("sp-9"));

        // Editing hides it at once; clearing the invoice asks nothing.
        f->invoiceNumberController()->setText("INV-");
        // No request is needed to hide the warning: INV- is simply not the key that the answer for
        // INV-7 belongs to.
        QVERIFY(!f->duplicate());
        f->invoiceNumberController()->setText("");
        m_timers->advance(std::chrono::milliseconds(1000));
        QCOMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 1);

        // An answer for a key that changed meanwhile is dropped.
        backend().on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json(dup).after(300));
        f->invoiceNumberController()->setText("INV-8");
        m_timers->advance(std::chrono::milliseconds(400));
        // Seeing the second request proves that it is on its way while its answer is held back for
        // 300 ms. Changing the key earlier would merely restart the wait, and no late answer would
        // exist to be dropped.
        QTRY_COMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 2);
        f->invoiceNumberController()->setText("INV-89");
        // The wait outlasts the 300 ms delay, so the answer for INV-8 lands while the key is
        // INV-89. The manual timers stand still meanwhile, so INV-89 sends no request of its own.
        // Going back to INV-8 then shows whether the late answer was kept after all.
        QTest::qWait(500);
        f->invoiceNumberController()->setText("INV-8");
        QVERIFY(!f->duplicate());

        // A failed check keeps the warning it had for its own key.
        ApiCacheManager::instance().clear();
        backend().on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json(dup));
        // This completes the wait that began when the number went back to INV-8 above; setting the
        // new answer does not start a check by itself.
        m_timers->advance(std::chrono::milliseconds(400));
        QTRY_VERIFY(f->duplicate());
        backend().on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::error(500, "BOOM", "x"));
        f->vendorNameController()->setText("Rahim");
        m_timers->advance(std::chrono::milliseconds(400));
        QTRY_COMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 4);
        QTest::qWait(50);
        QVERIFY(!f->duplicate());
        f->vendorNameController()->setText(" Karim ");
        // The warning found for INV-8 and Karim was hidden, not lost, when the check for Rahim
        // failed. It is back at once, with no timer advanced and no further request.
        QVERIFY(f->duplicate());
    }

    void linesFromScansLinksAndPicks()
    {
        auto f = form();
        // Counts changes to the set of lines, not edits inside a line. The three expected below
        // are the scan of a, the prefill of b and the link of c; repeats that only raise a
        // quantity add nothing.
        QSignalSpy structure(f.get(), &PurchaseNewProvider::itemsChanged);
        f->applyScanned(product("a"));
        QCOMPARE(lineIds(*f), QStringList{"a"}); // in place of the blank line
        // A first scan leaves the quantity empty, and a second one counts that as 0 and makes it
        // 1. A prefill differs: it puts 1 on a new line straight away, as b shows further down.
        QCOMPARE(f->itemAt(0)->quantityText(), QString());
        QCOMPARE(f->itemAt(0)->unitCostText(), QStringLiteral("40"));
        f->applyScanned(product("a"));
        QCOMPARE(f->itemAt(0)->quantityText(), QStringLiteral("1"));
        f->itemAt(0)->setQuantityText("x");
        f->applyScanned(product("a")); // unreadable counts as 0
        QCOMPARE(f->itemAt(0)->quantityText(), QStringLiteral("1"));
        // The fractions check that numbers become their shortest text: 0.1 must read "0.1",
        // without binary rounding digits. A new product goes to the top of the list, so b is now
        // at index 0 and a at index 1.
        f->applyPrefill(product("b", 12.5, 0.1, 3.25));
        QCOMPARE(lineIds(*f), (QStringList{"b", "a"}));
        QCOMPARE(f->itemAt(0)->quantityText(), QStringLiteral("1"));
        QCOMPARE(f->itemAt(0)->unitCostText(), QStringLiteral("12.5"));
        QCOMPARE(f->itemAt(0)->sellingPriceText(), QStringLiteral("0.1"));
        QCOMPARE(f->itemAt(0)->currentStock(), QStringLiteral("3.25"));
        f->applyPrefill(product("b"));
        QCOMPARE(f->itemAt(0)->quantityText(), QStringLiteral("2"));

        // A linked product goes last, with no cost known.
        SmartSuggestion linked;
        linked.id = "c";
        linked.name = "Linked";
        linked.sellingPrice = 30;
        linked.stock = 2;
        f->applyLinked(linked);
        QCOMPARE(lineIds(*f), (QStringList{"b", "a", "c"}));
        // This pointer is used across later links and picks, so it relies on the line being
        // changed in place, not replaced by a new object.
        PurchaseFormItem *c = f->itemAt(2);
        // Unit cost and current cost both start from 0, so the line does not count as a cost
        // change until someone types a cost, such as the 18 below.
        QCOMPARE(c->unitCostText(), QStringLiteral("0"));
        QVERIFY(!c->costDiffers());
        QVERIFY(!f->hasCostChange());
        c->setUnitCostText("18");
        QVERIFY(c->costDiffers());
        QVERIFY(f->hasCostChange());
        f->applyLinked(linked);
        QCOMPARE(c->quantityText(), QStringLiteral("1"));
        QCOMPARE(structure.count(), 3);

        // A pick of a product another line holds changes nothing; into its own line it refills.
        c->setQuantityText("4");
        QVERIFY(!f->pickProduct(2, product("a")));
        QCOMPARE(c->productId(), QStringLiteral("c"));
        QVERIFY(f->pickProduct(2, product("c", 20, 31, 9)));
        QCOMPARE(c->unitCostText(), QStringLiteral("20"));
        // Picking the line's own product again refreshes its prices but keeps the quantity typed
        // by the user.
        QCOMPARE(c->quantityText(), QStringLiteral("4"));
        QCOMPARE(f->takenProductIds(2), (QSet<QString>{"a", "b"}));
        QCOMPARE(f->pickedProductIds(), (QSet<QString>{"a", "b", "c"}));

        // The last line stays.
        f->removeItem(0);
        f->removeItem(0);
        f->removeItem(0);
        QCOMPARE(lineIds(*f), QStringList{"c"});
        // Line keys never repeat.
        QSet<int> keys;
        // Removing two lines before adding two tells lasting keys from ones derived from the
        // current list size, which could hit the key c still holds. The set drops repeats, so a
        // size of 3 means three different keys.
        f->applyScanned(product("d"));
        f->applyScanned(product("e"));
        for (const PurchaseFormItem *line : f->items())
            keys.insert(line->key());
        QCOMPARE(keys.size(), 3);
    }

    void lineRules_data()
    {
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<QString>("currentCost");
        QTest::addColumn<QString>("selling");
        QTest::addColumn<QString>("currentSelling");
        QTest::addColumn<bool>("costDiffers");
        QTest::addColumn<bool>("sellingDiffers");
        QTest::newRow("equal") << "p" << "40" << "40" << "55" << "55" << false << false;
        // Prices count as equal within a tolerance of 0.001: a gap of 0.0005 is ignored, while
        // 0.002 on the cost and 0.01 on the selling price are differences.
        QTest::newRow("within 0.001") << "p" << "40.0005" << "40" << "55.0005" << "55" << false << false;
        QTest::newRow("beyond 0.001") << "p" << "40.002" << "40" << "55.01" << "55" << true << true;
        // The cost comparison needs a product and the selling price comparison does not, so only
        // the second reports a difference here.
        QTest::newRow("no product: cost only") << "" << "41" << "40" << "56" << "55" << false << true;
        // One empty side is enough for no difference, whether it is the typed text or the current
        // price.
        QTest::newRow("empty texts") << "p" << "" << "40" << "56" << "" << false << false;
        // The exponent form and the leading space are both refused, so these texts count as
        // unreadable and not as 1000 and 56. This is stricter than the quantity in the payload
        // test, where " 1 " is sent as 1.0.
        QTest::newRow("not numbers") << "p" << "1e3" << "40" << " 56" << "55" << false << false;
    }

    void lineRules()
    {
        QFETCH(QString, productId);
        QFETCH(QString, unitCost);
        QFETCH(QString, currentCost);
        QFETCH(QString, selling);
        QFETCH(QString, currentSelling);
        PurchaseFormItem::Fields fields;
        fields.productId = productId;
        fields.currentCostPrice = currentCost;
        fields.currentSellingPrice = currentSelling;
        fields.unitCostText = unitCost;
        fields.sellingPriceText = selling;
        PurchaseFormItem line(0, fields);
        QTEST(line.costDiffers(), "costDiffers");
        QTEST(line.sellingDiffers(), "sellingDiffers");
    }

    void saveChecks_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("unitCost");
        QTest::addColumn<bool>("withProduct");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("answer");
        QTest::newRow("quantity 0") << "0" << "40" << true << "PAID" << "" << kQuantityRequired;
        QTest::newRow("quantity empty") << "" << "40" << true << "PAID" << "" << kQuantityRequired;
        QTest::newRow("unit cost negative") << "2" << "-1" << true << "PAID" << "" << kQuantityRequired;
        QTest::newRow("unit cost unreadable") << "2" << "4..0" << true << "PAID" << "" << kQuantityRequired;
        // The blank line is given a good quantity and cost, yet it does not count as an item: a
        // product is what makes a line part of the purchase.
        QTest::newRow("no product") << "2" << "40" << false << "PAID" << "" << kItemsRequired;
        // The edited line is 2 × 40 = 80 and the other line costs 0, so the total is 80. A partial
        // payment must lie strictly between 0 and the total; 80 is already payment in full.
        QTest::newRow("partial equal to total") << "2" << "40" << true << "PARTIAL" << "80" << kPartialInvalid;
        QTest::newRow("partial 0") << "2" << "40" << true << "PARTIAL" << "0" << kPartialInvalid;
        QTest::newRow("partial two points") << "2" << "40" << true << "PARTIAL" << "1.2.3" << kPartialInvalid;
        QTest::newRow("partial empty") << "2" << "40" << true << "PARTIAL" << "" << kPartialInvalid;
    }

    void saveChecks()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, unitCost);
        QFETCH(bool, withProduct);
        QFETCH(QString, status);
        QFETCH(QString, paid);
        QFETCH(QString, answer);
        auto f = form();
        if (withProduct) {
            f->applyScanned(product("p1"));
            // A second, valid line does not hide the invalid one.
            f->applyPrefill(product("p2"));
        }
        // The prefill puts p2 on top, so the last line is p1, the one that receives the row's
        // values. Without products it is the blank starting line.
        PurchaseFormItem *line = f->itemAt(f->itemCount() - 1);
        line->setQuantityText(quantity);
        line->setUnitCostText(unitCost);
        if (withProduct)
            f->itemAt(0)->setUnitCostText("0");
        f->setPaymentStatus(status);
        f->paidAmountController()->setText(paid);
        // Created after the edits, so it sees the save alone. A refused save never enters the
        // saving state, which is why no signal is expected.
        QSignalSpy changed(f.get(), &PurchaseNewProvider::changed);
        QCOMPARE(awaitTask(saveOf(*f)), std::optional<QString>(answer));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!f->saving());
        QCOMPARE(backend().count("POST", "/stock-purchases"), 0);
    }

    void payloadOnTheWire_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QByteArray>("body");
        // The form lists the later scan first.
        const QByteArray items = R"("items":[{"productId":"p2","productName":"Product p2","quantity":1.0,"unitCost":0.2,)"
                                 R"("updateStock":false},{"productId":"p1","productName":"Product p1","quantity":2.0,)"
                                 R"("unitCost":40.1,"sellingPrice":55.0,"updateStock":true}]})";
        // The total is 2 × 40.1 + 1 × 0.2 = 80.4, and PAID sends that as the paid amount whatever
        // the amount field holds. Today's date carries the shop's clock time, 09:30. The name
        // loses its outer spaces but keeps the inner ones, and the phone goes along because the
        // supplier is new.
        QTest::newRow("paid today, new supplier")
            << "PAID" << "2026-03-12" << " Nur   Mart "
            << QByteArray(R"({"vendorName":"Nur   Mart","vendorPhone":"01711","invoiceNumber":"INV-1",)"
                          R"("purchaseDate":"2026-03-12T09:30:00.000Z","paymentMethod":"BKASH","paymentStatus":"PAID",)"
                          R"("paidAmount":80.4,"notes":"late","totalAmount":80.4,"updateCostPrice":true,)")
                   + items;
        // UNPAID sends CREDIT and 0.0 in place of the chosen BKASH and the typed 40.2. A date
        // other than today goes out without a time, and the phone is left out because the name
        // matches a known supplier.
        QTest::newRow("unpaid yesterday, known supplier")
            << "UNPAID" << "2026-03-11" << "rahim store"
            << QByteArray(R"({"vendorName":"rahim store","invoiceNumber":"INV-1","purchaseDate":"2026-03-11",)"
                          R"("paymentMethod":"CREDIT","paymentStatus":"UNPAID","paidAmount":0.0,"notes":"late",)"
                          R"("totalAmount":80.4,"updateCostPrice":true,)")
                   + items;
        // Here alone the typed 40.2 is sent as the paid amount. With no supplier name both the
        // name and the phone are left out, although a phone was typed.
        QTest::newRow("partial, no supplier")
            << "PARTIAL" << "2026-03-12" << ""
            << QByteArray(R"({"invoiceNumber":"INV-1","purchaseDate":"2026-03-12T09:30:00.000Z","paymentMethod":"BKASH",)"
                          R"("paymentStatus":"PARTIAL","paidAmount":40.2,"notes":"late","totalAmount":80.4,)"
                          R"("updateCostPrice":true,)")
                   + items;
    }

    // Directly posted (no submitter): keys in order, optional keys left out, the money total
    // rounded to cents (2 × 40.1 + 0.2 is 80.39999… in binary), the form's client id last.
    void payloadOnTheWire()
    {
        QFETCH(QString, status);
        QFETCH(QString, date);
        QFETCH(QString, vendor);
        QFETCH(QByteArray, body);
        backend().on("POST", "/stock-purchases", FakeResponse::json(201, QJsonObject{}));
        auto f = filledForm();
        QVERIFY(f);
        // The cost of p1 has to be set before the scan, since the scan puts p2 at index 0 and the
        // calls after it address that line.
        f->itemAt(0)->setUnitCostText("40.1");
        f->applyScanned(product("p2", 0.5));
        // Lines without a product are neither sent nor invalid.
        f->itemAt(0)->setQuantityText(" 1 ");
        f->itemAt(0)->setUnitCostText("0.2");
        // An unreadable selling price does not block the save; the key is left out for this line,
        // while p1 still sends its 55.0.
        f->itemAt(0)->setSellingPriceText("abc");
        f->toggleUpdateStock(0, false);
        f->vendorNameController()->setText(vendor);
        f->vendorPhoneController()->setText(" 01711 ");
        f->invoiceNumberController()->setText(" INV-1 ");
        f->notesController()->setText(" late ");
        f->setPaymentMethod("BKASH");
        f->setPaymentStatus(status);
        f->setPurchaseDate(date);
        f->paidAmountController()->setText("40.2");
        QSignalSpy changed(f.get(), &PurchaseNewProvider::changed);
        QCOMPARE(awaitTask(saveOf(*f)), std::nullopt);
        QCOMPARE(changed.count(), 2); // start and end
        QVERIFY(!f->saving());
        QVERIFY(!f->savedOffline());
        // Asking for index 0 this way returns an empty request if none was sent, so the checks
        // below fail instead of reading past the end of the list.
        const RecordedRequest request = backend().requestsTo("POST", "/stock-purchases").value(0);
        const QString syncId = syncIdOf(request);
        QCOMPARE(QUuid(syncId).version(), QUuid::Random);
        // The closing brace of the expected body is cut off and the id, which differs from run to
        // run, is added before a new one. Comparing bytes instead of parsed JSON pins the key
        // order and number forms such as 2.0.
        QCOMPARE(request.body, body.chopped(1) + ",\"offlineSyncId\":\"" + syncId.toUtf8() + "\"}");
        // The form is kept after a save.
        QCOMPARE(f->itemCount(), 2);
    }

    void failedSaveKeepsInput()
    {
        backend().on("POST", "/stock-purchases", FakeResponse::error(400, "BAD", "Product is archived"));
        auto f = filledForm();
        QVERIFY(f);
        ReportedErrors reported;
        // The server's own message reaches the user here; the fallback text passed to save is for
        // failures that bring none, as the outbox test shows.
        QCOMPARE(awaitTask(saveOf(*f)), std::optional<QString>("Product is archived"));
        QVERIFY(reported.anyContext("PurchaseNewProvider.save"));
        QVERIFY(!f->saving());
        QCOMPARE(f->itemAt(0)->quantityText(), QStringLiteral("2"));
        // Saved on a second try, under the same client id; the next save is another purchase.
        backend().on("POST", "/stock-purchases", FakeResponse::json(201, QJsonObject{}));
        // The three posts carry ids A, A, B. A failure keeps the id so that the retry can be
        // recognised as the same purchase, and a success ends its use, so saving the same form
        // again is a new purchase.
        QCOMPARE(awaitTask(saveOf(*f)), std::nullopt);
        QCOMPARE(awaitTask(saveOf(*f)), std::nullopt);
        const QList<RecordedRequest> posts = backend().requestsTo("POST", "/stock-purchases");
        QCOMPARE(posts.size(), 3);
        QCOMPARE(syncIdOf(posts[1]), syncIdOf(posts[0]));
        QVERIFY(syncIdOf(posts[2]) != syncIdOf(posts[1]));
    }

    // A direct post whose answer was lost (the server recorded the purchase, then the
    // connection closed) goes out once, and the form's next try, after a detour through the
    // draft too, carries the same id: the purchase is recorded once.
    void directSaveRetriedAfterALostAnswerIsRecordedOnce()
    {
        m_clock.reset(); // the rig brings its own clock
        SyncRig rig;
        rig.clock.set(shopMorning());
        int answered = 0;
        rig.backend.on("POST", "/stock-purchases", [&](const RecordedRequest &request) {
            // The request is handled before the answer is chosen, so the purchase is recorded even
            // when the connection is then dropped. The counter makes this happen to the first post
            // alone.
            const FakeResponse recorded = rig.writes->handle(request, QStringLiteral("/stock-purchases"));
            return answered++ == 0 ? FakeResponse::dropped() : recorded;
        });
        Preferences prefs; // no active store: posted directly
        Product demo = product("p-rice-5kg");
        demo.name = "Rice 5 kg";
        auto first = std::make_unique<PurchaseNewProvider>(rig.db.get(), kZone, nullptr, *rig.client, prefs, *m_timers);
        first->applyPrefill(demo);

        ReportedErrors reported;
        QCOMPARE(awaitTask(saveOf(*first)), std::optional<QString>("errors.noInternet"));
        // One request after the lost answer shows that the client does not repeat a post on its
        // own; trying again is left to the user.
        QCOMPARE(rig.backend.count("POST", "/stock-purchases"), 1);
        QCOMPARE(rig.writes->count(), 1);

        // The draft has to carry the client id along with the input. If the second form made a new
        // id, the server would take its post for another purchase and the count below would be 2.
        first->stashDraft();
        first.reset();
        PurchaseNewProvider again(rig.db.get(), kZone, nullptr, *rig.client, prefs, *m_timers);
        QCOMPARE(awaitTask(saveOf(again)), std::nullopt);
        QList<RecordedRequest> posts = rig.backend.requestsTo("POST", "/stock-purchases");
        QCOMPARE(posts.size(), 2);
        QCOMPARE(syncIdOf(posts[1]), syncIdOf(posts[0]));
        QCOMPARE(rig.writes->count(), 1);

        QCOMPARE(awaitTask(saveOf(again)), std::nullopt);
        // The earlier list is a snapshot, so it is fetched again before the third post is read.
        posts = rig.backend.requestsTo("POST", "/stock-purchases");
        QVERIFY(syncIdOf(posts[2]) != syncIdOf(posts[1]));
        QCOMPARE(rig.writes->count(), 2);
    }

    // With a submitter and a store the purchase goes through the outbox, "offlineSyncId" last;
    // offline it waits there and the form says so; without a store it is posted directly.
    void saveThroughTheOutbox()
    {
        m_clock.reset(); // the rig brings its own clock
        SyncRig rig;
        rig.clock.set(shopMorning());
        seedDemoShop(rig.backend);
        Preferences prefs;
        // The submitter writes to the same database the test reads, so the outbox rows can be
        // checked directly through the rig.
        SaleSubmitter submitter(*rig.db, *rig.engine);
        auto make = [&] {
            return std::make_unique<PurchaseNewProvider>(rig.db.get(), kZone, &submitter, *rig.client, prefs,
                                                         *m_timers);
        };
        Product demo = product("p-rice-5kg");
        demo.name = "Rice 5 kg";

        // No active store: posted directly, with the form's own client id.
        auto direct = make();
        direct->applyPrefill(demo);
        QCOMPARE(awaitTask(saveOf(*direct)), std::nullopt);
        QVERIFY(!syncIdOf(rig.backend.requestsTo("POST", "/stock-purchases").last()).isEmpty());
        // An empty outbox shows that the direct post passed it by, although the form was given a
        // submitter.
        QCOMPARE(awaitTask(rig.db->pendingCount()), 0);

        prefs.setString("active_store_id", kStore);
        auto online = make();
        online->applyPrefill(demo);
        QCOMPARE(awaitTask(saveOf(*online)), std::nullopt);
        QVERIFY(!online->savedOffline());
        const QByteArray body = rig.backend.requestsTo("POST", "/stock-purchases").last().body;
        QVERIFY(body.contains("\"items\":[{\"productId\":\"p-rice-5kg\""));
        QVERIFY(body.contains("}],\"offlineSyncId\":\"")); // plain literals: moc misreads these raw strings
        QVERIFY(body.endsWith("\"}"));

        // Offline: kept in the outbox, once; a second try of the same form queues its own row.
        rig.connectivity.set({ConnectivityResult::None});
        rig.client->setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9/api")));
        auto offline = make();
        offline->applyPrefill(demo);
        QCOMPARE(awaitTask(saveOf(*offline)), std::nullopt);
        // Being queued counts as a successful save with no message; this flag is what tells the
        // user that the purchase is still waiting. For the online form above it stayed false
        // because the purchase was delivered at once.
        QVERIFY(offline->savedOffline());
        const QList<OutboxData> rows = awaitTask(rig.db->unsentRows());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].kind, QStringLiteral("purchase"));
        QCOMPARE(rows[0].endpoint, QStringLiteral("/stock-purchases"));

        // The outbox cannot be written: the fallback text, nothing claimed as saved.
        {
            // A second connection to the same file removes the table behind the form's back. The
            // inner scope closes it before the save, so the failure comes from the missing table
            // and not from a connection still open.
            SqliteConnection raw(rig.db->filePath());
            raw.exec("DROP TABLE sales_outbox");
        }
        ReportedErrors reported;
        QCOMPARE(awaitTask(saveOf(*offline)), std::optional<QString>(kCreateError));
        // The flag was true after the save before, so it has to be cleared by the new attempt.
        // Left standing, it would claim that the failed purchase is queued.
        QVERIFY(!offline->savedOffline());
        QVERIFY(reported.anyContext("PurchaseNewProvider.save"));
    }

    void draftComesBackOnce()
    {
        answerSuppliers();
        auto f = filledForm();
        QVERIFY(f);
        // The stray spaces are deliberate input: the draft must return the text exactly as typed,
        // as trimming belongs to saving and matching.
        f->vendorNameController()->setText(" Karim ");
        f->vendorPhoneController()->setText("01711");
        f->invoiceNumberController()->setText("INV-7 ");
        f->setPurchaseDate("2026-03-10");
        f->setPaymentStatus("PARTIAL");
        f->setPaymentMethod("NAGAD");
        f->paidAmountController()->setText("5 ");
        f->notesController()->setText(" n ");
        f->itemAt(0)->setSellingPriceText("60 ");
        f->toggleUpdateStock(0, false);
        // The stash has to come before dispose, which empties the list of lines; the other way
        // round there would be no line left to keep.
        f->stashDraft();
        f->dispose();
        f.reset();

        auto back = form();
        // The new form takes the draft while it is being built and clears it, so the form built
        // later in this test starts fresh.
        QVERIFY(!PurchaseNewProvider::hasDraft());
        QCOMPARE(back->vendorNameController()->text(), QStringLiteral(" Karim "));
        // The phone is the one text field that the draft does not bring back.
        QCOMPARE(back->vendorPhoneController()->text(), QString());
        QCOMPARE(back->invoiceNumberController()->text(), QStringLiteral("INV-7 "));
        QCOMPARE(back->purchaseDate(), QStringLiteral("2026-03-10"));
        QCOMPARE(back->paymentStatus(), QStringLiteral("PARTIAL"));
        QCOMPARE(back->paymentMethod(), QStringLiteral("NAGAD"));
        QCOMPARE(back->paidAmountController()->text(), QStringLiteral("5 "));
        QCOMPARE(back->notesController()->text(), QStringLiteral(" n "));
        QCOMPARE(back->itemCount(), 1);
        const PurchaseFormItem *line = back->itemAt(0);
        QCOMPARE(line->productId(), QStringLiteral("p1"));
        QCOMPARE(line->quantityText(), QStringLiteral("2"));
        QCOMPARE(line->sellingPriceText(), QStringLiteral("60 "));
        QCOMPARE(line->currentCostPrice(), QStringLiteral("40"));
        QVERIFY(!line->updateStock());
        // A restored invoice starts no check until it is edited; restored lines are followed.
        m_timers->advance(std::chrono::milliseconds(1000));
        QCOMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 0);
        // The restored line must be connected to the new form just like a line added by hand, or
        // editing it would leave the form silent.
        QSignalSpy changed(back.get(), &PurchaseNewProvider::changed);
        back->itemAt(0)->setQuantityText("3");
        QCOMPARE(changed.count(), 1);

        auto fresh = form();
        QCOMPARE(fresh->invoiceNumberController()->text(), QString());
        QCOMPARE(fresh->purchaseDate(), QStringLiteral("2026-03-12"));

        // A line missing its keys: empty texts, stock raised.
        std::unique_ptr<PurchaseFormItem> bare(PurchaseFormItem::fromDraft(0, {}));
        QVERIFY(bare->productId().isEmpty() && bare->quantityText().isEmpty());
        QVERIFY(bare->updateStock());
        QVERIFY(!PurchaseNewProvider::hasDraft());
    }

    void supplierProductsMostBoughtFirst()
    {
        answerSuppliers();
        // The answer is set for the route pattern, so it serves any supplier, while the counts
        // further down use the concrete path and so show which supplier was asked about.
        backend().on("GET", "/suppliers/:id/products",
                     FakeResponse::json(QJsonArray{
                         QJsonObject{{"productId", "a"}, {"productName", "A"}, {"timesBought", 1}, {"lastPurchasedAt", "2026-03-01"}},
                         QJsonObject{{"productId", "gone"}, {"productName", "G"}, {"timesBought", 9}, {"lastPurchasedAt", "2026-01-01"}},
                         QJsonObject{{"productId", "b"}, {"productName", "B"}, {"timesBought", 3}, {"lastPurchasedAt", "2026-02-01"}},
                         QJsonObject{{"productId", "c"}, {"productName", "C"}, {"timesBought", 3}, {"lastPurchasedAt", "2026-02-09"}},
                     }));
        auto f = form();
        QTRY_VERIFY(f->suppliersLoaded());
        QStringList asked;
        // The lambda is a coroutine: its capture lives in the function object, not in the
        // coroutine's frame, so the object must outlive each running task. Taking the id by value
        // gives the frame its own copy.
        PurchaseNewProvider::FindProduct find = [&asked](QString id) -> QCoro::Task<std::optional<Product>> {
            asked.append(id);
            if (id == QLatin1String("gone"))
                co_return std::nullopt;
            co_return product(id);
        };
        QVERIFY(awaitTask(f->supplierProducts(find)).isEmpty()); // no supplier matched
        f->vendorNameController()->setText("rahim store");
        auto ids = [](const QList<Product> &list) {
            QStringList out;
            for (const Product &p : list)
                out.append(p.id);
            return out;
        };
        QCOMPARE(ids(awaitTask(f->supplierProducts(find))), (QStringList{"c", "b", "a"}));
        // The lookups run in sorted order: most bought first, and for the tie at 3 the later
        // purchase first, so c comes before b. The product that is not found is asked for and then
        // skipped. Four entries also show that the call without a supplier looked up nothing.
        QCOMPARE(asked, (QStringList{"gone", "c", "b", "a"}));
        // The cache answers every later call whole (the third "Add item" and on).
        for (int call = 0; call < 3; ++call)
            QCOMPARE(ids(awaitTask(f->supplierProducts(find))), (QStringList{"c", "b", "a"}));
        QCOMPARE(backend().requestsTo("GET", "/suppliers/s2/products").size(), 1);

        // Another supplier whose products fail: reported, empty, asked again next time.
        backend().on("GET", "/suppliers/:id/products", FakeResponse::error(500, "BOOM", "x"));
        f->vendorNameController()->setText("Karim Traders");
        ReportedErrors reported;
        QVERIFY(awaitTask(f->supplierProducts(find)).isEmpty());
        QVERIFY(awaitTask(f->supplierProducts(find)).isEmpty());
        // Two calls give two reports and two requests: a failure is not kept, unlike the
        // successful answer above, which served four calls with one request.
        QCOMPARE(reported.contexts.filter("PurchaseNewProvider.supplierProducts").size(), 2);
        QCOMPARE(backend().requestsTo("GET", "/suppliers/s1/products").size(), 2);
    }

    // After dispose nothing notifies, the pending check is dropped, and late answers are not
    // written into the form.
    void disposedFormTakesNoAnswers()
    {
        backend().on("GET", "/stock-purchases/vendors", FakeResponse::json(QJsonArray{"Late"}).after(200));
        backend().on("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("s1", "Karim")}));
        auto f = form();
        f->invoiceNumberController()->setText("INV-1");
        // The one active timer is the wait for the duplicate check started by the invoice number,
        // so a count of 0 after dispose means that it was cancelled.
        QCOMPARE(m_timers->activeCount(), 1);
        QSignalSpy changed(f.get(), &PurchaseNewProvider::changed);
        f->dispose();
        QCOMPARE(m_timers->activeCount(), 0);
        QCOMPARE(f->itemCount(), 0);
        // The text controllers can still be used between dispose and destruction, so late edits
        // must be harmless: no signal and no new wait.
        f->invoiceNumberController()->setText("INV-2");
        f->setPurchaseDate("2026-03-01");
        // Twice the 200 ms delay, so the vendor answer arrives while the disposed form still
        // exists. The suppliers are never requested, because the load ends at that answer.
        QTest::qWait(400);
        QCOMPARE(changed.count(), 0);
        QVERIFY(f->vendorNames().isEmpty());
        QCOMPARE(backend().count("GET", "/suppliers"), 0);
        QCOMPARE(backend().count("GET", "/stock-purchases/duplicate-invoice"), 0);
        // Destroyed while a request is in flight: nothing breaks when it lands.
        auto gone = form();
        // This form is destroyed without dispose being called first, so destruction alone must
        // cope with the open request. The real wait keeps the event loop running until the answer
        // has arrived.
        gone.reset();
        QTest::qWait(300);
    }
};

// The tests need an event loop for HTTP and coroutines but no window system, so the main without a
// GUI is enough. The moc include below is required because the Q_OBJECT class is defined in a
// .cpp.
QTEST_GUILESS_MAIN(TestPurchaseNewProvider)
#include "test_purchase_new_provider.moc"
