// The expenses REST client and the expenses state: queries and bodies in their order, broken
// answers, ids as one path segment, preset ranges on the shop clock, stale and failing list
// fetches, the per-store category cache, recording through the outbox (or directly), and the
// other writes with their error texts.
#include "../../core/sync/sync_fixture.h"
#include "api_fixture.h"
#include "list_screen_rig.h"

#include "core/db/sqlite_connection.h"
#include "core/network/api_cache_manager.h"
#include "core/network/url_encoding.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/shop_time.h"
#include "domain/malformed_response.h"
#include "features/expenses/data/expenses_api_service.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/providers/quick_expense_backend.h"
#include "features/pos/widgets/quick_expense_state.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Call = std::function<void(ExpensesApiService &)>;
// A second store id beside kStore. categoryCachePerStore needs both to tell which store a saved
// category list belongs to.
const QString kOtherStore = QStringLiteral("st-demo-branch");

// Only the id varies between rows, so the tests recognise a page by the ids it holds; category,
// amount and date are the same in each row.
QJsonObject expenseJson(const QString &id)
{
    return QJsonObject{{"id", id}, {"categoryId", "cat-1"}, {"amount", 50}, {"expenseDate", "2025-03-01"}};
}

// All three fields are filled because the client refuses a category without an id, as the
// brokenAnswers rows show. Tests that need an incomplete category build the object by hand.
QJsonObject categoryJson(const QString &id, const QString &name)
{
    return QJsonObject{{"id", id}, {"name", name}, {"color", "blue"}};
}

// The default is Undefined rather than null so that two cases stay apart: Undefined leaves "meta"
// out of the page, while a null is sent as "filteredTotal": null. "total" is the number of rows
// given and "totalPages" stays 1, whichever page the test asks for.
FakeResponse expensePage(const QStringList &ids, const QJsonValue &filteredTotal = QJsonValue(QJsonValue::Undefined))
{
    QJsonArray rows;
    for (const QString &id : ids)
        rows.append(expenseJson(id));
    QJsonObject page{{"data", rows}, {"total", rows.size()}, {"totalPages", 1}};
    if (!filteredTotal.isUndefined())
        page.insert("meta", QJsonObject{{"filteredTotal", filteredTotal}});
    return FakeResponse::json(page);
}

} // namespace

// Lets a std::function travel through QTest::addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace that holds the alias
// is closed.
Q_DECLARE_METATYPE(Call)

class TestExpenses : public QObject {
    Q_OBJECT

    ShopApiFixture m_server;
    // Made anew for each test. The provider reads the active store from it while it runs, so it
    // must outlive the provider that was handed it.
    std::unique_ptr<Preferences> m_prefs;

    FakeBackend &backend() { return m_server.backend(); }

    // Registers the three GET routes a provider asks for when it loads. Call it before provider(),
    // since building one starts the first load. A test that wants another answer registers the
    // same route again afterwards, which replaces this one. The filtered total is given as text,
    // "80.25", and has to be read as a number.
    void answerEverything()
    {
        backend().on("GET", "/expenses", expensePage({"e1", "e2"}, "80.25"));
        backend().on("GET", "/expenses/summary", FakeResponse::json(QJsonObject{{"total", 120}, {"count", 2}}));
        backend().on("GET", "/expense-categories", FakeResponse::json(QJsonArray{categoryJson("cat-1", "Rent")}));
    }

    // With both defaults the provider has no database for cached categories and no outbox, so an
    // expense is posted directly. The load starts at construction: routes, clock and preferences
    // must be set before this call.
    std::unique_ptr<ExpensesProvider> provider(AppDatabase *db = nullptr, SaleSubmitter *submitter = nullptr)
    {
        return std::make_unique<ExpensesProvider>(db, kShopZone, submitter, m_server.client(), *m_prefs);
    }

private slots:
    void init()
    {
        // The month range that filtersAndQueries expects, 2025-03-01 to 2025-03-12, follows from
        // this clock. Tests that need another day set the clock again before they build a
        // provider.
        QVERIFY(m_server.start(shopClock(2025, 3, 12, 11, 0)));
        m_prefs = std::make_unique<Preferences>();
    }

    // The providers are locals of the test functions, so they are already gone when the
    // preferences they read and the server they call are taken away here.
    void cleanup()
    {
        m_prefs.reset();
        m_server.stop();
    }

    // Each row carries the service call itself along with the path and the exact query string it
    // must produce, so the order of the keys is checked as well as their values.
    void queries_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // The unset filters leave no empty keys behind; only the page and the fixed limit of 20 go
        // out.
        QTest::newRow("page 3, nothing else") << Call([](ExpensesApiService &api) {
            awaitTask(api.getExpenses({3, {}, {}, {}, ""}));
        }) << "/expenses"
                                              << "page=3&limit=20";
        // The filter's fields are given as page, category, from, to, search, but the query has the
        // range before the category. The "+" in the search term is there for the encoding check in
        // queries().
        QTest::newRow("every key in order") << Call([](ExpensesApiService &api) {
            awaitTask(api.getExpenses({1, QString("cat-1"), QString("2025-03-01"), QString("2025-03-10"), "a+b"}));
        }) << "/expenses"
                                            << "page=1&limit=20&from=2025-03-01&to=2025-03-10&categoryId=cat-1&search="
                                               "a+b";
        QTest::newRow("summary, from only")
            << Call([](ExpensesApiService &api) { awaitTask(api.getSummary(QString("2025-03-01"), std::nullopt)); })
            << "/expenses/summary"
            << "from=2025-03-01";
        // The two category calls share a path and differ only in the query: getCategoriesRaw sends
        // none, while getCategories asks for the archived ones too.
        QTest::newRow("active categories: no query")
            << Call([](ExpensesApiService &api) { awaitTask(api.getCategoriesRaw()); }) << "/expense-categories"
            << "";
        QTest::newRow("every category") << Call([](ExpensesApiService &api) { awaitTask(api.getCategories()); })
                                        << "/expense-categories"
                                        << "includeArchived=true";
    }

    void queries()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QString, query);
        ExpensesApiService api(m_server.client());
        // A JSON null serves for all the rows because each of these calls reads it as an empty
        // result instead of throwing, so the test can look at the request alone.
        backend().on("GET", path, FakeResponse::json(QJsonValue()));
        call(api);
        QCOMPARE(m_server.lastQuery("GET", path), query);
        // The comparison above is on the readable form of the query. On the wire a bare "+" is
        // commonly read as a space, so "a+b" must leave as "a%2Bb".
        if (query.contains('+'))
            QVERIFY(backend().requests().last().query.toString(QUrl::FullyEncoded).contains("a%2Bb"));
    }

    // The expected bodies are raw bytes, not parsed objects, so a changed key order or number
    // format fails the test. An amount given as 80 is written as 80.0, and the date goes last
    // although it is the third field of the input.
    void bodies_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("create with notes") << Call([](ExpensesApiService &api) {
            awaitTask(api.createExpense({"cat-1", 120.5, "2025-03-12", QString("Van"), std::nullopt}));
        }) << "POST"
                                           << "/expenses"
                                           << QByteArray(R"({"categoryId":"cat-1","amount":120.5,"notes":"Van",)"
                                                         R"("expenseDate":"2025-03-12"})");
        // QString() here is an optional that holds an empty text, unlike std::nullopt. It must
        // still drop the "notes" key rather than send an empty one. The date is passed on as
        // given, with or without a time.
        QTest::newRow("create, empty notes left out") << Call([](ExpensesApiService &api) {
            awaitTask(api.createExpense({"cat-1", 80, "2025-03-12T11:00:00.000Z", QString(), std::nullopt}));
        }) << "POST"
                                                      << "/expenses"
                                                      << QByteArray(R"({"categoryId":"cat-1","amount":80.0,)"
                                                                    R"("expenseDate":"2025-03-12T11:00:00.000Z"})");
        QTest::newRow("update, empty notes left out") << Call([](ExpensesApiService &api) {
            awaitTask(api.updateExpense("e1", {"cat-2", 10, "2025-03-01", QString(), std::nullopt}));
        }) << "PUT"
                                                      << "/expenses/e1"
                                                      << QByteArray(R"({"categoryId":"cat-2","amount":10.0,)"
                                                                    R"("expenseDate":"2025-03-01"})");
        QTest::newRow("new category") << Call([](ExpensesApiService &api) {
            awaitTask(api.createCategory("Rent", "blue"));
        }) << "POST"
                                      << "/expense-categories" << QByteArray(R"({"name":"Rent","color":"blue"})");
        QTest::newRow("category edit") << Call([](ExpensesApiService &api) {
            awaitTask(api.updateCategory("cat-1", "Rent", "rose"));
        }) << "PUT"
                                       << "/expense-categories/cat-1"
                                       << QByteArray(R"({"name":"Rent","color":"rose"})");
        // An empty QByteArray means that nothing at all is sent, not even "{}". Restoring posts to
        // a path below the category, while archiving is a DELETE on the category itself.
        QTest::newRow("restore, no body")
            << Call([](ExpensesApiService &api) { awaitTask(api.restoreCategory("cat-1")); }) << "POST"
            << "/expense-categories/cat-1/restore" << QByteArray();
        QTest::newRow("archive, no body")
            << Call([](ExpensesApiService &api) { awaitTask(api.archiveCategory("cat-1")); }) << "DELETE"
            << "/expense-categories/cat-1" << QByteArray();
        QTest::newRow("delete") << Call([](ExpensesApiService &api) { awaitTask(api.deleteExpense("e1")); }) << "DELETE"
                                << "/expenses/e1" << QByteArray();
    }

    void bodies()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        ExpensesApiService api(m_server.client());
        // One answer serves all the rows. It has to carry an id because createCategory throws on a
        // created category without one.
        backend().on(method, path, FakeResponse::json(201, categoryJson("cat-9", "Rent")));
        call(api);
        const QList<RecordedRequest> sent = backend().requestsTo(method, path);
        // Checked before sent[0] is read: with no request the list would be empty, and with two
        // the write would have been sent twice.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].body, body);
        QVERIFY(!sent[0].body.contains("paymentMethod"));
    }

    // Answers with parts missing but of the right kind are read as empty. An object without "data"
    // gives no rows, no meta and zero pages, and a null gives an empty summary or an empty
    // category list. brokenAnswers holds the other side, where the kind itself is wrong.
    void answers()
    {
        ExpensesApiService api(m_server.client());
        backend().on("GET", "/expenses", FakeResponse::json(QJsonObject{}));
        const Paginated<Expense> empty = awaitTask(api.getExpenses({}));
        QVERIFY(empty.data.isEmpty() && !empty.meta);
        QCOMPARE(empty.totalPages, 0);
        backend().on("GET", "/expenses/summary", FakeResponse::json(QJsonValue()));
        QCOMPARE(awaitTask(api.getSummary(std::nullopt, std::nullopt)), ExpenseSummary{});
        backend().on("GET", "/expense-categories", FakeResponse::json(QJsonValue()));
        QVERIFY(awaitTask(api.getCategoriesRaw()).isEmpty());
        backend().on("GET", "/expense-categories",
                     FakeResponse::json(QJsonArray{categoryJson("a", "A"), categoryJson("b", "B")}));
        const QList<ExpenseCategory> all = awaitTask(api.getCategories());
        // The second entry is checked, so the server's order must be kept. value(1) yields a
        // default category if the list is too short, which fails the comparison instead of reading
        // past the end.
        QCOMPARE(all.value(1).id, QStringLiteral("b"));
    }

    // The same body can be fine for one call and broken for another: "{}" is an empty expense page
    // but not a category list, and "[]" is an empty category list but not an expense page.
    void brokenAnswers_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        const Call list = [](ExpensesApiService &api) { awaitTask(api.getExpenses({})); };
        const Call raw = [](ExpensesApiService &api) { awaitTask(api.getCategoriesRaw()); };
        QTest::newRow("list answers a list") << list << "GET"
                                             << "/expenses" << QJsonValue(QJsonArray{});
        QTest::newRow("a row is a number") << list << "GET"
                                           << "/expenses" << QJsonValue(QJsonObject{{"data", QJsonArray{1}}});
        QTest::newRow("summary answers a text")
            << Call([](ExpensesApiService &api) { awaitTask(api.getSummary(std::nullopt, std::nullopt)); }) << "GET"
            << "/expenses/summary" << QJsonValue("oops");
        QTest::newRow("categories answer an object") << raw << "GET"
                                                     << "/expense-categories" << QJsonValue(QJsonObject{});
        QTest::newRow("a category is a text") << raw << "GET"
                                              << "/expense-categories" << QJsonValue(QJsonArray{"x"});
        // This goes through getCategories, which turns the rows into categories; the missing id is
        // found there, although the answer is a proper list of objects.
        QTest::newRow("a category lacks its id")
            << Call([](ExpensesApiService &api) { awaitTask(api.getCategories()); }) << "GET"
            << "/expense-categories" << QJsonValue(QJsonArray{QJsonObject{{"name", "A"}}});
        QTest::newRow("a created category without id")
            << Call([](ExpensesApiService &api) { awaitTask(api.createCategory("A", "blue")); }) << "POST"
            << "/expense-categories" << QJsonValue(QJsonObject{{"name", "A"}});
    }

    void brokenAnswers()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        ExpensesApiService api(m_server.client());
        backend().on(method, path, FakeResponse::json(body));
        // A broken answer has to surface as this exception type, not as an empty result, so that
        // callers can tell it from a shop with no data.
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, call(api));
        // One request exactly: a malformed answer is not asked for a second time.
        QCOMPARE(backend().count(method, path), 1);
    }

    void idsAreOnePathSegment()
    {
        ExpensesApiService api(m_server.client());
        // The route has a placeholder, so it matches whichever id arrives; the raw path checked
        // below shows how the id was really written.
        backend().on("POST", "/expense-categories/:id/restore", FakeResponse::json(QJsonValue()));
        awaitTask(api.restoreCategory("a/b"));
        // The slash inside "a/b" must arrive as %2F. Left bare it would split the id into two path
        // segments and address another route.
        QCOMPARE(backend().requests().last().rawPath, QStringLiteral("/api/expense-categories/a%2Fb/restore"));
        backend().clearRequests();
        // These ids cannot be made into a segment by encoding: ".." and "." are resolved as path
        // steps, and an empty id would leave the path of the whole collection. They are refused
        // before a request is made, which the empty request list at the end proves; that is why
        // the earlier request was cleared first.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.deleteExpense("..")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.archiveCategory("")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.updateExpense(".", {"c", 1, "d", std::nullopt, std::nullopt})));
        QVERIFY(backend().requests().isEmpty());
    }

    // A range runs from the first millisecond of its first day to the last millisecond of today,
    // also when the clock stands at 11:00. A week counts today as one of its seven days, so 12
    // March goes back six days to 6 March.
    void presetRanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDateTime march12 = shopClock(2025, 3, 12, 11, 0);
        QTest::newRow("week: today and the six days before") << march12 << "week"
                                                             << "2025-03-06T00:00:00.000Z"
                                                             << "2025-03-12T23:59:59.999Z";
        // 2 January minus six days is 27 December, so the year of the start has to change along
        // with the month.
        QTest::newRow("week across a year end") << shopClock(2025, 1, 2, 9, 0) << "week"
                                                << "2024-12-27T00:00:00.000Z"
                                                << "2025-01-02T23:59:59.999Z";
        QTest::newRow("month from the 1st") << march12 << "month"
                                            << "2025-03-01T00:00:00.000Z"
                                            << "2025-03-12T23:59:59.999Z";
        // On the first of a month the range shrinks to that one day. Ten minutes past midnight is
        // close enough to the day's edge to show a wrong day if the shop's date were taken
        // wrongly.
        QTest::newRow("month on the 1st") << shopClock(2025, 4, 1, 0, 10) << "month"
                                          << "2025-04-01T00:00:00.000Z"
                                          << "2025-04-01T23:59:59.999Z";
        QTest::newRow("year") << shopClock(2025, 3, 5, 8, 0) << "year"
                              << "2025-01-01T00:00:00.000Z"
                              << "2025-03-05T23:59:59.999Z";
        QTest::newRow("today") << march12 << "today"
                               << "2025-03-12T00:00:00.000Z"
                               << "2025-03-12T23:59:59.999Z";
        // An unknown preset name is no error; it falls back to the range of today.
        QTest::newRow("anything else is today") << march12 << "decade"
                                                << "2025-03-12T00:00:00.000Z"
                                                << "2025-03-12T23:59:59.999Z";
    }

    void presetRanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, preset);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The clock is moved before the provider exists, so its own first load and the range asked
        // for below see the same day.
        m_server.clock().set(now);
        answerEverything();
        auto expenses = provider();
        QCOMPARE(expenses->rangeForPreset(preset), ExpensesProvider::Range(from, to));
        settle(*expenses);
    }

    // Walks one provider through its filters in sequence, so each step builds on the state the
    // former one left. settle() stands between a change and the check of its query because the
    // requests go out asynchronously.
    void filtersAndQueries()
    {
        answerEverything();
        auto expenses = provider();
        settle(*expenses);
        QCOMPARE(m_server.lastQuery("GET", "/expenses"),
                 QStringLiteral("page=1&limit=20&from=2025-03-01T00:00:00.000Z&to=2025-03-12T23:59:59.999Z"));
        QCOMPARE(expenses->expenses().size(), 2);
        QCOMPARE(expenses->filteredTotal(), 80.25);
        QVERIFY(expenses->rangeSummary() && expenses->todaySummary() && expenses->weekSummary() &&
                expenses->monthSummary());
        QCOMPARE(expenses->categories().value(0).name, QStringLiteral("Rent"));
        QVERIFY(!expenses->hasActiveFilters());

        // The spy is attached after the first load, whose notifications would otherwise be
        // counted. The four setters then repeat what is already in force: "month" is the starting
        // preset, "ALL" stands for no category, the search is empty and the page is 1. None of
        // them may notify.
        QSignalSpy changed(expenses.get(), &ExpensesProvider::changed);
        expenses->setPreset("month");
        expenses->setCategoryFilter("ALL");
        expenses->setSearch("");
        expenses->setPage(1);
        QCOMPARE(changed.count(), 0);

        // Custom dates are sent as entered, without the times a preset adds, and the list and its
        // range summary must get the same pair.
        expenses->applyCustomRange("2025-03-01", "2025-03-10");
        QVERIFY(expenses->hasActiveFilters());
        settle(*expenses);
        QCOMPARE(m_server.lastQuery("GET", "/expenses"),
                 QStringLiteral("page=1&limit=20&from=2025-03-01&to=2025-03-10"));
        QCOMPARE(m_server.lastQuery("GET", "/expenses/summary"), QStringLiteral("from=2025-03-01&to=2025-03-10"));
        // One change at a time: requests sent together may reach the server in any order.
        expenses->setCustomRange("", "2025-03-10");
        // Setting a range by hand switches the preset to "custom". The blank start is not sent as
        // an empty value: the query below has "to" but no "from".
        QCOMPARE(expenses->preset(), QStringLiteral("custom"));
        settle(*expenses);
        expenses->setCategoryFilter("cat-1");
        settle(*expenses);
        // The search is trimmed before it is sent, so "  van " goes out as "van". The earlier
        // range and category stay in the query.
        expenses->setSearch("  van ");
        settle(*expenses);
        QCOMPARE(m_server.lastQuery("GET", "/expenses"),
                 QStringLiteral("page=1&limit=20&to=2025-03-10&categoryId=cat-1&search=van"));

        expenses->clearFilters();
        QVERIFY(!expenses->hasActiveFilters());
        settle(*expenses);
        changed.clear();
        expenses->clearFilters(); // always fetches
        settle(*expenses);
        // At least two notifications, though no filter changed: clearing runs a load regardless,
        // unlike the setters above, which do nothing for a value already set.
        QVERIFY(changed.count() >= 2);
        // Blank search is no active filter; a custom preset is.
        expenses->setSearch("   ");
        QVERIFY(!expenses->hasActiveFilters());
        settle(*expenses);
    }

    // The server may give the filtered total as text or as a number, and both must come out as the
    // same kind of value: "1250.50" reads as 1250.5. Whatever cannot be read, or is absent, counts
    // as 0 and does not fail the load.
    void filteredTotals_data()
    {
        QTest::addColumn<QJsonValue>("filteredTotal");
        QTest::addColumn<double>("read");
        QTest::newRow("text") << QJsonValue("1250.50") << 1250.5;
        QTest::newRow("number") << QJsonValue(99) << 99.0;
        QTest::newRow("not a number") << QJsonValue("n/a") << 0.0;
        QTest::newRow("null") << QJsonValue() << 0.0;
        QTest::newRow("no meta") << QJsonValue(QJsonValue::Undefined) << 0.0;
    }

    void filteredTotals()
    {
        QFETCH(QJsonValue, filteredTotal);
        QFETCH(double, read);
        answerEverything();
        // Replaces the list answer from answerEverything, and must do so before the provider is
        // built, as the first load already reads the total.
        backend().on("GET", "/expenses", expensePage({"e1"}, filteredTotal));
        auto expenses = provider();
        settle(*expenses);
        QCOMPARE(expenses->filteredTotal(), read);
    }

    // Two quick page changes: only the second run stores and notifies at its end.
    void stalePagesAreDropped()
    {
        answerEverything();
        auto expenses = provider();
        settle(*expenses);
        // Queued answers are used up one by one, ahead of the standing answer for the route. The
        // page asked for first gets the slower one, so page 3 is in after about 100 ms and page 2
        // only after about 400 ms.
        backend().enqueue("GET", "/expenses", expensePage({"page2"}).after(400));
        backend().enqueue("GET", "/expenses", expensePage({"page3"}).after(100));
        expenses->setPage(2);
        expenses->setPage(3);
        // Attached after both setPage calls, so that the notifications they give at once are left
        // out and only those at the end of a run are counted.
        QSignalSpy changed(expenses.get(), &ExpensesProvider::changed);
        QTRY_COMPARE(expenses->expenses().value(0).id, QStringLiteral("page3"));
        QVERIFY(!expenses->loading());
        // Waits past the 400 ms of the slow answer. Without this the test would end before the
        // stale page had a chance to overwrite the newer one.
        QTest::qWait(450);
        QCOMPARE(expenses->expenses().value(0).id, QStringLiteral("page3"));
        QCOMPARE(changed.count(), 1);
    }

    void listFailures()
    {
        answerEverything();
        backend().on("GET", "/expenses", FakeResponse::error(500, "BOOM", "Expenses are resting"));
        auto expenses = provider();
        settle(*expenses);
        // loaded() becomes true after a failed first fetch as well, so it means that a fetch has
        // ended, not that there are rows. The error carries the server's own message.
        QVERIFY(expenses->loaded());
        QCOMPARE(expenses->error(), std::optional<QString>("Expenses are resting"));

        backend().on("GET", "/expenses", expensePage({"e1"}));
        expenses->setPage(2);
        settle(*expenses);
        QVERIFY(!expenses->error());
        // Rows held: a failing range summary keeps them and the error as it was.
        backend().on("GET", "/expenses/summary", FakeResponse::error(500, "BOOM", "No summary"));
        // Without this the summary could be answered from the cache of the earlier load, and the
        // failing route would never be reached.
        ApiCacheManager::instance().clear();
        expenses->setPage(3);
        settle(*expenses);
        QCOMPARE(expenses->expenses().size(), 1);
        QVERIFY(!expenses->error());
    }

    // Cached categories show before the server answers; the answer is saved as received,
    // under the store the request was made for.
    void categoryCachePerStore()
    {
        // Declared in this order for the teardown: the provider further down goes first, then the
        // database, and the directory that holds its file last.
        TempDataDir dir;
        AppDatabase db(dir.file(AppDatabase::kFileName));
        m_prefs->setString("active_store_id", kStore);
        awaitTask(db.saveList(kStore, ExpensesProvider::kCategoriesCacheKey,
                              OrderedJson::fromJsonValue(QJsonArray{categoryJson("cached", "Cached")})));
        answerEverything();
        // The second category has no name and a key the client does not know. Comparing the saved
        // list with this one shows that the answer itself is stored, not a list rebuilt from the
        // parsed categories.
        const QJsonArray fresh{categoryJson("cat-1", "Rent"), QJsonObject{{"id", "cat-2"}, {"extra", 1}}};
        // The delay opens the window in which the cached list can be seen, and in which the active
        // store is changed while the request is still on its way.
        backend().on("GET", "/expense-categories", FakeResponse::json(fresh).after(400));
        auto expenses = provider(&db);
        QTRY_COMPARE(expenses->categories().value(0).id, QStringLiteral("cached"));
        // The store changes before the answer arrives (the screen has not reset yet).
        QTest::qWait(100);
        // From here the preference names the other store, while the running request still belongs
        // to kStore. If the store were read again when the answer arrives, the list would be saved
        // under the wrong one.
        m_prefs->setString("active_store_id", kOtherStore);
        QTRY_COMPARE(expenses->categories().size(), 2);
        // The categories are shown before the write to the database is known to have ended, so the
        // save gets a moment before it is read back.
        QTest::qWait(100);
        const std::optional<QJsonArray> saved = awaitTask(db.loadList(kStore, ExpensesProvider::kCategoriesCacheKey));
        QCOMPARE(saved, std::optional<QJsonArray>(fresh));
        QVERIFY(!awaitTask(db.loadList(kOtherStore, ExpensesProvider::kCategoriesCacheKey)));

        // A store switch shows the new store's cached list again before its answer.
        backend().on("GET", "/expense-categories", FakeResponse::error(500, "", ""));
        awaitTask(db.saveList(kOtherStore, ExpensesProvider::kCategoriesCacheKey,
                              OrderedJson::fromJsonValue(QJsonArray{categoryJson("branch", "Branch")})));
        // The category request must really reach the failing route; an answer still held in the
        // cache would hide the failure.
        ApiCacheManager::instance().clear();
        expenses->resetForStoreSwitch();
        // Checked with no wait in between: the reset has to empty the old store's data at once,
        // before the new store's cached list is read.
        QVERIFY(expenses->categories().isEmpty() && !expenses->todaySummary());
        QTRY_COMPARE(expenses->categories().value(0).id, QStringLiteral("branch"));
        settle(*expenses);
        // The failed request leaves the cached list.
        QCOMPARE(expenses->categories().value(0).id, QStringLiteral("branch"));
    }

    // Recording: directly without a store, through the outbox with one, queued offline.
    void createExpensePaths()
    {
        m_server.releaseClock(); // the rig brings its own clock
        SyncRig rig;
        seedDemoShop(rig.backend);
        Preferences prefs;
        SaleSubmitter submitter(*rig.db, *rig.engine);
        ExpensesProvider expenses(rig.db.get(), kShopZone, &submitter, *rig.client, prefs);
        // The first load must be over before requests are counted, or its list fetch could pass
        // for the refresh after the save.
        QTRY_VERIFY(!expenses.loading());

        // No active store: the service's create, with a client id of its own last, refreshed.
        const int listsBefore = rig.backend.count("GET", "/expenses");
        // A default result means neither an error nor a queued expense. The refresh is part of the
        // awaited task, so the list has been asked for again by the time it ends.
        ExpenseSaveResult result = awaitTask(expenses.createExpense("cat-rent", 500, "2025-03-12", "fallback"));
        QCOMPARE(result, ExpenseSaveResult{});
        QByteArray body = rig.backend.requestsTo("POST", "/expenses").last().body;
        // Only the start of the body is compared, up to the opening quote of the id, because the
        // id itself is generated for the save.
        QVERIFY(body.startsWith("{\"categoryId\":\"cat-rent\",\"amount\":500.0,\"expenseDate\":\"2025-03-12\","
                                "\"offlineSyncId\":\""));
        QVERIFY(rig.backend.count("GET", "/expenses") > listsBefore);

        // With a store: through the outbox, delivered at once, "offlineSyncId" last.
        prefs.setString("active_store_id", kStore);
        // The same provider now takes the other path: the active store is read at each save, so
        // setting the preference is enough and nothing has to be rebuilt.
        result = awaitTask(expenses.createExpense("cat-tea", 60, "2025-03-12", "fallback", QString("Tea")));
        QCOMPARE(result, ExpenseSaveResult{});
        body = rig.backend.requestsTo("POST", "/expenses").last().body;
        const QByteArray expected = "{\"categoryId\":\"cat-tea\",\"amount\":60.0,\"notes\":\"Tea\","
                                   "\"expenseDate\":\"2025-03-12\",\"offlineSyncId\":\"";
        QVERIFY(body.startsWith(expected));

        // Offline: queued, no refresh.
        rig.connectivity.set({ConnectivityResult::None});
        // The reported connectivity alone would not stop a request from getting through, so the
        // client is also pointed at a local port where no answer is expected.
        rig.client->setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9/api")));
        // Despite its name this counts requests of every method.
        const int gets = rig.backend.requests().size();
        result = awaitTask(expenses.createExpense("cat-tea", 40, "2025-03-12", "fallback", QString()));
        QCOMPARE(result, (ExpenseSaveResult{std::nullopt, true}));
        QCOMPARE(rig.backend.requests().size(), gets);
        const QList<OutboxData> rows = awaitTask(rig.db->unsentRows());
        // One row only: the expense saved through the outbox just before was delivered, so it no
        // longer counts as unsent.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].kind, QStringLiteral("expense"));

        // The outbox cannot be written: the caller's fallback, nothing queued.
        {
            // A connection of its own, closed at the end of the block, takes the table away
            // beneath the provider's database, so that the next write to the outbox fails.
            SqliteConnection raw(rig.db->filePath());
            raw.exec("DROP TABLE sales_outbox");
        }
        ReportedErrors reported;
        result = awaitTask(expenses.createExpense("cat-tea", 40, "2025-03-12", "Could not save"));
        // There is no server message for a failed local write, so the user gets the caller's text,
        // while the cause goes to the error report. The flag stays false because nothing was
        // stored to be sent later.
        QCOMPARE(result, (ExpenseSaveResult{QString("Could not save"), false}));
        QVERIFY(reported.anyContext("ExpensesProvider.createExpense"));
    }

    // Posted directly, an expense whose answer was lost (recorded, then the connection closed)
    // and that is saved again, stamped a moment later, is recorded once; a recorded expense
    // saved again is another one.
    void directCreateRetriedAfterALostAnswerIsRecordedOnce()
    {
        m_server.releaseClock(); // the rig brings its own clock
        SyncRig rig;
        seedDemoShop(rig.backend);
        int answered = 0;
        // The request is handed to the recording store first, and only then is the answer chosen.
        // So the first expense is recorded although its connection is dropped; the later ones get
        // the store's own answer.
        rig.backend.on("POST", "/expenses", [&](const RecordedRequest &request) {
            const FakeResponse recorded = rig.writes->handle(request, QStringLiteral("/expenses"));
            return answered++ == 0 ? FakeResponse::dropped() : recorded;
        });
        Preferences prefs; // no active store: posted directly
        ExpensesProvider expenses(rig.db.get(), kShopZone, nullptr, *rig.client, prefs);
        QTRY_VERIFY(!expenses.loading());
        // Reads the "offlineSyncId" of a POST, counted from 0. A request that was not made gives
        // an undefined value instead of a crash.
        const auto idOf = [&](int post) {
            return rig.backend.requestsTo("POST", "/expenses").value(post).json().toObject().value("offlineSyncId");
        };

        ReportedErrors reported;
        ExpenseSaveResult result =
            awaitTask(expenses.createExpense("cat-tea", 60, "2025-03-12T10:00:00.000Z", "fallback", QString("Tea")));
        // The provider can only report a failure here, although the server already holds the
        // expense: the count below is 1.
        QVERIFY(result.error);
        QCOMPARE(rig.writes->count(), 1);
        // Category, amount and notes are as before and only the time is nine seconds later. The
        // save must still count as a repeat of the unanswered one and carry its id, by which the
        // server knows it.
        result = awaitTask(expenses.createExpense("cat-tea", 60, "2025-03-12T10:00:09.000Z", "fallback", QString("Tea")));
        QCOMPARE(result, ExpenseSaveResult{});
        QCOMPARE(rig.backend.count("POST", "/expenses"), 2);
        // Without this check two missing ids would compare as equal and the next line would pass
        // with no id sent at all.
        QVERIFY(idOf(0).isString());
        QCOMPARE(idOf(1), idOf(0));
        QCOMPARE(rig.writes->count(), 1);

        // The save before succeeded, which ends the use of its id. The same category, amount and
        // notes now mean a new expense, so a new id goes out and the count rises from 1 to 2.
        result = awaitTask(expenses.createExpense("cat-tea", 60, "2025-03-12T10:05:00.000Z", "fallback", QString("Tea")));
        QCOMPARE(result, ExpenseSaveResult{});
        QVERIFY(idOf(2) != idOf(1));
        QCOMPARE(rig.writes->count(), 2);
    }

    void writesAndErrors()
    {
        answerEverything();
        auto expenses = provider();
        settle(*expenses);
        // The error answer has no message in it, so the delete reports failure through its result
        // alone and leaves lastError empty.
        backend().on("DELETE", "/expenses/:id", FakeResponse::json(400, QJsonObject{}));
        QVERIFY(!awaitTask(expenses->deleteExpense("e1")));
        QVERIFY(!expenses->lastError());
        backend().on("PUT", "/expense-categories/:id",
                     FakeResponse::error(409, "CATEGORY_EXISTS", "A category with this name already exists."));
        QVERIFY(!awaitTask(expenses->updateCategory("cat-1", "Rent", "blue")));
        QCOMPARE(expenses->lastError(), std::optional<QString>("A category with this name already exists."));
        // A success keeps the last error.
        backend().on("DELETE", "/expense-categories/:id", FakeResponse::json(QJsonObject{}));
        QVERIFY(awaitTask(expenses->archiveCategory("cat-1")));
        QVERIFY(expenses->lastError().has_value());

        backend().on("POST", "/expense-categories", FakeResponse::json(201, categoryJson("cat-7", "Fuel")));
        const std::optional<ExpenseCategory> created = awaitTask(expenses->createCategory("Fuel", "amber"));
        QCOMPARE(created->id, QStringLiteral("cat-7"));
        // The service throws on a created category without an id. The provider turns that into an
        // empty result, so its callers check the optional and need not catch.
        backend().on("POST", "/expense-categories", FakeResponse::json(201, QJsonObject{{"name", "Fuel"}}));
        QVERIFY(!awaitTask(expenses->createCategory("Fuel", "amber")));

        backend().on("GET", "/expense-categories", FakeResponse::json(QJsonArray{categoryJson("old", "Old")}));
        QCOMPARE(awaitTask(expenses->fetchAllCategories()).value(0).id, QStringLiteral("old"));
        backend().on("GET", "/expense-categories", FakeResponse::error(500, "BOOM", "x"));
        ApiCacheManager::instance().clear();
        // Unlike the writes, which answer false or an empty optional, this fetch lets the error
        // through to its caller. The cache is cleared first because the list fetched just before
        // could still be served from it.
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(expenses->fetchAllCategories()));
    }

    void disposedHolderHearsNothing()
    {
        answerEverything();
        // The delay keeps the list request open while the provider is disposed; the answer arrives
        // during the wait that follows.
        backend().on("GET", "/expenses", expensePage({"e1"}).after(150));
        auto expenses = provider();
        QSignalSpy changed(expenses.get(), &ExpensesProvider::changed);
        expenses->dispose();
        QTest::qWait(300);
        QCOMPARE(changed.count(), 0);
        auto released = provider();
        // Here the object itself is destroyed right after its load began. There is nothing left to
        // ask, so the wait only gives late answers time to arrive: the test passes if they do not
        // touch the freed provider.
        released.reset();
        QTest::qWait(300);
    }

    // The demo shop: categories, expenses, a recorded expense joins the list and its figures.
    void demoShopExpenses()
    {
        // Moved from the fixture's March 2025 to the present before the shop is seeded and before
        // the new expense is stamped.
        m_server.clock().set(QDateTime::currentDateTimeUtc());
        seedDemoShop(backend());
        ApiFixture::signInAs("OWNER");
        auto expenses = provider();
        settle(*expenses);
        QVERIFY(!expenses->error());
        QCOMPARE(expenses->categories().size(), 4); // the archived one is not listed
        // The seeded total is taken as a starting value, so the check below rests only on the 250
        // that is added.
        const double before = expenses->monthSummary()->total;
        const ExpenseSaveResult saved =
            awaitTask(expenses->createExpense("cat-transport", 250, localNow(kShopZone).toIsoString(), "fallback"));
        QCOMPARE(saved, ExpenseSaveResult{});
        // No wait is needed: the awaited save includes the refresh of the summaries.
        QCOMPARE(expenses->monthSummary()->total, before + 250);
        QCOMPARE(awaitTask(expenses->fetchAllCategories()).size(), 5);
        QVERIFY(awaitTask(expenses->restoreCategory("cat-old")));
        // Four active categories and the restored one. As with a save, the list is already up to
        // date when the restore returns.
        QCOMPARE(expenses->categories().size(), 5);
        // The server refuses the name as taken. The empty result says only that it failed; the
        // reason is read from lastError.
        QVERIFY(!awaitTask(expenses->createCategory("rent", "blue")));
        QCOMPARE(expenses->lastError(), std::optional<QString>("A category with this name already exists."));
    }

    // The sale screen's quick expense sheet records through this state: it lists the store's
    // categories and one save is one expense, with the state's own result.
    void quickExpenseSheetRecordsThroughTheExpensesState()
    {
        m_server.clock().set(QDateTime::currentDateTimeUtc());
        seedDemoShop(backend());
        ApiFixture::signInAs("OWNER");
        std::unique_ptr<QuickExpenseBackend> quick = makeExpensesQuickBackend(m_server.client(), *m_prefs);
        // The categories load in the background after the backend is made, so the first save waits
        // until the four active ones are there.
        QTRY_COMPARE(quick->categories().size(), 4);
        // Counted beforehand, so the check at the end looks at this one save: exactly one POST
        // more, sent directly and not queued.
        const int before = backend().requestsTo("POST", "/expenses").size();
        const QuickExpenseSaveResult saved =
            awaitTask(quick->createExpense("cat-transport", 120, localNow(kShopZone).toIsoString(), "fallback"));
        QVERIFY(!saved.error);
        QVERIFY(!saved.queued);
        QCOMPARE(backend().requestsTo("POST", "/expenses").size(), before + 1);
    }
};

// Runs the tests with a QCoreApplication: they need its event loop for the network answers and
// timers, but open no window.
QTEST_GUILESS_MAIN(TestExpenses)
#include "test_expenses.moc"
