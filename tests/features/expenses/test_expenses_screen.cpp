// The expenses page as a person uses it, offscreen over the demo shop and a real outbox on a
// temporary database: the filter texts and chips as tables, the layout at its widths, the
// presets and the custom range, the filter sheet and its marker, the search box after a reset,
// delete by role, the sheets' "manage" answer, and a queued expense that moves from its
// waiting card into the list once delivered.
#include "../../core/sync/sync_fixture.h"

#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/theme/app_fonts.h"
#include "core/theme/category_styles.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/refresh.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/screens/expenses_screen_state.h"
#include "features/expenses/widgets/expense_form_sheet.h"
#include "features/expenses/widgets/expenses_filter_sheet.h"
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
#include <QUrlQuery>

using namespace tillora;
using namespace tillora::testing;

namespace {

ExpenseCategory category(const QString &id, const QString &name, const QString &color, const QString &slug = {},
                         bool archived = false)
{
    QJsonObject json{{"id", id}, {"name", name}, {"color", color}, {"isArchived", archived}};
    if (!slug.isEmpty())
        json.insert("slug", slug);
    return ExpenseCategory::fromJson(json);
}

} // namespace

class TestExpensesScreen : public TillScreenTest {
    Q_OBJECT

    std::unique_ptr<SaleSubmitter> m_submitter;
    int m_confirmAsked = 0;

    void signIn(Role role, const QString &demoRole)
    {
        QVERIFY(m_session->signIn(demoUser(role, demoRole), demoRole));
    }
    bool load(int width) { return load(width, QVariantMap()); }
    bool load(int width, const QVariantMap &routeParameters)
    {
        if (!openPage("features/expenses/screens/ExpensesScreen.qml", width, routeParameters))
            return false;
        state()->setConfirm([this](QObject *, ConfirmationDialogState::Options o) { return confirmNow(std::move(o), &m_confirmAsked); });
        return QTest::qWaitFor([this] { return provider()->loaded() && !provider()->loading(); }, 5000);
    }
    ExpensesScreenState *state() const { return pageState<ExpensesScreenState>(); }
    ExpensesProvider *provider() const { return state()->provider(); }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        m_till = std::make_unique<DemoShopTill>(kStore);
        m_submitter = std::make_unique<SaleSubmitter>(*m_till->rig->db, *m_till->rig->engine);
        SaleSubmitter::setShared(m_submitter.get());
        m_session = std::make_unique<DemoSession>();
        signIn(Role::owner, "OWNER");
        catchToasts();
        m_confirmAsked = 0;
    }

    void cleanup()
    {
        m_view.reset();
        m_session.reset();
        SaleSubmitter::setShared(nullptr);
        m_submitter.reset();
        m_till.reset();
    }

    // ---- the filter texts

    // Archived categories get no chip (so an archived filter selects none); a translated slug
    // wins over the name; an unknown colour key gives the slate dot.
    void categoryChips()
    {
        const QList<ExpenseCategory> all{category("c1", "House rent", "blue", "rent"),
                                         category("c2", "Old sign", "amber", {}, true),
                                         category("c3", "Tea", "mauve", "no-such-slug")};
        const QVariantList chips = expenseCategoryChips(all, "c3");
        QCOMPARE(chips.size(), 3);
        const auto at = [&](int i, const char *key) { return chips.at(i).toMap().value(key); };
        QCOMPARE(at(0, "label").toString(), QStringLiteral("ALL"));
        QCOMPARE(at(0, "color").toString(), QString());
        QCOMPARE(at(1, "label").toString(), QStringLiteral("RENT"));
        QCOMPARE(at(1, "color").toString(), categoryColorStyle(QStringLiteral("blue")).base.name());
        QCOMPARE(at(2, "label").toString(), QStringLiteral("TEA"));
        QCOMPARE(at(2, "color").toString(), categoryColorStyle(QStringLiteral("slate")).base.name());
        QCOMPARE((QList<bool>{at(0, "selected").toBool(), at(1, "selected").toBool(), at(2, "selected").toBool()}),
                 (QList<bool>{false, false, true}));
        for (const QVariant &chip : expenseCategoryChips(all, "c2"))
            QVERIFY(!chip.toMap().value("selected").toBool());
    }

    // A waiting expense's card reads what the payload holds, and falls back on what it lacks.
    void pendingCardTexts_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<double>("amount");
        QTest::newRow("whole payload") << QVariantMap{{"categoryId", "cat-tea"}, {"amount", 40.5}, {"notes", " Milk "}}
                                       << "Staff tea" << "Milk" << 40.5;
        QTest::newRow("untranslated name as stored") << QVariantMap{{"categoryId", "cat-rent"}, {"amount", 8000}}
                                                     << "Rent" << "" << 8000.0;
        QTest::newRow("unknown category") << QVariantMap{{"categoryId", "cat-gone"}, {"amount", 5}} << "Expenses" << ""
                                          << 5.0;
        QTest::newRow("amount as text: the row's total") << QVariantMap{{"amount", "40"}, {"notes", 7}} << "Expenses"
                                                         << "" << 55.0;
        QTest::newRow("unreadable payload") << QVariantMap{} << "Expenses" << "" << 55.0;
    }
    void pendingCardTexts()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(double, amount);
        QVERIFY(load(1280));
        QTRY_VERIFY(!provider()->categories().isEmpty());
        const QVariantMap card = state()->pendingCard(payload, 55);
        QCOMPARE(card.value("title").toString(), title);
        QCOMPARE(card.value("notes").toString(), notes);
        QCOMPARE(card.value("amount").toString(), formatMoney(amount, "en"));
    }

    // ---- the page

    // The demo shop's book: figures, range row, cards with their texts and delete buttons.
    void theBookOfTheDemoShop()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(provider()->monthSummary().has_value());
        const QVariantList figures = state()->figures();
        QCOMPARE(figures.size(), 3);
        QCOMPARE(figures[0].toMap().value("label").toString(), text("expenses.summaryToday"));
        QCOMPARE(figures[0].toMap().value("tone").toString(), QStringLiteral("rose"));
        QCOMPARE(figures[2].toMap().value("tone").toString(), QStringLiteral("violet"));
        const qint64 today = provider()->todaySummary()->count;
        QCOMPARE(figures[0].toMap().value("caption").toString(),
                 QString::number(today) + (today == 1 ? " entry" : " entries")); // one sentence, its own singular
        QCOMPARE(state()->entriesCaption(), QString::number(provider()->total()) + " ENTRIES");
        QCOMPARE(state()->rangeTotalCaption(), QStringLiteral("RANGE TOTAL:"));
        QCOMPARE(state()->rangeTotalAmount(), formatTotal(provider()->rangeSummary()->total, "en"));
        QTRY_VERIFY(shown("expenseCard0"));
        const int newest = 0;
        const QVariantMap tea = state()->row(newest);
        QCOMPARE(tea.value("title").toString(), QStringLiteral("Staff tea"));
        QVERIFY(tea.value("amount").toString().startsWith(QChar(0x2212)));
        QVERIFY(tea.value("meta").toStringList().contains(QStringLiteral("by Demo Owner")));
        QVERIFY(findItem(item("expenseCard0"), "expenseDelete")->isVisible());
        QVERIFY(!shown("expensesPager"));
        QVERIFY(!shown("expensesEmpty"));
        // Every period pill shows whole on the wide row, "CUSTOM" the last of them.
        QQuickItem *bar = item("expensesPresets");
        QQuickItem *custom = item("preset_custom");
        QVERIFY(bar && custom);
        QVERIFY2(custom->mapToItem(bar, QPointF(custom->width(), 0)).x() <= bar->width() + 0.5,
                 qPrintable(QStringLiteral("%1 > %2").arg(custom->mapToItem(bar, QPointF(custom->width(), 0)).x())
                                .arg(bar->width())));
        shoot("expenses-1280.png");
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
        const int before = backend().count("GET", "/expenses");
        if (width >= 1024)
            click("expensesRefresh");
        else
            item("appRefreshIndicator")->findChild<RefreshRunner *>()->run();
        QTRY_VERIFY(backend().count("GET", "/expenses") > before);
    }

    // Widths: summary row from 640, the wide filter row from 768, pull-to-refresh below 1024
    // and the refresh button from there.
    void widths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("figuresInOneRow");
        QTest::addColumn<bool>("wideRow");
        QTest::addColumn<bool>("pull");
        QTest::addColumn<QString>("manage");
        QTest::newRow("600") << 600 << false << false << true << "Categories";
        QTest::newRow("700") << 700 << true << false << true << "Manage categories";
        QTest::newRow("767") << 767 << true << false << true << "Manage categories";
        QTest::newRow("768") << 768 << true << true << true << "Manage categories";
        QTest::newRow("1100") << 1100 << true << true << false << "Manage categories";
    }
    void widths()
    {
        QFETCH(int, width);
        QFETCH(bool, figuresInOneRow);
        QFETCH(bool, wideRow);
        QFETCH(bool, pull);
        QFETCH(QString, manage);
        QVERIFY(load(width));
        QTRY_VERIFY(shown("expensesFigure2"));
        const QQuickItem *today = item("expensesFigure0");
        const QQuickItem *month = item("expensesFigure2");
        QCOMPARE(qFuzzyCompare(month->y() + 1, today->y() + 1), figuresInOneRow);
        if (!figuresInOneRow)
            QCOMPARE(month->width(), item("expensesFigures")->width());
        QCOMPARE(shown("expensesFilterButton"), !wideRow);
        QCOMPARE(shown("expensesFiltersToggle"), wideRow);
        QCOMPARE(shown("expensesRefresh"), !pull);
        QCOMPARE(item("appRefreshIndicator")->property("flickable").value<QObject *>() != nullptr, pull);
        QVERIFY(!shown("expensesFilterPanel"));
        QVERIFY(shown("expensesManage"));
        bool labelled = false;
        for (QQuickItem *child : item("expensesManage")->findChildren<QQuickItem *>())
            labelled = labelled || child->property("text").toString() == manage;
        QVERIFY(labelled);
        if (width == 600)
            shoot("expenses-600.png");
    }

    // Preset pills: "custom" opens the picker (and, wide, the panel, which stays open after a
    // cancel); the others set the preset.
    void presets_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("picker");
        QTest::newRow("wide week") << 1100 << "week" << "week" << false << false;
        QTest::newRow("wide custom, cancelled") << 1100 << "custom" << "month" << true << true;
        QTest::newRow("narrow custom, cancelled") << 700 << "custom" << "month" << false << true;
        QTest::newRow("narrow year") << 700 << "year" << "year" << false << false;
        QTest::newRow("today") << 700 << "today" << "today" << false << false;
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
        QObject *calendar = popup("expensesPresetPicker");
        QVERIFY(calendar);
        QTRY_COMPARE(calendar->property("visible").toBool(), picker);
        if (picker)
            QMetaObject::invokeMethod(calendar, "close");
        QTRY_VERIFY(!calendar->property("visible").toBool());
        QTest::qWait(50);
        QCOMPARE(provider()->preset(), preset);
        QCOMPARE(shown("expensesFilterPanel"), panel);
    }

    // A confirmed custom range from the pill becomes the list's range; the field shows it, and
    // the field's own picker stores the days it is given.
    void customRange()
    {
        QVERIFY(load(1100));
        click("preset_custom");
        QObject *calendar = popup("expensesPresetPicker");
        QTRY_VERIFY(calendar->property("visible").toBool());
        QMetaObject::invokeMethod(calendar, "done", Q_ARG(QVariant, QVariant(QDateTime(QDate(2024, 12, 30), QTime()))),
                                  Q_ARG(QVariant, QVariant(QDateTime(QDate(2025, 1, 2), QTime()))));
        QCOMPARE(provider()->preset(), QStringLiteral("custom"));
        QCOMPARE(provider()->customFrom(), QStringLiteral("2024-12-30"));
        QCOMPARE(provider()->customTo(), QStringLiteral("2025-01-02"));
        QTRY_VERIFY(shown("expensesPanelRange"));
        QCOMPARE(findItem(item("expensesPanelRange"), "rangeChipText")->property("text").toString(),
                 QStringLiteral("30 Dec 2024 – 2 Jan 2025"));
        QTRY_VERIFY(!provider()->loading());
        const QList<RecordedRequest> gets = backend().requestsTo("GET", "/expenses");
        QVERIFY(!gets.isEmpty());
        QVERIFY(QUrlQuery(gets.last().query).queryItemValue("from").startsWith("2024-12-30"));

        ExpensesFilterState field;
        field.setProvider(provider());
        field.pickRange(QDateTime(QDate(2025, 1, 5), QTime()), QDateTime(QDate(2025, 1, 9), QTime()));
        QCOMPARE(provider()->customFrom(), QStringLiteral("2025-01-05"));
        QCOMPARE(provider()->customTo(), QStringLiteral("2025-01-09"));
        field.pickRange(QVariant(), QVariant()); // cancelled
        QCOMPARE(provider()->customTo(), QStringLiteral("2025-01-09"));
        QCOMPARE(provider()->preset(), QStringLiteral("custom"));
    }

    // Narrow: a category chosen in the sheet marks the button and keeps the sheet open; the
    // reset clears everything, removes the mark and closes the sheet.
    void filterSheetOnAPhone()
    {
        QVERIFY(load(400));
        QVERIFY(!findItem(item("expensesFilterButton"), "activeFilterDot")->isVisible());
        click("expensesFilterButton");
        QObject *sheet = popup("appFilterSheet");
        QTRY_VERIFY(sheet && sheet->property("opened").toBool());
        // The categories are the back-end's answer, which may come after the sheet has opened.
        QTRY_VERIFY(shown("sheetChip_cat-utilities"));
        QVERIFY(!item("sheetChip_cat-old")); // archived
        click("sheetChip_cat-utilities");
        QCOMPARE(provider()->categoryFilter(), QStringLiteral("cat-utilities"));
        QTRY_VERIFY(findItem(item("expensesFilterButton"), "activeFilterDot")->isVisible());
        QVERIFY(sheet->property("visible").toBool());
        shoot("expenses-sheet-400.png");
        click("expensesFilterReset");
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(provider()->categoryFilter(), QStringLiteral("ALL"));
        QVERIFY(!provider()->hasActiveFilters());
        QVERIFY(!findItem(item("expensesFilterButton"), "activeFilterDot")->isVisible());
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
        QQuickItem *input = item("searchInput");
        input->forceActiveFocus();
        type("abc");
        QTRY_COMPARE(provider()->search(), QStringLiteral("abc"));
        QTRY_VERIFY(!provider()->loading());
        type("d");
        qsizetype before = backend().requestsTo("GET", "/expenses").size();
        if (how == "clear") {
            click("expensesClearFilters");
        } else if (how == "sheet") {
            click("expensesFilterButton");
            QObject *sheet = popup("appFilterSheet");
            QTRY_VERIFY(sheet && sheet->property("opened").toBool());
            // The sheet may take longer to open than the keystroke's pause on a busy machine:
            // the typed text is then searched before the reset, which is right.
            before = backend().requestsTo("GET", "/expenses").size();
            click("expensesFilterReset");
        } else {
            m_till->appState->bumpStoreGeneration();
        }
        QTRY_COMPARE(input->property("text").toString(), QString());
        QCOMPARE(provider()->search(), QString());
        QTest::qWait(500);
        // (A list asked before may come from the response cache and not reach the back-end.)
        QCOMPARE(provider()->search(), QString());
        const QList<RecordedRequest> gets = backend().requestsTo("GET", "/expenses");
        for (qsizetype i = before; i < gets.size(); ++i)
            QVERIFY2(!QUrlQuery(gets[i].query).hasQueryItem("search"), qPrintable(gets[i].query.toString()));
        QVERIFY(!shown("expensesClearFilters"));
    }

    // Delete: the owner confirms, the expense goes and the toast says so; a refusal is toasted
    // with the server's text. Without owner or admin: no buttons, and the call asks nothing.
    void deleteByRole()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("expenseCard0"));
        const QString id = state()->row(0).value("id").toString();
        click("expenseDelete");
        QTRY_COMPARE(toasts().value(0), text("expenses.deleted"));
        QCOMPARE(m_confirmAsked, 1);
        QCOMPARE(backend().count("DELETE", "/expenses/" + id), 1);
        QTRY_VERIFY(state()->row(0).value("id").toString() != id);

        backend().on("DELETE", "/expenses/:id", FakeResponse::error(403, "FORBIDDEN", "Not yours to delete"));
        state()->confirmDelete(0);
        QTRY_COMPARE(toasts().value(0), QStringLiteral("Not yours to delete"));

        m_view.reset();
        signIn(Role::stockManager, "STOCK_MANAGER");
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("expenseCard0"));
        QVERIFY(!state()->canManage());
        QVERIFY(!findItem(item("expenseCard0"), "expenseDelete")->isVisible());
        const int asked = m_confirmAsked;
        state()->confirmDelete(0);
        QTest::qWait(50);
        QCOMPARE(m_confirmAsked, asked);
    }

    // The add and edit sheets: "manage" opens the manage dialog while the page is shown only;
    // a tapped card edits its expense; the add key opens an empty sheet.
    void sheetsAndManage()
    {
        QVERIFY(load(1280));
        QList<std::optional<Expense>> opened;
        int managed = 0;
        state()->setFormSheet([&opened](QObject *, std::optional<Expense> editing, ExpensesProvider *) -> QCoro::Task<QVariant> {
            opened.append(editing);
            co_return QVariant(QStringLiteral("manage"));
        });
        state()->setManageDialog([&managed](QObject *, ExpensesProvider *) -> QCoro::Task<void> {
            ++managed;
            co_return;
        });
        QTRY_VERIFY(shown("expenseCard1"));
        click("expenseCard1");
        QTRY_COMPARE(managed, 1);
        QCOMPARE(opened.value(0)->id, state()->row(1).value("id").toString());
        state()->openForm(-1);
        QTRY_COMPARE(managed, 2);
        QVERIFY(!opened.value(1).has_value());
        m_view->rootObject()->setVisible(false);
        state()->openForm(-1);
        QTest::qWait(50);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(managed, 2);
    }

    // The command palette's new expense ("/expenses?action=add-expense") lands on the list with
    // the add sheet open, once; any other action, or none, opens nothing.
    void theRouteActionOpensTheAddSheet_data()
    {
        QTest::addColumn<QVariant>("action");
        QTest::addColumn<int>("sheets");
        QTest::newRow("add-expense") << QVariant(QStringLiteral("add-expense")) << 1;
        QTest::newRow("none") << QVariant() << 0;
        QTest::newRow("another action") << QVariant(QStringLiteral("delete-all")) << 0;
    }

    void theRouteActionOpensTheAddSheet()
    {
        QFETCH(QVariant, action);
        QFETCH(int, sheets);
        QVERIFY(load(1280, {{"action", action}}));
        if (sheets) {
            QTRY_VERIFY(shown("expenseFormPanel"));
            QCOMPARE(item("expenseFormTitle")->property("text").toString(), QCoreApplication::translate("", "expenses.add"));
        } else {
            QTest::qWait(100);
            QVERIFY(!shown("expenseFormPanel"));
        }
    }

    // No rows: the empty card, or the error view with its retry; more than one page: the pager.
    void emptyErrorAndPages()
    {
        backend().on("GET", "/expenses", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0}, {"totalPages", 0}}));
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("expensesEmpty"));
        QVERIFY(!shown("expensesPager"));
        backend().on("GET", "/expenses", FakeResponse::error(500, "BOOM", "Server down"));
        ApiCacheManager::instance().clear();
        provider()->reload();
        QTRY_VERIFY(shown("expensesError"));
        QVERIFY(!shown("expensesEmpty"));
        QJsonArray rows;
        for (int i = 0; i < 20; ++i)
            rows.append(QJsonObject{{"id", QString("e%1").arg(i)}, {"amount", 10}, {"expenseDate", "2025-03-01"}});
        backend().on("GET", "/expenses", FakeResponse::json(QJsonObject{{"data", rows}, {"total", 45}, {"totalPages", 3}}));
        ApiCacheManager::instance().clear();
        QMetaObject::invokeMethod(item("expensesError"), "retry");
        QTRY_VERIFY(shown("expensesPager"));
        QVERIFY(!shown("expensesError"));
        QCOMPARE(state()->row(0).value("title").toString(), QStringLiteral("—"));
    }

    // Offline, an expense waits as a pending card with its category above the list; once the
    // outbox delivers it, the page refreshes and it is one of the rows, in the figures too.
    void queuedExpenseMovesIntoTheList()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(provider()->todaySummary().has_value());
        QTRY_VERIFY(!provider()->categories().isEmpty());
        const qint64 todayBefore = provider()->todaySummary()->count;
        const qint64 rowsBefore = provider()->total();
        // No connection: the outbox keeps the expense without trying it.
        m_till->rig->connectivity.set({ConnectivityResult::None});
        const QString today = dayKey(localNow(provider()->shopTimeZone()).toUtc().date());
        const ExpenseSaveResult saved =
            awaitTask(provider()->createExpense("cat-transport", 275, today, "fallback", QString("Rickshaw")));
        QVERIFY(saved.queued);
        QTRY_VERIFY(shown("expensePendingCard"));
        QCOMPARE(findItem(item("expensePendingCard"), "expensePendingTitle")->property("text").toString(),
                 QStringLiteral("Transport"));
        QCOMPARE(findItem(item("expensePendingCard"), "expensePendingNotes")->property("text").toString(),
                 QStringLiteral("Rickshaw"));
        QVERIFY(shown("pendingSyncNotice"));
        shoot("expenses-pending.png");

        m_till->rig->connectivity.set({ConnectivityResult::Wifi});
        m_till->rig->drain();
        QTRY_COMPARE(m_till->rig->posts("/expenses"), 1);
        QTRY_COMPARE(m_till->rig->pending(), 0);
        QTRY_VERIFY(!shown("expensePendingCard"));
        QTRY_COMPARE(provider()->total(), rowsBefore + 1);
        QTRY_COMPARE(provider()->todaySummary()->count, todayBefore + 1);
        bool listed = false;
        for (int i = 0; i < provider()->expenses().size(); ++i)
            listed = listed || state()->row(i).value("notes").toString() == QLatin1String("Rickshaw");
        QVERIFY(listed);
    }
};

QTEST_MAIN(TestExpensesScreen)
#include "test_expenses_screen.moc"
