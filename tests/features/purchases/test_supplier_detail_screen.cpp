// A supplier's page as a person uses it, offscreen against the demo shop: the book column and
// its contacts (copy, call, message, add a phone), the tabs, the history page by page with
// answers out of order, the products to buy again with the search and the picks, the ways to a
// new purchase, the dues ticked and paid in one go (the sheet confirmed, dismissed or tapped
// twice), and a store switch that leaves nothing of the old store payable.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "features/purchases/screens/supplier_detail_state.h"
#include "platform/completer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

QJsonObject purchaseJson(const QString &id, double total, double paid, const QString &date = "2025-03-10T10:00:00.000Z")
{
    return QJsonObject{{"id", id},
                       {"storeId", "st-demo-main"},
                       {"userId", "u-1"},
                       {"supplierId", "sup-rahman"},
                       {"invoiceNumber", "INV-" + id},
                       {"purchaseDate", date},
                       {"totalAmount", total},
                       {"paidAmount", paid},
                       {"paymentStatus", paid <= 0 ? "UNPAID" : paid >= total ? "PAID" : "PARTIAL"},
                       {"createdAt", date},
                       {"updatedAt", date}};
}

FakeResponse pageOf(const QJsonArray &rows, qint64 totalPages)
{
    return FakeResponse::json(QJsonObject{{"data", rows}, {"total", rows.size()}, {"totalPages", totalPages}});
}

QJsonArray products(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{"productId", QStringLiteral("p%1").arg(i)},
                                {"productName", i % 2 ? QStringLiteral("Tea %1").arg(i) : QStringLiteral("Rice %1").arg(i)},
                                {"lastUnitCost", 10.5 + i},
                                {"lastPurchasedAt", "2025-03-05T10:00:00.000Z"},
                                {"timesBought", i + 1}});
    return list;
}

} // namespace

class TestSupplierDetailScreen : public DemoShopScreenTest {
    Q_OBJECT

    RecordingNavigator m_navigator{QStringLiteral("/suppliers/sup-rahman")};
    RecordingUrlLauncher m_launcher;
    // The bulk pay sheet double: what it was asked, and its answer (held while `m_hold`).
    QList<QPair<int, double>> m_sheetAsked;
    std::optional<QString> m_sheetAnswer;
    bool m_hold = false;
    Completer<std::optional<QString>> m_held;
    // The edit dialog double's answer.
    std::optional<Supplier> m_edited;
    int m_editAsked = 0;

    bool load(const QString &supplierId, int width = 1280)
    {
        if (!openScreen("features/purchases/screens/SupplierDetailScreen.qml", {{"supplierId", supplierId}}))
            return false;
        SupplierDetailState *d = detail();
        d->setNavigator(&m_navigator);
        d->setLauncher(&m_launcher);
        d->setBulkPaySheet([this](QObject *, int count, std::optional<QString>, QString, double total)
                               -> QCoro::Task<std::optional<QString>> {
            m_sheetAsked.append({count, total});
            if (m_hold) {
                const Completer<std::optional<QString>> held = m_held;
                const std::optional<QString> chosen = co_await held;
                co_return chosen;
            }
            co_return m_sheetAnswer;
        });
        d->setFormDialog([this](QObject *, std::optional<QString>, std::optional<Supplier>)
                             -> QCoro::Task<std::optional<Supplier>> {
            ++m_editAsked;
            co_return m_edited;
        });
        return showAt(*m_view, QSize(width, 800)) &&
               QTest::qWaitFor([d] { return !d->loadingSupplier() && !d->loadingDue() && !d->loadingHistory(); }, 5000);
    }
    SupplierDetailState *detail() const
    {
        return m_view->rootObject()->property("detail").value<SupplierDetailState *>();
    }
    QStringList dueIds() const
    {
        QStringList ids;
        for (const StockPurchase &p : detail()->due())
            ids.append(p.id);
        return ids;
    }
    // The query a route of "/purchases/new" would read from a location.
    static std::optional<QString> queryOf(const QString &location, const QString &key)
    {
        return Location::parse(location).queryValue(key);
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        QVERIFY(openDemoShop("STOCK_MANAGER"));
        catchToasts();
        m_navigator.visited.clear();
        m_launcher.launched.clear();
        m_sheetAsked.clear();
        m_sheetAnswer = QStringLiteral("CASH");
        m_hold = false;
        m_held = Completer<std::optional<QString>>();
        m_edited.reset();
        m_editAsked = 0;
    }

    void cleanup() { closeDemoShop(); }

    // ---- the ways to a new purchase

    // Each value is one encoded value: the router reads back exactly what was put in.
    void newPurchaseLocations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("plain") << "Rahman Wholesale" << QStringList{"p1", "p2"};
        QTest::newRow("&, # and +") << "A&B #1 C++" << QStringList{"a+b", "c d"};
        QTest::newRow("Bengali") << QString::fromUtf8("রহমান ট্রেডার্স") << QStringList{"p%1"};
    }
    void newPurchaseLocations()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, ids);
        const QString single = supplierNewPurchaseLocation(name);
        QVERIFY(single.startsWith("/purchases/new?"));
        QCOMPARE(queryOf(single, "supplier"), std::optional<QString>(name));
        QCOMPARE(queryOf(single, "productIds"), std::nullopt);
        const QString again = withReturnTo(supplierBuyAgainLocation(name, ids), "/suppliers/s1");
        QCOMPARE(queryOf(again, "supplier"), std::optional<QString>(name));
        QCOMPARE(queryOf(again, "productIds"), std::optional<QString>(ids.join(',')));
        QCOMPARE(queryOf(again, "returnTo"), std::optional<QString>("/suppliers/s1"));
    }

    // ---- the page

    // Rahman of the demo shop: what is owed, the figures, the contacts, notes, the due tab's
    // count and rows, the history; the wide phone button copies the number.
    void theBookColumnAndTabs()
    {
        RecordingClipboard clipboard;
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        QVERIFY(d->hasSupplier());
        const QVariantMap s = d->supplierView();
        QCOMPARE(s.value("name").toString(), QStringLiteral("Rahman Wholesale"));
        QVERIFY(s.value("owes").toBool());
        QVERIFY(shown("supplierOwedAmount"));
        QVERIFY(!shown("supplierSettled"));
        QVERIFY(shown("supplierNotes"));
        QVERIFY(shown("supplierCopyPhone"));
        QVERIFY(!shown("supplierCall"));
        QVERIFY(!shown("supplierAddPhone"));
        QCOMPARE(dueIds(), (QStringList{"pur-1003", "pur-1002"}));
        QCOMPARE(d->tabs().value(0).toMap().value("label").toString(), QStringLiteral("DUE (2)"));
        QCOMPARE(d->tabs().value(1).toMap().value("label").toString(), text("suppliers.tabPurchases").toUpper());
        QVERIFY(shown("supplierDueRow0"));
        QVERIFY(!shown("supplierPayBar"));
        shoot("supplier-1280.png");

        click("supplierCopyPhone");
        QCOMPARE(clipboard.texts, QStringList{"+8801911000010"});
        QVERIFY(toasts().contains(text("pay.copied")));

        d->setTab("purchases");
        QTRY_VERIFY(shown("supplierHistoryRow0"));
        QCOMPARE(d->history().size(), 2);
        QVERIFY(!shown("supplierHistoryPager"));
        click("supplierHistoryRow0");
        QCOMPARE(m_navigator.visited.value(0),
                 withReturnTo("/purchases/" + d->history().first().id, "/suppliers/sup-rahman"));

        d->newPurchase();
        QCOMPARE(queryOf(m_navigator.visited.value(1), "supplier"), std::optional<QString>("Rahman Wholesale"));
        QVERIFY(m_navigator.visited.value(1).startsWith("/purchases/new?"));
    }

    // Below 768 the phone is called instead of copied; the message button opens the
    // messaging link for the number.
    void narrowContacts()
    {
        QVERIFY(load("sup-rahman", 400));
        QVERIFY(shown("supplierCall"));
        QVERIFY(!shown("supplierCopyPhone"));
        click("supplierCall");
        QTRY_COMPARE(m_launcher.launched.size(), 1);
        QCOMPARE(m_launcher.launched.first().toString(), QStringLiteral("tel:+8801911000010"));
        click("supplierMessage");
        QTRY_COMPARE(m_launcher.launched.size(), 2);
        QCOMPARE(m_launcher.launched.last().scheme(), QStringLiteral("https"));
        QVERIFY(m_launcher.launched.last().toString().contains("8801911000010"));
        shoot("supplier-400.png");
    }

    // Without a phone only "add phone" shows, which edits; the saved phone brings the contact
    // buttons at once, without a reload.
    void addingAPhoneShowsTheContacts()
    {
        QVERIFY(load("sup-city"));
        QVERIFY(shown("supplierAddPhone"));
        QVERIFY(!shown("supplierContacts"));
        QVERIFY(!shown("supplierNotes"));
        Supplier saved = *detail()->supplier();
        saved.phone = QStringLiteral("01700000000");
        m_edited = saved;
        const int reads = backend().count("GET", "/suppliers/:id");
        click("supplierAddPhone");
        QTRY_VERIFY(shown("supplierContacts"));
        QCOMPARE(m_editAsked, 1);
        QVERIFY(!shown("supplierAddPhone"));
        QVERIFY(shown("supplierCopyPhone"));
        QCOMPARE(backend().count("GET", "/suppliers/:id"), reads);
        QCOMPARE(item("supplierDetailSubtitle")->property("text").toString(), QStringLiteral("01700000000"));
    }

    // A supplier that fails to load: the header and the error view; the retry loads it.
    void aFailedSupplierCanBeRetried()
    {
        backend().enqueue("GET", "/suppliers/:id", FakeResponse::error(500, "BOOM", "Server is down"));
        QVERIFY(load("sup-rahman"));
        QVERIFY(!detail()->hasSupplier());
        QVERIFY(shown("supplierDetailError"));
        QCOMPARE(detail()->errorText(), QStringLiteral("Server is down"));
        detail()->retry();
        QTRY_VERIFY(detail()->hasSupplier());
        QVERIFY(!shown("supplierDetailFailed"));
        QVERIFY(shown("supplierDetailFlick"));
    }

    // Pages: one page has no pager; choosing page 2 and then 3 shows page 3 even when page 2's
    // answer comes last, and the old rows stay until the chosen page arrives.
    void historyPagesOutOfOrder()
    {
        backend().on("GET", "/stock-purchases", [](const RecordedRequest &request) {
            if (request.query.queryItemValue("due") == "true")
                return pageOf({}, 1);
            const int page = request.query.queryItemValue("page").toInt();
            return pageOf(QJsonArray{purchaseJson(QStringLiteral("h%1").arg(page), 100, 100)}, 3)
                .after(page == 2 ? 800 : 0);
        });
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        d->setTab("purchases");
        QTRY_VERIFY(shown("supplierHistoryPager"));
        QCOMPARE(d->historyPages(), 3);
        d->goToHistoryPage(2);
        QTest::qWait(100);
        QCOMPARE(d->history().first().id, QStringLiteral("h1"));
        QVERIFY(d->loadingHistory());
        d->goToHistoryPage(3);
        QTRY_COMPARE(d->history().first().id, QStringLiteral("h3"));
        QVERIFY(!d->loadingHistory());
        QTest::qWait(1000);
        QCOMPARE(d->history().first().id, QStringLiteral("h3"));
        QCOMPARE(d->historyPage(), 3);
    }

    void historyRows_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("dueLine");
        QTest::newRow("owing") << "2025-03-10T10:00:00.000Z" << 40.0 << "10 Mar 2025"
                               << "Due: " + formatTotal(60, "en");
        QTest::newRow("paid, a date that does not parse") << "soon" << 100.0 << "soon" << "";
    }
    void historyRows()
    {
        QFETCH(QString, date);
        QFETCH(double, paid);
        QFETCH(QString, day);
        QFETCH(QString, dueLine);
        backend().on("GET", "/stock-purchases", pageOf(QJsonArray{purchaseJson("h1", 100, paid, date)}, 1));
        QVERIFY(load("sup-rahman"));
        const QVariantMap row = detail()->historyRows().value(0).toMap();
        QCOMPARE(row.value("date").toString(), day);
        QCOMPARE(row.value("invoice").toString(), QStringLiteral("#INV-h1"));
        QCOMPARE(row.value("dueLine").toString(), dueLine);
    }

    // A failed first history request leaves the empty line.
    void aFailedHistoryShowsTheEmptyLine()
    {
        backend().on("GET", "/stock-purchases", [](const RecordedRequest &request) {
            return request.query.queryItemValue("due") == "true" ? pageOf({}, 1)
                                                                 : FakeResponse::error(500, "BOOM", "Down");
        });
        QVERIFY(load("sup-rahman"));
        detail()->setTab("purchases");
        QTRY_VERIFY(shown("supplierNoHistory"));
    }

    // ---- products

    // The search from 7 products; select all and none under a search touch only the products
    // shown; the picks keep their order and survive tab changes; the buy bar hands them over.
    void productsToBuyAgain()
    {
        backend().on("GET", "/suppliers/:id/products", FakeResponse::json(products(7)));
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        d->setTab("products");
        QTRY_COMPARE(d->productCount(), 7);
        QVERIFY(d->productSearchShown());
        QTRY_VERIFY(shown("supplierProductSearch"));
        const QVariantMap first = d->productRows().value(0).toMap();
        QCOMPARE(first.value("meta").toString(), trParamsText(1) + QString::fromUtf8(" · 5 Mar 2025"));
        QCOMPARE(first.value("cost").toString(), formatMoney(10.5, "en"));

        d->toggleProduct("p3");
        d->toggleProduct("p0");
        d->setProductSearch("  TEA ");
        QCOMPARE(d->productRows().size(), 3); // p1, p3, p5
        QVERIFY(!d->allShownPicked());
        d->selectAllProducts();
        QCOMPARE(d->pickedProductIds(), (QStringList{"p3", "p0", "p1", "p5"}));
        QVERIFY(d->allShownPicked());
        d->selectAllProducts();
        QCOMPARE(d->pickedProductIds(), QStringList{"p0"});
        d->setProductSearch("nothing like it");
        QTRY_VERIFY(shown("supplierNoProductMatch"));
        QVERIFY(!shown("supplierProductsSelectAll"));

        d->toggleProduct("p6");
        d->toggleProduct("p2");
        QTRY_VERIFY(shown("supplierBuyBar"));
        QCOMPARE(d->bottomRoom(), SupplierDetailState::kBarRoom);
        d->setTab("due");
        QVERIFY(!d->buyBarShown());
        QTRY_VERIFY(!shown("supplierBuyBar"));
        d->setTab("products");
        // A new visit starts without a search; the picks are still there.
        QCOMPARE(d->productSearch(), QString());
        QCOMPARE(d->productRows().size(), 7);
        QTRY_VERIFY(shown("supplierBuyBar"));
        shoot("supplier-products.png");
        click("supplierBuySelected");
        const QString to = m_navigator.visited.value(0);
        QCOMPARE(queryOf(to, "supplier"), std::optional<QString>("Rahman Wholesale"));
        QCOMPARE(queryOf(to, "productIds"), std::optional<QString>("p0,p6,p2"));
        QCOMPARE(queryOf(to, "returnTo"), std::optional<QString>("/suppliers/sup-rahman"));
    }

    void sixProductsHaveNoSearch()
    {
        backend().on("GET", "/suppliers/:id/products", FakeResponse::json(products(6)));
        QVERIFY(load("sup-rahman"));
        detail()->setTab("products");
        QTRY_COMPARE(detail()->productCount(), 6);
        QVERIFY(!detail()->productSearchShown());
        QVERIFY(!shown("supplierProductSearch"));
    }

    // A failed first products request shows "no products"; the next visit asks again.
    void productsAreAskedAgainAfterAFailure()
    {
        backend().enqueue("GET", "/suppliers/:id/products", FakeResponse::error(500, "BOOM", "Down"));
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        QCOMPARE(backend().count("GET", "/suppliers/:id/products"), 0);
        d->setTab("products");
        QTRY_VERIFY(!d->loadingProducts() && backend().count("GET", "/suppliers/:id/products") == 1);
        QVERIFY(!d->productsLoaded());
        QTRY_VERIFY(shown("supplierNoProducts"));
        d->setTab("due");
        d->setTab("products");
        QTRY_VERIFY(d->productsLoaded());
        QCOMPARE(backend().count("GET", "/suppliers/:id/products"), 2);
        QVERIFY(d->productCount() > 0);
    }

    // ---- the dues and their payment

    // Ticking every due purchase, paying in cash: the toast shows the server's figures, the
    // ticks are gone, and the settled purchases leave the due tab and its count.
    void payingEveryDuePurchase()
    {
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        QVERIFY(!d->allDueTicked());
        click("supplierDueSelectAll");
        QVERIFY(d->allDueTicked());
        QCOMPARE(item("supplierDueSelectAll")->property("label").toString(), text("purchases.selectNone"));
        QTRY_VERIFY(shown("supplierPayBar"));
        const double owed = d->due().at(0).outstanding() + d->due().at(1).outstanding();
        QCOMPARE(d->selectedTotal(), QString::number(owed, 'f', 2).toDouble());
        QCOMPARE(d->payCountText(), QStringLiteral("2 purchases selected"));
        shoot("supplier-due-ticked.png");

        click("supplierMarkPaid");
        QTRY_VERIFY(!d->paying());
        QCOMPARE(m_sheetAsked.size(), 1);
        QCOMPARE(m_sheetAsked.first().first, 2);
        const QJsonObject body = backend().requestsTo("POST", "/stock-purchases/payments/bulk").first().json().toObject();
        QCOMPARE(body.value("purchaseIds").toArray(), (QJsonArray{"pur-1003", "pur-1002"}));
        QCOMPARE(body.value("paymentMethod").toString(), QStringLiteral("CASH"));
        QVERIFY(toasts().contains("Paid 2 purchases: " + formatTotal(owed, "en")));
        QVERIFY(d->selectedIds().isEmpty());
        QVERIFY(d->due().isEmpty());
        QCOMPARE(d->tabs().value(0).toMap().value("label").toString(), text("suppliers.tabDue").toUpper());
        QTRY_VERIFY(shown("supplierNoDue"));
        QVERIFY(!shown("supplierDueSelectAll"));
        QVERIFY(!shown("supplierPayBar"));
    }

    // The toast reads the server's count and total, not the client's.
    void theToastTellsTheServersFigures()
    {
        backend().on("POST", "/stock-purchases/payments/bulk",
                      FakeResponse::json(QJsonObject{{"paidCount", 5}, {"totalPaid", 1.5}}));
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        d->toggleDue("pur-1003");
        const int reads = backend().count("GET", "/suppliers/:id");
        d->pay();
        QTRY_VERIFY(!d->paying());
        QVERIFY(toasts().contains("Paid 5 purchases: " + formatTotal(1.5, "en")));
        QVERIFY(d->selectedIds().isEmpty());
        QCOMPARE(backend().count("GET", "/suppliers/:id"), reads + 1);
    }

    // Ticks and the select button: a row's open button opens without ticking; two of three
    // ticked, select all ticks all three; ticks of purchases no longer due do not count.
    void selection()
    {
        backend().on("GET", "/stock-purchases", [](const RecordedRequest &request) {
            if (request.query.queryItemValue("due") != "true")
                return pageOf({}, 1);
            return pageOf(QJsonArray{purchaseJson("d1", 100.105, 0), purchaseJson("d2", 50, 49.999),
                                     purchaseJson("d3", 20.20, 0), purchaseJson("d4", 70, 0.333)},
                          1);
        });
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        // 50 - 49.999 rounds to 0.00: not due.
        QCOMPARE(dueIds(), (QStringList{"d1", "d3", "d4"}));
        click("supplierDueOpen");
        QCOMPARE(m_navigator.visited.value(0), withReturnTo("/purchases/d1", "/suppliers/sup-rahman"));
        QVERIFY(d->selectedIds().isEmpty());
        d->toggleDue("d1");
        d->toggleDue("d4");
        d->toggleDue("gone");
        QCOMPARE(d->selectedCount(), 2);
        QCOMPARE(d->selectedTotal(), QString::number(100.11 + 69.67, 'f', 2).toDouble());
        QVERIFY(!d->allDueTicked());
        d->selectAllDue();
        QCOMPARE(d->selectedCount(), 3);
        d->selectAllDue();
        QVERIFY(d->selectedIds().isEmpty()); // emptied completely, "gone" included
        d->toggleDue("d3");
        d->setTab("products");
        d->setTab("due");
        QCOMPARE(d->selectedCount(), 1);
        QVERIFY(d->payBarShown());
        QVERIFY(d->dueRows().value(1).toMap().value("ticked").toBool());
    }

    // Two quick taps open one sheet and, once confirmed, post once. A dismissed sheet keeps the
    // ticks, calls nothing and lets the next tap open the sheet again.
    void oneSheetAtATime()
    {
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        d->selectAllDue();
        m_hold = true;
        d->pay();
        d->pay();
        QTRY_COMPARE(m_sheetAsked.size(), 1);
        QVERIFY(d->paying());
        QVERIFY(!d->canPay());
        QTest::qWait(50);
        QCOMPARE(m_sheetAsked.size(), 1);
        m_held.complete(std::nullopt);
        QTRY_VERIFY(!d->paying());
        QCOMPARE(d->selectedCount(), 2);
        QCOMPARE(backend().count("POST", "/stock-purchases/payments/bulk"), 0);

        m_held = Completer<std::optional<QString>>();
        d->pay();
        d->pay();
        QTRY_COMPARE(m_sheetAsked.size(), 2);
        m_held.complete(QStringLiteral("CASH"));
        QTRY_VERIFY(!d->paying());
        QCOMPARE(backend().count("POST", "/stock-purchases/payments/bulk"), 1);
    }

    // A failed payment keeps the ticks, shows the server's message and reloads nothing.
    void aFailedPaymentKeepsTheTicks()
    {
        backend().on("POST", "/stock-purchases/payments/bulk", FakeResponse::error(422, "NOPE", "Already settled"));
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        d->selectAllDue();
        const int reads = backend().count("GET", "/suppliers/:id");
        ReportedErrors errors;
        d->pay();
        QTRY_VERIFY(!d->paying());
        QCOMPARE(toasts().value(0), QStringLiteral("Already settled"));
        QCOMPARE(d->selectedCount(), 2);
        QCOMPARE(backend().count("GET", "/suppliers/:id"), reads);
        QVERIFY(errors.count() > 0);
    }

    // A store switch whose due load fails: nothing of the old store's dues is left to tick or
    // pay; the supplier shown stays when its own reload fails too.
    void aStoreSwitchLeavesNothingPayable()
    {
        QVERIFY(load("sup-rahman"));
        SupplierDetailState *d = detail();
        d->selectAllDue();
        QVERIFY(d->payBarShown());
        backend().on("GET", "/stock-purchases", FakeResponse::error(500, "BOOM", "Down"));
        backend().on("GET", "/suppliers/:id", FakeResponse::error(500, "BOOM", "Down"));
        const int requests = backend().count("GET", "/stock-purchases");
        ApiCacheManager::instance().clear();
        appState().bumpStoreGeneration();
        QVERIFY(d->due().isEmpty());
        QVERIFY(d->selectedIds().isEmpty());
        QTRY_COMPARE(backend().count("GET", "/stock-purchases"), requests + 2);
        QTRY_VERIFY(!d->loadingHistory());
        QTest::qWait(100);
        QVERIFY(d->due().isEmpty());
        QVERIFY(!d->payBarShown());
        QTRY_VERIFY(shown("supplierNoDue"));
        d->selectAllDue();
        d->pay();
        QTest::qWait(100);
        QVERIFY(m_sheetAsked.isEmpty());
        QCOMPARE(backend().count("POST", "/stock-purchases/payments/bulk"), 0);
        QVERIFY(d->hasSupplier());
        QVERIFY(!d->hasError());
    }

private:
    static QString trParamsText(int count)
    {
        return text(count == 1 ? "suppliers.boughtTimes.one" : "suppliers.boughtTimes").replace("{{count}}", QString::number(count));
    }
};

QTEST_MAIN(TestSupplierDetailScreen)
#include "test_supplier_detail_screen.moc"
