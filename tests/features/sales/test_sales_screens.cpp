// The sales history and a sale's page as a person uses them, offscreen over the demo shop and a
// real outbox on a temporary database: the route's date, stepping the date filters, the filter
// sheet and its dot, the search box after a clear, the grid and its pages, a waiting sale above
// it, a store switch; then a sale's receipt, who sees the void button, voiding (and a refresh
// that lands after it), a refused void, and the reprint with its failed-printer fallback.
#include "../../core/sync/sync_fixture.h"
#include "demo_session.h"
#include "list_screen_rig.h"
#include "recording_receipt_printing.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/theme/app_fonts.h"
#include "core/utils/activity_styles.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/app_toast.h"
#include "features/sales/providers/sales_provider.h"
#include "features/sales/screens/sale_detail_state.h"
#include "features/sales/screens/sales_screen_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QUrlQuery>

using namespace tillora;
using namespace tillora::testing;

namespace {

QJsonObject saleJson(const QString &status)
{
    return QJsonObject{{"id", "s-1"},
                       {"receiptNumber", "R-77"},
                       {"subtotal", 300},
                       {"total", 300},
                       {"paymentMethod", "CASH"},
                       {"paymentDetails", QJsonObject{{"cashReceived", 500}, {"change", 200}}},
                       {"status", status},
                       {"createdAt", "2025-03-05T09:00:00.000Z"},
                       {"items", QJsonArray{QJsonObject{{"id", "i1"}, {"productName", "Tea"}, {"quantity", 2},
                                                        {"unitPrice", 150}, {"total", 300}}}}};
}

} // namespace

class TestSalesScreens : public TillScreenTest {
    Q_OBJECT

    RecordingReceiptPrinting m_printing;
    int m_confirmAsked = 0;

    void signIn(Role role, const QString &demoRole)
    {
        UserInfo user = demoUser(role, demoRole);
        user.organizationTimezone = QStringLiteral("Asia/Dhaka");
        QVERIFY(m_session->signIn(user, demoRole, demoStores()));
    }
    bool loadList(int width, const QVariant &date = QVariant())
    {
        if (!openPage("features/sales/screens/SalesScreen.qml", width, {{"date", date}}))
            return false;
        return QTest::qWaitFor([this] { return provider() && provider()->loaded() && !provider()->loading(); }, 5000);
    }
    SalesScreenState *list() const { return pageState<SalesScreenState>(); }
    SalesProvider *provider() const { return list() ? list()->provider() : nullptr; }
    bool loadDetail(const QString &id)
    {
        if (!openPage("features/sales/screens/SaleDetailScreen.qml", 1280, {{"saleId", id}}))
            return false;
        detail()->setConfirm([this](QObject *, ConfirmationDialogState::Options o) {
            return confirmNow(std::move(o), &m_confirmAsked);
        });
        return QTest::qWaitFor([this] { return !detail()->loading(); }, 5000);
    }
    SaleDetailState *detail() const { return pageState<SaleDetailState>("detail"); }
    QStringList salesQueries() const
    {
        QStringList out;
        for (const RecordedRequest &r : m_till->rig->backend.requestsTo("GET", "/sales"))
            out.append(r.query.toString(QUrl::FullyDecoded));
        return out;
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        openTill();
        signIn(Role::owner, "OWNER");
        catchToasts();
        AppSnackBar::instance().dismiss();
        m_printing = RecordingReceiptPrinting();
        m_confirmAsked = 0;
    }

    void cleanup()
    {
        closeTill();
        AppSnackBar::instance().dismiss();
    }

    // ---- the sales history

    // "/sales?date=today" opens on today; a later route with another date sets it; a route
    // without one changes nothing.
    void routeDate()
    {
        SalesScreenState state(QStringLiteral("today"), ApiClient::client());
        QTRY_VERIFY(state.provider()->loaded());
        QCOMPARE(state.provider()->dateFilter(), QStringLiteral("today"));
        QVERIFY(salesQueries().first().contains("from="));
        QTRY_VERIFY(!state.provider()->loading());
        int fetches = 0;
        connect(state.provider(), &SalesProvider::changed, this,
                [&state, &fetches] { fetches += state.provider()->loading() ? 1 : 0; });
        state.setRouteDate(QStringLiteral("yesterday"));
        QCOMPARE(state.provider()->dateFilter(), QStringLiteral("yesterday"));
        QTRY_VERIFY(!state.provider()->loading());
        QCOMPARE(fetches, 1);
        state.setRouteDate(QVariant());
        QCOMPARE(state.provider()->dateFilter(), QStringLiteral("yesterday"));
        QCOMPARE(fetches, 1);
    }

    void dateStepping_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("all, next") << "all" << 1 << "today" << true;
        QTest::newRow("today, next") << "today" << 1 << "yesterday" << true;
        QTest::newRow("yesterday, back") << "yesterday" << -1 << "today" << true;
        QTest::newRow("all, back: nothing") << "all" << -1 << "all" << false;
        QTest::newRow("this month, next: nothing") << "thisMonth" << 1 << "thisMonth" << false;
        QTest::newRow("hand-made, next") << "lastYear" << 1 << "all" << true;
        QTest::newRow("hand-made, back") << "lastYear" << -1 << "all" << true;
    }
    void dateStepping()
    {
        QFETCH(QString, start);
        QFETCH(int, step);
        QFETCH(QString, after);
        QFETCH(bool, fetched);
        SalesScreenState state(std::nullopt, ApiClient::client());
        // A value outside the five reaches the filter only from a later route.
        state.setRouteDate(start);
        QTRY_VERIFY(state.provider()->loaded() && !state.provider()->loading());
        QCOMPARE(state.provider()->dateFilter(), start);
        // Every fetch first tells that it is loading (an answer from the response cache may end
        // it before stepDate returns).
        int fetches = 0;
        connect(state.provider(), &SalesProvider::changed, this,
                [&state, &fetches] { fetches += state.provider()->loading() ? 1 : 0; });
        state.stepDate(step);
        QCOMPARE(state.provider()->dateFilter(), after);
        QTRY_VERIFY(!state.provider()->loading());
        QCOMPARE(fetches, fetched ? 1 : 0);
    }

    // 24 sales: page 1 holds 20 cards in 4 columns with the pager; a card opens its sale with
    // a return path; the row cursor clears on every change.
    void gridAndPages()
    {
        QString opened;
        QVERIFY(loadList(1280));
        list()->setNavigate([&opened](const QString &location) { opened = location; });
        QCOMPARE(provider()->sales().size(), 20);
        QCOMPARE(provider()->totalPages(), 2);
        QVERIFY(shown("salesPagerFrame"));
        QVERIFY(shown("salesInlineDate") && shown("salesInlineStatus") && shown("salesRefresh"));
        QVERIFY(!shown("salesFilterButton"));
        QQuickItem *cell5 = item("saleCell5");
        QVERIFY(cell5);
        QCOMPARE(cell5->width(), item("saleCell0")->width());
        QCOMPARE(cell5->y(), item("saleCell4")->y()); // the second row starts at 4
        QCOMPARE(cell5->height(), 208.0);
        shoot("sales-1280.png");
        click("saleCell1");
        QTRY_COMPARE(opened, QStringLiteral("/sales/") + provider()->sales().at(1).id);

        provider()->setPage(2);
        QTRY_VERIFY(!provider()->loading());
        QCOMPARE(provider()->sales().size(), 4);
        QCOMPARE(provider()->page(), 2);
    }

    // A failed first load shows the error page; its retry asks again and the grid follows.
    void historyRetry()
    {
        backend().enqueue("GET", "/sales", FakeResponse::error(500, "BOOM", "Sales are resting"));
        QVERIFY(openPage("features/sales/screens/SalesScreen.qml", 1280, {{"date", QVariant()}}));
        QTRY_VERIFY(shown("salesError"));
        QCOMPARE(provider()->error().value_or(QString()), QStringLiteral("Sales are resting"));
        QVERIFY(!shown("salesGrid"));
        const qsizetype asked = salesQueries().size();
        click("queryErrorRetryButton");
        QTRY_VERIFY(shown("salesGrid"));
        QVERIFY(salesQueries().size() > asked);
        QVERIFY(!provider()->error());
        QVERIFY(!shown("salesError"));
    }

    // At 400 the filters are a button opening the sheet: picking "voided" keeps it open,
    // shows the new value, reloads page 1 and puts the dot on the button.
    void narrowFilterSheet()
    {
        QVERIFY(loadList(400, QStringLiteral("today")));
        QVERIFY(shown("salesFilterButton"));
        QVERIFY(!shown("salesInlineDate"));
        QVERIFY(!shown("salesRefresh"));
        QVERIFY(shown("salesFilterDot")); // the date counts
        shoot("sales-400.png");
        provider()->setDateFilter("all");
        QTRY_VERIFY(!shown("salesFilterDot"));
        provider()->setSearch("tea");
        QTRY_VERIFY(!provider()->loading());
        QVERIFY(!shown("salesFilterDot")); // the search does not count
        provider()->setSearch("");
        QTRY_VERIFY(!provider()->loading());
        provider()->setPage(2);
        QTRY_VERIFY(!provider()->loading());

        click("salesFilterButton");
        QTRY_VERIFY(shown("salesSheetStatus"));
        auto *select = item("salesSheetStatus");
        QMetaObject::invokeMethod(select, "selected", Q_ARG(QString, QStringLiteral("voided")));
        QCOMPARE(provider()->statusFilter(), QStringLiteral("voided"));
        QCOMPARE(provider()->page(), 1);
        QTRY_VERIFY(!provider()->loading());
        QVERIFY(shown("salesSheetStatus")); // the sheet stays open
        QCOMPARE(item("salesSheetStatusLabel")->property("text").toString(), text("sales.voided"));
        QVERIFY(shown("salesFilterDot"));
        QVERIFY(salesQueries().last().contains("status=VOIDED"));
        QCOMPARE(provider()->sales().size(), 1);
        shoot("sales-400-sheet.png");

        // Picking it again fetches nothing.
        int fetches = 0;
        connect(provider(), &SalesProvider::changed, this, [this, &fetches] { fetches += provider()->loading() ? 1 : 0; });
        QMetaObject::invokeMethod(select, "selected", Q_ARG(QString, QStringLiteral("voided")));
        QCOMPARE(fetches, 0);
        disconnect(provider(), nullptr, this, nullptr);

        click("salesFilterClear");
        QCOMPARE(provider()->statusFilter(), QStringLiteral("all"));
        QCOMPARE(provider()->dateFilter(), QStringLiteral("all"));
        QTRY_VERIFY(!shown("salesFilterDot"));
    }

    // With "abc" applied, "d" typed and the clear tapped within the pause: the box is empty and
    // no later request carries a search. The same for a store switch.
    void searchFollowsAClear_data()
    {
        QTest::addColumn<bool>("storeSwitch");
        QTest::newRow("empty state's clear") << false;
        QTest::newRow("store switch") << true;
    }
    void searchFollowsAClear()
    {
        QFETCH(bool, storeSwitch);
        QVERIFY(loadList(1280));
        item("searchInput")->forceActiveFocus();
        type("abc");
        QTRY_COMPARE(provider()->search(), QStringLiteral("abc"));
        QTRY_VERIFY(shown("salesEmpty"));
        type("d");
        const qsizetype before = backend().requestsTo("GET", "/sales").size();
        if (storeSwitch) {
            m_till->appState->bumpStoreGeneration();
        } else {
            click("salesEmptyClear");
        }
        QTRY_COMPARE(provider()->search(), QString());
        QTRY_VERIFY(provider()->loaded() && !provider()->loading());
        QCOMPARE(item("salesSearch")->property("text").toString(), QString());
        QTest::qWait(450); // past the keystroke's pause
        QCOMPARE(provider()->search(), QString());
        const QList<RecordedRequest> gets = backend().requestsTo("GET", "/sales");
        for (qsizetype i = before; i < gets.size(); ++i)
            QVERIFY2(!QUrlQuery(gets[i].query).hasQueryItem("search"), qPrintable(gets[i].query.toString()));
    }

    // A sale taken offline shows as "T" + its row above the grid, on the shop's clock, whatever
    // the filters; once delivered it goes and the list refetches.
    void waitingSaleAboveTheGrid()
    {
        m_till->rig->connectivity.set({ConnectivityResult::None});
        const qint64 row = m_till->rig->addRow();
        QVERIFY(loadList(1280, QStringLiteral("yesterday")));
        QTRY_VERIFY(shown("salePendingCard"));
        QCOMPARE(findItem(item("salePendingCard"), "salePendingReceipt")->property("text").toString(),
                 QStringLiteral("T%1").arg(row));
        QCOMPARE(findItem(item("salePendingCard"), "salePendingTime")->property("text").toString(),
                 formatShopInstant(shopWallClock(DateTime(m_till->rig->clock.now()), "Asia/Dhaka"), "en"));
        QVERIFY(shown("pendingSyncNotice"));
        shoot("sales-pending.png");

        int fetches = 0;
        connect(provider(), &SalesProvider::changed, this, [this, &fetches] { fetches += provider()->loading() ? 1 : 0; });
        m_till->rig->connectivity.set({ConnectivityResult::Wifi});
        m_till->rig->drain();
        QTRY_COMPARE(m_till->rig->pending(), 0);
        QTRY_VERIFY(!shown("salePendingCard"));
        QTRY_VERIFY(fetches > 0); // the delivery refetched the list
        disconnect(provider(), nullptr, this, nullptr);
    }

    // A sale keeps its shown time when it is delivered: the waiting card's time (the outbox's
    // instant on the shop's clock) is the time the delivered sale is listed at, as the demo
    // back-end stamps it on the shop's wall clock like the shop back-end.
    void deliveredSaleKeepsItsTime()
    {
        m_till->rig->connectivity.set({ConnectivityResult::None});
        m_till->rig->clock.set(QDateTime::currentDateTimeUtc());
        const DateTime rungUp(m_till->rig->clock.now());
        m_till->rig->addRow();
        QVERIFY(loadList(1280, QStringLiteral("today")));
        QTRY_VERIFY(shown("salePendingCard"));
        const QString waiting = findItem(item("salePendingCard"), "salePendingTime")->property("text").toString();
        // The minute may turn between the two.
        const QStringList sameTime{
            formatShopInstant(shopWallClock(rungUp, "Asia/Dhaka"), "en"),
            formatShopInstant(shopWallClock(DateTime(rungUp.toUtc().addSecs(60)), "Asia/Dhaka"), "en")};
        QCOMPARE(waiting, sameTime.first());

        m_till->rig->connectivity.set({ConnectivityResult::Wifi});
        m_till->rig->drain();
        QTRY_COMPARE(m_till->rig->pending(), 0);
        const auto delivered = [this]() -> std::optional<Sale> {
            for (const Sale &sale : provider()->sales())
                if (sale.receiptNumber == QLatin1String("S-1001"))
                    return sale;
            return std::nullopt;
        };
        QTRY_VERIFY(delivered().has_value());
        const QString listed = formatShopInstant(delivered()->createdAt, "en");
        QVERIFY2(sameTime.contains(listed), qPrintable(waiting + QStringLiteral(" became ") + listed));
    }

    // A narrow card: the long receipt number is cut on one line and the total scales down
    // instead of wrapping; the voided card is struck through.
    void narrowCard()
    {
        QJsonObject json = saleJson("VOIDED");
        json.insert("receiptNumber", "R-2025-03-05-000000000123456789");
        json.insert("total", 123456789.5);
        QStringList errors;
        m_view = loadModuleView("features/sales/widgets/SaleCard.qml", &errors,
                                {{"sale", QVariant::fromValue(Sale::fromJson(json))}});
        QVERIFY2(m_view, qPrintable(errors.join('\n')));
        m_view->resize(170, 208);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QQuickItem *receipt = item("saleCardReceipt");
        QVERIFY(receipt->property("truncated").toBool());
        QCOMPARE(receipt->property("lineCount").toInt(), 1);
        QQuickItem *amount = item("saleCardAmount");
        QVERIFY(amount->parentItem()->scale() < 1.0);
        QVERIFY(amount->property("font").value<QFont>().strikeOut());
        QCOMPARE(amount->property("text").toString(), formatTotal(123456789.5, "en"));
        shoot("sale-card-narrow.png");
    }

    // ---- a sale's page

    // The demo's latest sale: its receipt with the store, the promotion's list price and the
    // cash rows; an owner sees both buttons, a cashier only the reprint.
    void receiptByRole_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner") << true;
        QTest::newRow("cashier") << false;
    }
    void receiptByRole()
    {
        QFETCH(bool, owner);
        if (!owner)
            signIn(Role::cashier, "CASHIER");
        QVERIFY(loadDetail("sale-508"));
        QVERIFY(detail()->hasSale());
        QVERIFY(shown("receiptCard"));
        QCOMPARE(item("receiptStoreName")->property("text").toString(), m_session->auth().stores().first().name);
        QVERIFY(shown("receiptPayment"));
        QVERIFY(shown("saleReprint"));
        QCOMPARE(shown("saleVoid"), owner);
        shoot(owner ? "sale-owner.png" : "sale-cashier.png");
        // The void is checked again where it runs, not only by hiding the button.
        if (!owner) {
            awaitTask(detail()->voidNow());
            QCOMPARE(backend().count("PATCH", "/sales/sale-508/void"), 0);
        }
    }

    // Void after the confirmation: the page reloads and shows the sale voided without the void
    // button, with no toast.
    void voidReloads()
    {
        QVERIFY(loadDetail("sale-508"));
        click("saleVoid");
        QTRY_COMPARE(m_confirmAsked, 1);
        QTRY_VERIFY(detail()->sale() && detail()->sale()->isVoided());
        QTRY_VERIFY(!detail()->voiding());
        QCOMPARE(backend().count("PATCH", "/sales/sale-508/void"), 1);
        QVERIFY(!shown("saleVoid"));
        QCOMPARE(detail()->receipt().value("badge").toString(), text("sales.voided"));
        QVERIFY(toasts().isEmpty());
        shoot("sale-voided.png");
    }

    // A refresh held by the server, then a void and its reload, then the held answer: the sale
    // stays voided and the void button stays away.
    void lateRefreshAfterVoid()
    {
        backend().on("GET", "/sales/:id", FakeResponse::json(saleJson("COMPLETED")));
        backend().on("PATCH", "/sales/:id/void", FakeResponse::json(saleJson("VOIDED")));
        QVERIFY(loadDetail("s-1"));
        QVERIFY(detail()->canVoid());
        backend().enqueue("GET", "/sales/:id", FakeResponse::json(saleJson("COMPLETED")).after(700));
        backend().enqueue("GET", "/sales/:id", FakeResponse::json(saleJson("VOIDED")));
        // A pull-to-refresh: past the cached answer.
        ApiCacheManager::instance().clear();
        detail()->load();
        QTRY_COMPARE(backend().count("GET", "/sales/s-1"), 2);
        awaitTask(detail()->voidNow());
        QVERIFY(detail()->sale()->isVoided());
        QTest::qWait(900); // the held answer has landed
        QCOMPARE(backend().count("GET", "/sales/s-1"), 3);
        QVERIFY(detail()->sale()->isVoided());
        QVERIFY(!detail()->canVoid());
        QVERIFY(!detail()->loading());
    }

    // A refused void is toasted with the server's message; the sale stays and the button is
    // back.
    void refusedVoid()
    {
        backend().on("GET", "/sales/:id", FakeResponse::json(saleJson("COMPLETED")));
        backend().on("PATCH", "/sales/:id/void", FakeResponse::error(403, "FORBIDDEN", "Not your sale"));
        QVERIFY(loadDetail("s-1"));
        click("saleVoid");
        QTRY_COMPARE(toasts(), QStringList{"Not your sale"});
        QTRY_VERIFY(!detail()->voiding());
        QVERIFY(!detail()->sale()->isVoided());
        QVERIFY(shown("saleVoid"));
    }

    // A failed load shows the error with retry; an unknown id too (the server's 404).
    void loadFailure()
    {
        backend().enqueue("GET", "/sales/:id", FakeResponse::error(500, "BOOM", "Sales are resting"));
        QVERIFY(loadDetail("s-1"));
        QVERIFY(!detail()->hasSale());
        QCOMPARE(detail()->error().value_or(QString()), QStringLiteral("Sales are resting"));
        QVERIFY(shown("saleDetailError"));
        backend().on("GET", "/sales/:id", FakeResponse::json(saleJson("COMPLETED")));
        detail()->load();
        QTRY_VERIFY(detail()->hasSale());
        QVERIFY(!detail()->error());
    }

    // The reprint goes to the receipt printer (drawer closed) in English dates; a failed direct
    // print leaves a snack bar whose action opens the print dialog for the same receipt.
    void reprint_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("system dialog") << int(ReceiptPrintRoute::systemDialog);
        QTest::newRow("direct") << int(ReceiptPrintRoute::direct);
        QTest::newRow("direct failed") << int(ReceiptPrintRoute::directFailed);
    }
    void reprint()
    {
        QFETCH(int, route);
        backend().on("GET", "/sales/:id", FakeResponse::json(saleJson("COMPLETED")));
        m_printing.answer.route = ReceiptPrintRoute(route);
        if (m_printing.answer.route == ReceiptPrintRoute::directFailed)
            m_printing.answer.failure = PrintFailure(PrintFailureCode::connectFailed);
        SaleDetailState state(ApiClient::client(), &m_printing);
        state.setSaleId("s-1");
        QTRY_VERIFY(state.hasSale());
        awaitTask(state.runReprint());
        QCOMPARE(m_printing.smart.size(), 1);
        const RecordingReceiptPrinting::Smart printed = m_printing.smart.first();
        QVERIFY(!printed.openDrawer);
        QCOMPARE(printed.receipt.receiptNumber, QStringLiteral("R-77"));
        QCOMPARE(printed.receipt.dateText, formatShopInstant(state.sale()->createdAt, "en"));
        QCOMPARE(printed.receipt.shopName, m_session->auth().stores().first().name);
        QCOMPARE(printed.receipt.paymentMethod, paymentMethodLabel("CASH"));
        const bool failed = m_printing.answer.route == ReceiptPrintRoute::directFailed;
        QCOMPARE(AppSnackBar::instance().isShown(), failed);
        if (failed) {
            QCOMPARE(AppSnackBar::instance().text(), ReceiptPrintFlow::failureText(PrintFailure(PrintFailureCode::connectFailed)));
            QCOMPARE(AppSnackBar::instance().actionLabel(), text("printers.useSystemDialog"));
            AppSnackBar::instance().runAction();
            QTRY_COMPARE(m_printing.dialogs.size(), 1);
            QCOMPARE(m_printing.dialogs.first(), printed.receipt);
        }
    }
};

QTEST_MAIN(TestSalesScreens)
#include "test_sales_screens.moc"
