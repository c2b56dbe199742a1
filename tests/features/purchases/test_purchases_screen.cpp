// The purchases page as a person uses it, offscreen over the demo shop and a real outbox on a
// temporary database: the status colours, range texts and waiting cards as tables, the
// layout at its width steps, presets and the custom range, the filter sheet and its marker,
// the search box after a reset, what a cashier sees, the list's states, selecting and paying
// in one go through the bulk pay sheet, and a queued purchase that moves from its waiting
// card into the list once delivered.
#include "../../core/sync/sync_fixture.h"

#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/refresh.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/screens/purchases_screen_state.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/purchase_status_badge.h"
#include "features/purchases/widgets/purchases_filter_sheet.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "demo_session.h"
#include "list_screen_rig.h"
#include "view_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>
#include <QUrlQuery>
#include <QUuid>

using namespace tillora;
using namespace tillora::testing;

namespace {

QJsonObject purchaseJson(const QString &id, double total, double paid)
{
    return QJsonObject{{"id", id},
                       {"storeId", "st-demo-main"},
                       {"userId", "u-1"},
                       {"purchaseDate", "2025-03-10T10:00:00.000Z"},
                       {"totalAmount", total},
                       {"paidAmount", paid},
                       {"paymentStatus", "UNPAID"},
                       {"createdAt", "2025-03-10T10:00:00.000Z"},
                       {"updatedAt", "2025-03-10T10:00:00.000Z"}};
}

FakeResponse pageWith(int rows, qint64 totalPages)
{
    QJsonArray data;
    for (int i = 0; i < rows; ++i)
        data.append(purchaseJson(QStringLiteral("x%1").arg(i), 100, 0));
    return FakeResponse::json(QJsonObject{{"data", data}, {"total", rows}, {"totalPages", totalPages}});
}

} // namespace

class TestPurchasesScreen : public TillScreenTest {
    Q_OBJECT

    RecordingNavigator m_navigator{QStringLiteral("/purchases")};
    // What the bulk pay sheet double answers, and what it was asked.
    std::optional<QString> m_sheetAnswer;
    QList<QPair<int, double>> m_sheetAsked;

    void signIn(Role role, const QString &demoRole)
    {
        UserInfo user = demoUser(role, demoRole);
        user.organizationCountry = QStringLiteral("BD");
        QVERIFY(m_session->signIn(user, demoRole));
    }
    bool load(int width, bool waitForList = true)
    {
        if (!openPage("features/purchases/screens/PurchasesScreen.qml", width))
            return false;
        state()->setNavigator(&m_navigator);
        state()->setBulkPaySheet(
            [this](QObject *, int count, std::optional<QString>, QString, double total) -> QCoro::Task<std::optional<QString>> {
                m_sheetAsked.append({count, total});
                co_return m_sheetAnswer;
            });
        if (!waitForList)
            return true;
        return QTest::qWaitFor([this] { return provider()->loaded() && !provider()->loading(); }, 5000);
    }
    PurchasesScreenState *state() const { return pageState<PurchasesScreenState>(); }
    PurchasesProvider *provider() const { return state()->provider(); }
    // The demo purchases are dated days back from today: a wide range shows them all, whatever
    // the day of the month.
    void showEveryPurchase()
    {
        provider()->applyCustomRange("2000-01-01", "2100-12-31");
        QVERIFY(QTest::qWaitFor([this] { return !provider()->loading() && indexOf("pur-1004") >= 0; }, 5000));
    }
    // Every item of the window with that name (a reloaded list's old cards linger until deleted).
    QList<QQuickItem *> cardsNamed(const QString &name) const
    {
        QList<QQuickItem *> found;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *at) {
            if (at->objectName() == name && at->isVisible())
                found.append(at);
            for (QQuickItem *child : at->childItems())
                walk(child);
        };
        walk(m_view->contentItem());
        return found;
    }
    bool cardsLaidOut() const
    {
        const auto *column = qobject_cast<QQuickItem *>(m_view->rootObject()->findChild<QObject *>("purchasesCards"));
        if (!column)
            return false;
        qreal below = -1;
        for (QQuickItem *card : column->childItems()) {
            if (!card->isVisible() || !card->objectName().startsWith(QLatin1String("purchaseCard")))
                continue;
            if (card->y() <= below)
                return false;
            below = card->y();
        }
        return below >= 0;
    }
    int indexOf(const QString &id) const
    {
        const QList<StockPurchase> &all = provider()->purchases();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].id == id)
                return i;
        return -1;
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        openTill();
        signIn(Role::stockManager, "STOCK_MANAGER");
        catchToasts();
        m_navigator.visited.clear();
        m_sheetAnswer = QStringLiteral("CASH");
        m_sheetAsked.clear();
    }

    void cleanup() { closeTill(); }

    // ---- the small rules

    void statusStyles_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("like");
        QTest::newRow("paid: emerald") << "PAID" << "PAID";
        QTest::newRow("partial: amber") << "PARTIAL" << "PARTIAL";
        QTest::newRow("unpaid: rose") << "UNPAID" << "UNPAID";
        QTest::newRow("the filter's ALL") << "ALL" << "UNPAID";
        QTest::newRow("empty") << "" << "UNPAID";
        QTest::newRow("unknown") << "REFUNDED" << "UNPAID";
    }
    void statusStyles()
    {
        QFETCH(QString, status);
        QFETCH(QString, like);
        QCOMPARE(purchaseStatusStyle(status), purchaseStatusStyle(like));
        QCOMPARE(purchaseStatusLabelKey(status), "purchases.status." + status);
        QVERIFY(purchaseStatusStyle("PAID").accent != purchaseStatusStyle("PARTIAL").accent);
        QVERIFY(purchaseStatusStyle("PARTIAL").accent != purchaseStatusStyle("UNPAID").accent);
    }

    // A waiting purchase's card reads its payload defensively.
    void pendingCardTexts_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("items");
        QTest::newRow("whole payload") << QVariant(QVariantMap{{"vendorName", " Rahman "}, {"items", QVariantList{1, 2, 3}}})
                                       << "Rahman" << "3 items";
        QTest::newRow("blank vendor") << QVariant(QVariantMap{{"vendorName", "  "}, {"items", QVariantList{}}})
                                      << "No supplier" << "0 items";
        QTest::newRow("vendor not a text, items not a list")
            << QVariant(QVariantMap{{"vendorName", 7}, {"items", "many"}}) << "No supplier" << "0 items";
        QTest::newRow("unreadable payload") << QVariant() << "No supplier" << "0 items";
    }
    void pendingCardTexts()
    {
        QFETCH(QVariant, payload);
        QFETCH(QString, title);
        QFETCH(QString, items);
        QVERIFY(load(1280));
        const QVariantMap card = state()->pendingCard(payload, 1520);
        QCOMPARE(card.value("title").toString(), title);
        QCOMPARE(card.value("items").toString(), items);
        QCOMPARE(card.value("amount").toString(), formatTotal(1520, "en"));
    }

    // The sheet's tenders: the market's, never split or credit; cash at every opening.
    void bulkPayTenders()
    {
        for (const std::optional<QString> &country :
             {std::optional<QString>("BD"), std::optional<QString>("Narnia"), std::optional<QString>()}) {
            const QStringList methods = bulkPayMethods(country);
            QVERIFY(!methods.isEmpty());
            QVERIFY(!methods.contains("SPLIT"));
            QVERIFY(!methods.contains("CREDIT"));
            QCOMPARE(methods.value(0), QStringLiteral("CASH"));
        }
        QCOMPARE(bulkPayMethods(QString("Narnia")), bulkPayMethods(std::nullopt));
        BulkPaySheetState sheet(1, QString("BD"), "en", 1234.5);
        QCOMPARE(sheet.selected(), QStringLiteral("CASH"));
        QCOMPARE(sheet.countText(), QStringLiteral("1 purchase selected"));
        QCOMPARE(sheet.totalText(), formatTotal(1234.5, "en"));
        sheet.confirm();
        QCOMPARE(awaitTask(awaited(sheet.result())), std::optional<QString>("CASH"));
        BulkPaySheetState dismissed(2, std::nullopt, "bn", 10);
        dismissed.choose("BKASH");
        dismissed.dismiss();
        dismissed.confirm();
        QCOMPARE(awaitTask(awaited(dismissed.result())), std::optional<QString>());
    }

    // The real sheet over the page: a tender chosen and confirmed, then cancel and Escape.
    void bulkPaySheetView()
    {
        QVERIFY(load(400));
        ReportedErrors reported;
        QCoro::Task<std::optional<QString>> ask = showBulkPaySheet(m_view->rootObject(), 3, QString("BD"), "en", 2530);
        QTRY_VERIFY2(shown("bulkPayConfirm"), qPrintable(reported.errors.join('\n')));
        QTRY_VERIFY(m_view->findChild<QObject *>("bulkPaySheet")->property("opened").toBool());
        QCOMPARE(item("bulkPayCount")->property("text").toString(), QStringLiteral("3 purchases selected"));
        QVERIFY(shown("paymentMethod_CASH"));
        QVERIFY(!item("paymentMethod_SPLIT"));
        shoot("purchases-bulk-sheet-400.png");
        QVERIFY(shown("paymentMethod_BKASH"));
        click("paymentMethod_BKASH");
        click("bulkPayConfirm");
        QCOMPARE(awaitTask(std::move(ask)), std::optional<QString>("BKASH"));

        QCoro::Task<std::optional<QString>> again = showBulkPaySheet(m_view->rootObject(), 1, std::nullopt, "en", 10);
        QTRY_VERIFY(shown("bulkPayCancel"));
        QTRY_VERIFY(m_view->findChild<QObject *>("bulkPaySheet")->property("opened").toBool());
        click("bulkPayCancel");
        QCOMPARE(awaitTask(std::move(again)), std::optional<QString>());
        QCoro::Task<std::optional<QString>> escaped = showBulkPaySheet(m_view->rootObject(), 1, std::nullopt, "en", 10);
        QTRY_VERIFY(shown("bulkPayConfirm"));
        QTRY_VERIFY(m_view->findChild<QObject *>("bulkPaySheet")->property("opened").toBool());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QCOMPARE(awaitTask(std::move(escaped)), std::optional<QString>());
    }

    // ---- the page

    // The demo shop for a stock manager: figures, range row, cards with their texts.
    void theDemoShopsPurchases()
    {
        QVERIFY(load(1280));
        showEveryPurchase();
        QTRY_VERIFY(provider()->outstandingSummary().has_value());
        QTRY_VERIFY(provider()->rangeSummary().has_value());
        const QVariantList figures = state()->figures();
        QCOMPARE(figures.size(), 3);
        QCOMPARE(figures[0].toMap().value("tone").toString(), QStringLiteral("orange"));
        QCOMPARE(figures[1].toMap().value("tone").toString(), QStringLiteral("violet"));
        QCOMPARE(figures[0].toMap().value("caption").toString(),
                 QString::number(provider()->todaySummary()->count) + " entries");
        const QVariantMap owed = figures[2].toMap();
        QCOMPARE(owed.value("tone").toString(), QStringLiteral("rose"));
        QCOMPARE(owed.value("hint").toString(), text("suppliers.badgeToPay"));
        QCOMPARE(owed.value("value").toString(), formatTotal(provider()->outstandingSummary()->outstandingTotal, "en"));
        QCOMPARE(state()->entriesCaption(), QString::number(provider()->total()) + " ENTRIES");
        QCOMPARE(state()->rangeTotalCaption(), QStringLiteral("RANGE TOTAL: "));
        QCOMPARE(state()->rangeTotalAmount(), formatTotal(provider()->rangeSummary()->total, "en"));
        QVERIFY(shown("purchasesSelectToPay"));

        const int partial = indexOf("pur-1002");
        QVERIFY(partial >= 0);
        const QVariantMap row = state()->row(partial);
        QCOMPARE(row.value("title").toString(), QStringLiteral("Rahman Wholesale"));
        QCOMPARE(row.value("status").toString(), QStringLiteral("PARTIAL"));
        const QStringList meta = row.value("meta").toStringList();
        QCOMPARE(meta.value(1), QStringLiteral("#RW-0455"));
        QCOMPARE(meta.value(2), QStringLiteral("by Demo Owner"));
        QVERIFY(row.value("amount").toString().startsWith(QChar(0x2212)));
        QCOMPARE(row.value("due").toString(), "Due: " + formatTotal(provider()->purchases()[partial].outstanding(), "en"));
        const int soap = indexOf("pur-1004");
        QVERIFY(soap >= 0);
        QCOMPARE(state()->row(soap).value("due").toString(), QString());
        QCOMPARE(state()->row(soap).value("meta").toStringList().size(), 2); // no invoice number
        QTRY_VERIFY(shown("purchaseCard0"));
        QVERIFY(!shown("purchasesPagerCard"));
        QVERIFY(!shown("purchasesEmpty"));
        QVERIFY(item("pendingSyncNotice")); // placed by the page itself
        shoot("purchases-1280.png");

        // A card opens its purchase with the way back; the outstanding card leads to the suppliers.
        // The cards of the first load (this month's range) go away only at the next turn of the
        // event loop: wait until the one card of that row left is the partial purchase's.
        const QString partialCard = "purchaseCard" + QString::number(partial);
        QTRY_VERIFY(cardsNamed(partialCard).size() == 1
                    && findItem(cardsNamed(partialCard).first(), "purchaseCardTitle")->property("text").toString()
                           == QStringLiteral("Rahman Wholesale"));
        // A reloaded list makes every card anew, all at the column's top until it lays them out
        // at the next polish: a click before that lands on the last card made.
        QTRY_VERIFY(cardsLaidOut());
        click(findItem(cardsNamed(partialCard).first(), "purchaseCardFace"));
        QCOMPARE(m_navigator.visited.value(0), QStringLiteral("/purchases/pur-1002?returnTo=%2Fpurchases"));
        click("purchasesFigure2");
        QCOMPARE(m_navigator.visited.value(1), QStringLiteral("/suppliers?returnTo=%2Fpurchases"));
        click("purchasesAdd");
        QCOMPARE(m_navigator.visited.value(2), QStringLiteral("/purchases/new"));
    }

    // The pull (narrow) and the refresh button (wide) both load the list again from the server.
    void refreshReachesTheServer_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("pull") << 400;
        QTest::newRow("button") << 1280;
    }
    void refreshReachesTheServer()
    {
        QFETCH(int, width);
        QVERIFY(load(width));
        const int before = backend().count("GET", "/stock-purchases");
        if (width >= 1024)
            click("purchasesRefresh");
        else
            item("appRefreshIndicator")->findChild<RefreshRunner *>()->run();
        QTRY_VERIFY(backend().count("GET", "/stock-purchases") > before);
    }

    // Width steps: figures in one row and the suppliers label from 640, the wide filter row
    // from 768, the refresh button instead of the pull from 1024; the bar in one row from 640.
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::addColumn<bool>("wideRow");
        QTest::addColumn<bool>("pull");
        QTest::newRow("639") << 639 << false << false << true;
        QTest::newRow("640") << 640 << true << false << true;
        QTest::newRow("767") << 767 << true << false << true;
        QTest::newRow("768") << 768 << true << true << true;
        QTest::newRow("1023") << 1023 << true << true << true;
        QTest::newRow("1024") << 1024 << true << true << false;
    }
    void widths()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        QFETCH(bool, wideRow);
        QFETCH(bool, pull);
        QVERIFY(load(width));
        QTRY_VERIFY(shown("purchasesFigure2"));
        const QQuickItem *today = item("purchasesFigure0");
        const QQuickItem *owed = item("purchasesFigure2");
        QCOMPARE(qFuzzyCompare(owed->y() + 1, today->y() + 1), oneRow);
        if (!oneRow)
            QCOMPARE(owed->width(), item("purchasesFigures")->width());
        QCOMPARE(shown("purchasesFilterButton"), !wideRow);
        QCOMPARE(shown("purchasesFiltersToggle"), wideRow);
        QCOMPARE(shown("purchasesRefresh"), !pull);
        QCOMPARE(item("appRefreshIndicator")->property("flickable").value<QObject *>() != nullptr, pull);
        bool labelled = false;
        for (QQuickItem *child : item("purchasesSuppliers")->findChildren<QQuickItem *>())
            labelled = labelled || (child->property("text").toString() == text("nav.suppliers") && child->isVisible());
        QCOMPARE(labelled, oneRow);

        // The bar: one row from 640 (and 76 px more room), two rows below (120 px).
        const qreal before = item("purchasesFlick")->property("bottomRoom").toReal();
        provider()->startSelecting();
        QTRY_VERIFY(shown("purchasesBulkBar"));
        QTRY_COMPARE(item("purchasesFlick")->property("bottomRoom").toReal(), before + (oneRow ? 76 : 120));
        QCOMPARE(shown("bulkMarkPaid"), oneRow);
        QCOMPARE(shown("bulkMarkPaidNarrow"), !oneRow);
        const QQuickItem *pay = item(oneRow ? "bulkMarkPaid" : "bulkMarkPaidNarrow");
        QVERIFY(!pay->isEnabled()); // nothing selected yet
        if (!oneRow) // two equal halves
            QVERIFY(qAbs(pay->width() - item("bulkSelectAllNarrow")->width()) <= 1);
        if (width == 639)
            shoot("purchases-639.png");
    }

    // Presets: "custom" opens the picker (and, wide, the panel, which stays open after a
    // cancel with the old preset); the others set the preset.
    void presets_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("picker");
        QTest::newRow("wide week") << 1280 << "week" << "week" << false << false;
        QTest::newRow("wide custom, cancelled") << 1280 << "custom" << "month" << true << true;
        QTest::newRow("narrow custom, cancelled") << 700 << "custom" << "month" << false << true;
        QTest::newRow("narrow year") << 700 << "year" << "year" << false << false;
    }
    void presets()
    {
        QFETCH(int, width);
        QFETCH(QString, pill);
        QFETCH(QString, preset);
        QFETCH(bool, panel);
        QFETCH(bool, picker);
        QVERIFY(load(width));
        click("preset_" + pill);
        QObject *calendar = popup("purchasesPresetPicker");
        QVERIFY(calendar);
        QTRY_COMPARE(calendar->property("visible").toBool(), picker);
        if (picker)
            QMetaObject::invokeMethod(calendar, "close");
        QTRY_VERIFY(!calendar->property("visible").toBool());
        QTest::qWait(50);
        QCOMPARE(provider()->preset(), preset);
        QCOMPARE(shown("purchasesFilterPanel"), panel);
    }

    // A confirmed custom range becomes the list's range; the panel's field shows it and the
    // range total follows; the field's own picker stores what it is given.
    void customRange()
    {
        QVERIFY(load(1280));
        click("preset_custom");
        QObject *calendar = popup("purchasesPresetPicker");
        QTRY_VERIFY(calendar->property("visible").toBool());
        QMetaObject::invokeMethod(calendar, "done", Q_ARG(QVariant, QVariant(QDateTime(QDate(2024, 12, 30), QTime()))),
                                  Q_ARG(QVariant, QVariant(QDateTime(QDate(2025, 1, 2), QTime()))));
        QCOMPARE(provider()->preset(), QStringLiteral("custom"));
        QCOMPARE(provider()->customFrom(), QStringLiteral("2024-12-30"));
        QCOMPARE(provider()->customTo(), QStringLiteral("2025-01-02"));
        QTRY_VERIFY(shown("purchasesPanelRange"));
        QCOMPARE(findItem(item("purchasesPanelRange"), "rangeChipText")->property("text").toString(),
                 QStringLiteral("30 Dec 2024 – 2 Jan 2025"));
        QTRY_VERIFY(!provider()->loading());
        QCOMPARE(QUrlQuery(backend().requestsTo("GET", "/stock-purchases").last().query).queryItemValue("from"),
                 QStringLiteral("2024-12-30"));
        QCOMPARE(QUrlQuery(backend().requestsTo("GET", "/stock-purchases/summary").last().query).queryItemValue("to"),
                 QStringLiteral("2025-01-02"));
        QTRY_COMPARE(state()->rangeTotalAmount(), formatTotal(0, "en")); // the demo shop bought nothing then
        shoot("purchases-custom-1280.png");

        PurchasesFilterState field;
        field.setProvider(provider());
        field.pickRange(QDateTime(QDate(2025, 1, 5), QTime()), QDateTime(QDate(2025, 1, 9), QTime()));
        QCOMPARE(provider()->customFrom(), QStringLiteral("2025-01-05"));
        field.pickRange(QVariant(), QVariant()); // cancelled
        QCOMPARE(provider()->customTo(), QStringLiteral("2025-01-09"));
        QCOMPARE(provider()->preset(), QStringLiteral("custom"));
        QCOMPARE(field.rangeStart().toDate(), QDate(2025, 1, 5));
        QTRY_VERIFY(!provider()->loading());
    }

    // Narrow: a status chosen in the sheet marks the button and keeps the sheet open; "all"
    // removes the mark; the reset clears everything and closes the sheet.
    void filterSheetOnAPhone()
    {
        QVERIFY(load(400));
        QVERIFY(!findItem(item("purchasesFilterButton"), "activeFilterDot")->isVisible());
        provider()->setPreset("year");
        provider()->setSearch("rice");
        QTRY_VERIFY(!provider()->loading());
        // Another preset or a search alone does not mark the button.
        QVERIFY(!findItem(item("purchasesFilterButton"), "activeFilterDot")->isVisible());
        click("purchasesFilterButton");
        QObject *sheet = popup("appFilterSheet");
        QTRY_VERIFY(sheet && sheet->property("opened").toBool());
        QVERIFY(!sheet->property("asDialog").toBool());
        click("sheetStatus_PARTIAL");
        QCOMPARE(provider()->statusFilter(), QStringLiteral("PARTIAL"));
        QTRY_VERIFY(findItem(item("purchasesFilterButton"), "activeFilterDot")->isVisible());
        QVERIFY(sheet->property("visible").toBool());
        shoot("purchases-sheet-400.png");
        click("sheetStatus_ALL");
        QTRY_VERIFY(!findItem(item("purchasesFilterButton"), "activeFilterDot")->isVisible());
        click("sheetStatus_UNPAID");
        click("purchasesFilterReset");
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(provider()->statusFilter(), QStringLiteral("ALL"));
        QCOMPARE(provider()->preset(), QStringLiteral("month"));
        QCOMPARE(provider()->search(), QString());
        QCOMPARE(provider()->page(), 1);
        QVERIFY(!findItem(item("purchasesFilterButton"), "activeFilterDot")->isVisible());
        QTRY_VERIFY(!provider()->loading());
    }

    // With "abc" applied and "d" typed, a reset from elsewhere empties the box and the pending
    // keystroke never brings the old search back.
    void resetsEmptyTheSearchBox_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("how");
        QTest::newRow("clear filters") << 1100 << "clear";
        QTest::newRow("the sheet's reset") << 400 << "sheet";
        QTest::newRow("a store switch") << 1100 << "store";
    }
    void resetsEmptyTheSearchBox()
    {
        QFETCH(int, width);
        QFETCH(QString, how);
        QVERIFY(load(width));
        QQuickItem *input = findItem(item("purchasesSearch"), "searchInput");
        input->forceActiveFocus();
        type("abc");
        QTRY_COMPARE(provider()->search(), QStringLiteral("abc"));
        QTRY_VERIFY(!provider()->loading());
        type("d");
        qsizetype before = backend().requestsTo("GET", "/stock-purchases").size();
        if (how == "clear") {
            click("purchasesClearFilters");
        } else if (how == "sheet") {
            click("purchasesFilterButton");
            QObject *sheet = popup("appFilterSheet");
            QTRY_VERIFY(sheet && sheet->property("opened").toBool());
            // On a busy machine the sheet can take longer to open than the keystroke's pause:
            // "abcd" is then searched before the reset, which is right; nothing after it may be.
            before = backend().requestsTo("GET", "/stock-purchases").size();
            click("purchasesFilterReset");
        } else {
            m_till->appState->bumpStoreGeneration();
        }
        QTRY_COMPARE(input->property("text").toString(), QString());
        QCOMPARE(provider()->search(), QString());
        QTest::qWait(500);
        QCOMPARE(provider()->search(), QString());
        const QList<RecordedRequest> gets = backend().requestsTo("GET", "/stock-purchases");
        for (qsizetype i = before; i < gets.size(); ++i)
            QVERIFY2(!QUrlQuery(gets[i].query).hasQueryItem("search"), qPrintable(gets[i].query.toString()));
        QVERIFY(!shown("purchasesClearFilters"));
    }

    // A cashier: the list, presets and filters; no figures, header actions, range total,
    // selection or new-purchase key; opening a purchase works.
    void aCashierSeesTheListOnly()
    {
        m_view.reset();
        signIn(Role::cashier, "CASHIER");
        QVERIFY(load(1280));
        showEveryPurchase();
        QTRY_VERIFY(shown("purchaseCard0"));
        QVERIFY(!state()->canSeeStats() && !state()->canCreate());
        QVERIFY(state()->figures().isEmpty());
        QVERIFY(!shown("purchasesFigures"));
        QVERIFY(!shown("purchasesSuppliers") && !shown("purchasesAdd"));
        QVERIFY(!shown("purchasesRangeTotal"));
        QVERIFY(!shown("purchasesSelectToPay"));
        QCOMPARE(backend().count("GET", "/stock-purchases/summary"), 0);
        QVERIFY(shown("preset_week") && shown("purchasesFiltersToggle"));
        state()->longPress(indexOf("pur-1003"));
        QVERIFY(!provider()->selecting());
        state()->openNew();
        QVERIFY(m_navigator.visited.isEmpty());
        click("purchaseCard0");
        QCOMPARE(m_navigator.visited.size(), 1);
        QVERIFY(m_navigator.visited[0].startsWith("/purchases/"));
        shoot("purchases-cashier-1280.png");
    }

    // Selecting: the chip, ticking cards (a settled one takes no tap), back leaves the mode;
    // then paying two: the sheet is asked with their count and total, the toast carries the
    // server's figures, and the cards reload. A failure keeps the selection and toasts why.
    void selectAndPay()
    {
        QVERIFY(load(1280));
        showEveryPurchase();
        QTRY_VERIFY(shown("purchasesSelectToPay"));
        click("purchasesSelectToPay");
        QTRY_VERIFY(shown("purchasesBulkBar"));
        QVERIFY(!shown("purchasesSelectToPay"));
        const int partial = indexOf("pur-1002");
        const int unpaid = indexOf("pur-1003");
        const int settled = indexOf("pur-1004");
        QVERIFY(partial >= 0 && unpaid >= 0 && settled >= 0);
        QTRY_VERIFY(shown("purchaseCard" + QString::number(settled)));
        QQuickItem *settledCard = item("purchaseCard" + QString::number(settled));
        QVERIFY(!findItem(settledCard, "purchaseCardFace")->isEnabled());
        QCOMPARE(findItem(settledCard, "purchaseSelectBox")->opacity(), 0.3);
        state()->openPurchase(settled);
        QVERIFY(provider()->selectedIds().isEmpty());
        QVERIFY(m_navigator.visited.isEmpty());
        click(findItem(item("purchaseCard" + QString::number(partial)), "purchaseCardFace"));
        state()->openPurchase(unpaid); // the row cursor's open ticks too
        QCOMPARE(provider()->selectedIds(), (QStringList{"pur-1002", "pur-1003"}));
        QTRY_COMPARE(item("bulkBarCount")->property("text").toString(), QStringLiteral("2 purchases selected"));
        QCOMPARE(item("bulkBarTotal")->property("text").toString(), formatTotal(provider()->selectedTotal(), "en"));
        QCOMPARE(state()->selectAllLabel(), text("purchases.selectNone"));
        QVERIFY(item("bulkMarkPaid")->isEnabled());
        shoot("purchases-selecting-1280.png");
        QVERIFY(state()->back());
        QVERIFY(!provider()->selecting() && provider()->selectedIds().isEmpty());
        QVERIFY(!state()->back());

        // A long press on a card that owes money starts selecting with it; not on a settled one.
        state()->longPress(settled);
        QVERIFY(!provider()->selecting());
        state()->longPress(unpaid);
        QVERIFY(provider()->selecting());
        QCOMPARE(provider()->selectedIds(), QStringList{"pur-1003"});
        state()->openPurchase(partial);
        const double shownTotal = provider()->selectedTotal();

        // Cancelled in the sheet: nothing paid.
        m_sheetAnswer.reset();
        click("bulkMarkPaid");
        QTRY_COMPARE(m_sheetAsked.size(), 1);
        QCOMPARE(m_sheetAsked[0].first, 2);
        QCOMPARE(m_sheetAsked[0], (QPair<int, double>(2, shownTotal)));
        QTest::qWait(50);
        QCOMPARE(backend().count("POST", "/stock-purchases/payments/bulk"), 0);

        // A refusal: the error toast with the server's text, the selection kept.
        backend().enqueue("POST", "/stock-purchases/payments/bulk",
                          FakeResponse::error(409, "CONFLICT", "These purchases changed meanwhile"));
        m_sheetAnswer = QStringLiteral("BKASH");
        click("bulkMarkPaid");
        QTRY_COMPARE(toasts().value(0), QStringLiteral("These purchases changed meanwhile"));
        QVERIFY(provider()->selecting());
        QCOMPARE(provider()->selectedIds().size(), 2);

        // Paid: the toast tells the server's count and amount; selection mode ends and the
        // cards show the purchases settled.
        catchToasts();
        const int lists = backend().count("GET", "/stock-purchases");
        click("bulkMarkPaid");
        QTRY_VERIFY(!toasts().isEmpty());
        QCOMPARE(toasts().value(0), "Paid 2 purchases: " + formatTotal(shownTotal, "en"));
        QVERIFY(!provider()->selecting());
        QVERIFY(!provider()->paying());
        QVERIFY(backend().count("GET", "/stock-purchases") > lists);
        QTRY_VERIFY(!shown("purchasesBulkBar"));
        QCOMPARE(provider()->purchases()[indexOf("pur-1003")].outstanding(), 0.0);
    }

    // Results after the screen has gone change nothing: no toast.
    void noToastAfterTheScreenHasGone()
    {
        QVERIFY(load(1280));
        showEveryPurchase();
        QTRY_VERIFY(shown("purchasesSelectToPay"));
        backend().on("POST", "/stock-purchases/payments/bulk",
                     FakeResponse::json(QJsonObject{{"paidCount", 1}, {"totalPaid", 10}}).after(200));
        state()->longPress(indexOf("pur-1003"));
        state()->bulkPay();
        QTRY_COMPARE(backend().count("POST", "/stock-purchases/payments/bulk"), 1);
        m_view.reset();
        QTest::qWait(400);
        QVERIFY(toasts().isEmpty());
    }

    // The list's states: the first load alone, a refetch dimmed, empty, the error with its
    // retry, the pager at 1 and 2 pages (disabled while a page loads).
    void listStates()
    {
        backend().on("GET", "/stock-purchases", pageWith(2, 1).after(400));
        QVERIFY(load(1280, false));
        QTRY_VERIFY(shown("purchasesLoading"));
        QVERIFY(!shown("purchasesCards") && !shown("purchasesEmpty"));
        shoot("purchases-loading-1280.png");
        QTRY_VERIFY(shown("purchasesCards"));
        QVERIFY(!shown("purchasesLoading"));
        QVERIFY(!shown("purchasesPagerCard"));
        QCOMPARE(state()->row(0).value("title").toString(), text("purchases.noVendor"));

        backend().on("GET", "/stock-purchases", pageWith(20, 2).after(300));
        provider()->setPage(2);
        QTRY_COMPARE(item("purchasesCards")->opacity(), 0.6);
        QVERIFY(shown("purchasesCards") && !shown("purchasesLoading"));
        QTRY_VERIFY(shown("purchasesPagerCard"));
        QTRY_COMPARE(item("purchasesCards")->opacity(), 1.0);
        QVERIFY(!item("purchasesPager")->property("disabled").toBool());
        ApiCacheManager::instance().clear(); // a cached page would answer at once
        provider()->setPage(1);
        QVERIFY(item("purchasesPager")->property("disabled").toBool());
        QTRY_VERIFY(!provider()->loading());

        backend().on("GET", "/stock-purchases", pageWith(0, 0));
        ApiCacheManager::instance().clear();
        provider()->setStatusFilter("PAID");
        QTRY_VERIFY(shown("purchasesEmpty"));
        QVERIFY(!shown("purchasesPagerCard") && !shown("purchasesCards"));
        shoot("purchases-empty-1280.png");

        backend().on("GET", "/stock-purchases", FakeResponse::error(500, "BOOM", "Purchases are resting"));
        provider()->setStatusFilter("UNPAID");
        QTRY_VERIFY(shown("purchasesError"));
        QVERIFY(!shown("purchasesEmpty"));
        backend().on("GET", "/stock-purchases", pageWith(3, 1));
        QMetaObject::invokeMethod(item("purchasesError"), "retry");
        QTRY_VERIFY(shown("purchasesCards"));
        QVERIFY(!shown("purchasesError"));
    }

    // Offline, a purchase waits as a pending card above the list (other stores' rows and
    // delivered ones do not show); waiting rows stand in for the empty view; once delivered the
    // synced counter refreshes the page and it is one of the cards.
    void queuedPurchaseMovesIntoTheList()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("purchaseCard0"));
        const qint64 before = provider()->total();
        m_till->rig->connectivity.set({ConnectivityResult::None});
        const auto enqueue = [this](const QString &store, const QString &vendor) {
            const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            OrderedJson body = OrderedJson::object();
            body.insert("vendorName", vendor);
            body.insert("purchaseDate", localNow(QStringLiteral("Asia/Dhaka")).toIsoString());
            body.insert("paymentMethod", "CASH");
            body.insert("paidAmount", 0);
            OrderedJson items = OrderedJson::array();
            items.append(OrderedJson::object({{"productId", "p-eggs"}, {"productName", "Eggs (dozen)"},
                                              {"quantity", 2}, {"unitCost", 130}}));
            body.insert("items", items);
            body.insert("offlineSyncId", id);
            return awaitTask(m_till->rig->db->enqueue(DateTime(m_till->rig->clock.now()), "/stock-purchases", "purchase", id, body,
                                                260.0, store));
        };
        enqueue(kStore, "  Fresh Farm ");
        enqueue("st-demo-branch", "Elsewhere");
        QTRY_VERIFY(shown("purchasePendingCard"));
        QCOMPARE(item("purchasesPending")->property("count").toInt(), 1); // not the other store's
        QCOMPARE(findItem(item("purchasePendingCard"), "purchasePendingTitle")->property("text").toString(),
                 QStringLiteral("Fresh Farm"));
        QCOMPARE(findItem(item("purchasePendingCard"), "purchasePendingItems")->property("text").toString(),
                 QStringLiteral("1 item"));
        QCOMPARE(findItem(item("purchasePendingCard"), "purchasePendingAmount")->property("text").toString(),
                 formatTotal(260, "en"));
        QVERIFY(shown("pendingSyncNotice"));
        shoot("purchases-pending-1280.png");

        m_till->rig->connectivity.set({ConnectivityResult::Wifi});
        m_till->rig->drain();
        // (The outbox delivers the other store's row too; that store's list is not this one.)
        QTRY_COMPARE(m_till->rig->posts("/stock-purchases"), 2);
        QTRY_VERIFY(!shown("purchasePendingCard"));
        QTRY_COMPARE(provider()->total(), before + 1);
        bool listed = false;
        for (int i = 0; i < provider()->purchases().size(); ++i)
            listed = listed || state()->row(i).value("title").toString() == QLatin1String("Fresh Farm");
        QVERIFY(listed);
    }
};

QTEST_MAIN(TestPurchasesScreen)
#include "test_purchases_screen.moc"
