/*
 * Loads the expenses, their summaries and the categories for the screen and carries out the writes
 * on them. Reads run under the paged-list base class: loadList fetches the current page and the
 * range summary, loadFigures the header summaries and the categories, and an answer is stored for
 * the run that asked for it. Writes do not edit the lists held here; they go to the server, or
 * through the submitter for a new expense, and end in a refresh that brings the result back.
 * loadCategories and runWrite hold a QPointer to the provider and test it after a wait, since the
 * object can be destroyed while they are suspended.
 */
#include "expenses_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/response_body.h"
#include "core/services/follow_language.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/active_store.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "platform/error_reporter.h"
#include "domain/gadget_values.h"
#include "domain/json_reader.h"
#include "domain/json_writer.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

#include <QCoreApplication>

#include <memory>

namespace tillora {

namespace {

// A write whose answer the caller keeps: the answer lands in `into` once the call succeeds.
template <typename T> QCoro::Task<void> keepAnswer(QCoro::Task<T> call, std::shared_ptr<std::optional<T>> into)
{
    *into = co_await std::move(call);
}

// Turns an empty text into no value, so that a failure without a message leaves lastError unset
// instead of holding an empty string.
std::optional<QString> textOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// meta "filteredTotal" read from its text form: "80.25" and 80.25 alike; anything else is 0.
double filteredTotalOf(const std::optional<QJsonObject> &meta)
{
    if (!meta)
        return 0;
    // A missing key gives an undefined QJsonValue, which is neither a string nor a double, so it
    // ends in the same 0 as null or a boolean.
    const QJsonValue value = meta->value(QStringLiteral("filteredTotal"));
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = JsonReader::numberText(value);
    else
        return 0;
    // A string that does not parse as a number falls back to 0 here, so callers have no missing
    // total to handle.
    return JsonReader::parseNumberText(text).value_or(0.0);
}

} // namespace

// Delegates to the constructor below with the shared client and preferences, so both ways of
// building the provider run the same start.
ExpensesProvider::ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                   QObject *parent)
    : ExpensesProvider(database, std::move(shopTimeZone), submitter, ApiClient::client(), Preferences::shared(), parent)
{
}

ExpensesProvider::ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                   HttpClient &client, Preferences &preferences, QObject *parent)
    : PagedListProvider(std::move(shopTimeZone), QStringLiteral("ExpensesProvider"), parent), m_api(client),
      m_database(database), m_submitter(submitter), m_hasSubmitter(submitter != nullptr), m_preferences(preferences)
{
    // Called from this body, when the members that the loads use are built and virtual calls
    // already reach this class's loadList and loadFigures. In the base constructor neither would
    // hold yet.
    start();
}

ExpensesProvider::~ExpensesProvider()
{
    // Before the members go: an answer failing as the client closes stores nothing.
    dispose();
}

// Creates both requests before waiting for either. QCoro tasks start running when they are called,
// so the list and the summary load side by side and the wait lasts about as long as the slower
// one.
QCoro::Task<void> ExpensesProvider::loadList(std::shared_ptr<Run> run, Range range)
{
    ExpenseListQuery query;
    query.page = page();
    // kAllCategories is a marker of this class and not a category id, so it must not reach the
    // server; with it the query's categoryId keeps its default.
    if (m_categoryFilter != kAllCategories)
        query.categoryId = m_categoryFilter;
    query.from = range.first;
    query.to = range.second;
    query.search = search().trimmed();
    QCoro::Task<void> list = storeAnswer(
        m_api.getExpenses(query), run,
        [this](Paginated<Expense> answer) {
            // Just `data` is moved out, so the counts and the meta read from `answer` in the next
            // steps are still intact.
            m_expenses = std::move(answer.data);
            keepCounts(answer);
            m_filteredTotal = filteredTotalOf(answer.meta);
        },
        contextOf("getExpenses"), true);
    // The summary is asked for by dates alone, without the category and the search text, so its
    // total can differ from the filtered one. With expenses of 30 and 50 in the range and a filter
    // matching the first, the filtered total is 30 and the range total 80.
    QCoro::Task<void> summary =
        storeAnswer(m_api.getSummary(range.first, range.second), run,
                    [this](ExpenseSummary answer) { m_rangeSummary = std::move(answer); }, contextOf("rangeSummary"), true);
    co_await std::move(list);
    co_await std::move(summary);
}

// Not a coroutine itself: it hands back storeAnswer's task. `slot` chooses which summary the
// answer fills and is written after the request ends, so it has to point to a member of the
// provider, as loadFigures does, and not to a local variable.
QCoro::Task<void> ExpensesProvider::loadHeader(std::shared_ptr<Run> run, Range range,
                                               std::optional<ExpenseSummary> *slot)
{
    // A missing header figure reads 0 on screen.
    return storeAnswer(
        m_api.getSummary(range.first, range.second), std::move(run),
        [slot](ExpenseSummary answer) { *slot = std::move(answer); }, contextOf("headerSummary"), false);
}

// Reads the categories kept for one store. No database, an empty store id, nothing stored and a
// failed read all give nullopt, so the caller handles them alike and goes on to the server; a
// failed read is also reported.
QCoro::Task<std::optional<QList<ExpenseCategory>>> ExpensesProvider::cachedCategories(QString storeId)
{
    QPointer<AppDatabase> database = m_database;
    if (!database || storeId.isEmpty())
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<QJsonArray>> call = database->loadList(storeId, kCategoriesCacheKey);
        const std::optional<QJsonArray> stored = co_await std::move(call);
        if (!stored)
            co_return std::nullopt;
        co_return recordsOf<ExpenseCategory>(*stored, "expense_categories cache");
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ExpensesProvider.cachedCategories"));
        co_return std::nullopt;
    }
}

// Shows the cached categories first, then replaces them with the server's and saves those for the
// next time. The store id is read twice on purpose, once for the cache and once for the request,
// because the active store can change between the two.
QCoro::Task<void> ExpensesProvider::loadCategories(QPointer<ExpensesProvider> self, std::shared_ptr<Run> run)
{
    try {
        // The cache is read under the store active when the task starts...
        QCoro::Task<std::optional<QString>> readStore = activeStoreId(m_preferences);
        const std::optional<QString> readStoreId = co_await std::move(readStore);
        const QString readFor = readStoreId.value_or(QString());
        // `self` is tested first because current() is called through it. The same pair of tests
        // follows the later waits before members are used again, so an outdated run stops without
        // overwriting what a newer one stored.
        if (!self || !self->current(*run))
            co_return;
        QCoro::Task<std::optional<QList<ExpenseCategory>>> cachedCall = cachedCategories(readFor);
        std::optional<QList<ExpenseCategory>> cached = co_await std::move(cachedCall);
        if (!self || !self->current(*run))
            co_return;
        // The cache fills an empty list and nothing else: on a refresh the categories already held
        // may be newer than the stored ones. The notify lets the screen show them while the
        // request is still under way.
        if (cached && m_categories.isEmpty()) {
            m_categories = std::move(*cached);
            notify();
        }
        // ...and the answer saved under the store the request is made for, never the one active
        // when it arrives (a switch in between would file one store's list under another).
        QCoro::Task<std::optional<QString>> writeStore = activeStoreId(m_preferences);
        const std::optional<QString> writeStoreId = co_await std::move(writeStore);
        const QString requestedFor = writeStoreId.value_or(QString());
        if (!self || !self->current(*run))
            co_return;
        // Asks for the raw JSON because the same array is needed twice: parsed into records for
        // the screen and written to the cache.
        QCoro::Task<QJsonArray> call = m_api.getCategoriesRaw();
        const QJsonArray raw = co_await std::move(call);
        if (!self || !self->current(*run))
            co_return;
        m_categories = recordsOf<ExpenseCategory>(raw, "expense-categories");
        QPointer<AppDatabase> database = m_database;
        // Without a store id there is no key to file the list under, so the save is skipped while
        // the categories still show.
        if (database && !requestedFor.isEmpty()) {
            // A block of its own keeps a failed save away from the outer handler, which would
            // report it as a failure to load categories, although they are already in place.
            try {
                QCoro::Task<void> save =
                    database->saveList(requestedFor, kCategoriesCacheKey, OrderedJson::fromJsonValue(raw));
                co_await std::move(save);
            } catch (...) {
                // The next visit reads the server again.
            }
        }
    } catch (...) {
        // The categories shown stay as they were.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ExpensesProvider.categories"));
    }
}

// Starts the three header requests and the categories together, then waits for them in turn, so
// the order of the waits does not delay any request. The header ranges are fixed presets and do
// not follow the range chosen for the list.
QCoro::Task<void> ExpensesProvider::loadFigures(std::shared_ptr<Run> run)
{
    QPointer<ExpensesProvider> self(this);
    QCoro::Task<void> today = loadHeader(run, rangeForPreset(QStringLiteral("today")), &m_todaySummary);
    QCoro::Task<void> week = loadHeader(run, rangeForPreset(QStringLiteral("week")), &m_weekSummary);
    QCoro::Task<void> month = loadHeader(run, rangeForPreset(QStringLiteral("month")), &m_monthSummary);
    QCoro::Task<void> categories = loadCategories(self, run);
    co_await std::move(today);
    co_await std::move(week);
    co_await std::move(month);
    co_await std::move(categories);
}

void ExpensesProvider::setCategoryFilter(const QString &id)
{
    if (id == m_categoryFilter)
        return;
    m_categoryFilter = id;
    // The old page number may not exist under the new filter: page 5 of all expenses lies past the
    // end of a category that has two pages.
    restartAtFirstPage();
}

void ExpensesProvider::clearForStoreSwitch()
{
    m_expenses.clear();
    // Besides hiding the old store's categories, this lets loadCategories show the new store's
    // cache, which it uses when the list is empty.
    m_categories.clear();
    m_todaySummary.reset();
    m_weekSummary.reset();
    m_monthSummary.reset();
    m_rangeSummary.reset();
}

// Goes around runWrite and storeAnswer, so m_categories and lastError stay as they are.
QCoro::Task<QList<ExpenseCategory>> ExpensesProvider::fetchAllCategories()
{
    return m_api.getCategories();
}

// Forwards with no notes, which leaves "notes" out of the outbox payload.
QCoro::Task<ExpenseSaveResult> ExpensesProvider::createExpense(QString categoryId, double amount, QString expenseDate,
                                                               QString fallback)
{
    return createExpense(std::move(categoryId), amount, std::move(expenseDate), std::move(fallback), std::nullopt);
}

// Takes the direct path or the outbox path depending on whether a submitter and a store id are at
// hand. Both lie in one try block, so an exception from either is reported and comes back as text
// in the result.
QCoro::Task<ExpenseSaveResult> ExpensesProvider::createExpense(QString categoryId, double amount, QString expenseDate,
                                                               QString fallback, std::optional<QString> notes)
{
    QPointer<ExpensesProvider> self(this);
    try {
        // The submitter can be destroyed during the next wait. The QPointer then reads null, and
        // the test after the wait chooses the direct path.
        QPointer<SaleSubmitter> submitter = m_submitter;
        QCoro::Task<std::optional<QString>> readStore = outboxStoreId(submitter, m_preferences);
        const std::optional<QString> storeId = co_await std::move(readStore);
        if (!submitter || !storeId) {
            // Online, without an outbox row, under a client id of its own. The same expense is
            // told by its category, amount, notes and day: a form stamps the time of each try.
            const QString key = QStringList{categoryId, QString::number(amount, 'g', 17), notes.value_or(QString()),
                                            expenseDate.left(10)}
                                    .join(QChar(0x1f));
            // 17 significant digits tell any two doubles apart, and the separator keeps
            // neighbouring fields from running together. An amount of 12.5 tried at 10:15 and
            // again at 10:16 on the same day gives one key and reuses the id; 12.6 gives another
            // key and a new id.
            if (!m_directTry || m_directTry->key != key)
                m_directTry = DirectTry{key, SaleSubmitter::newOfflineSyncId()};
            // Copied before the wait, because another call can replace m_directTry while this
            // request is under way.
            const QString syncId = m_directTry->syncId;
            ExpenseInput input{categoryId, amount, expenseDate, notes, syncId};
            QCoro::Task<void> call = m_api.createExpense(input);
            co_await std::move(call);
            // Clears the try only while it is still this one; dropping another call's try would
            // lose the id its retry needs. When the post throws, this step is not reached and the
            // id stays for the next attempt.
            if (self && self->m_directTry && self->m_directTry->syncId == syncId)
                self->m_directTry.reset();
            if (self) {
                QCoro::Task<void> again = self->refresh();
                co_await std::move(again);
            }
            co_return ExpenseSaveResult{};
        }
        OrderedJson payload = OrderedJson::object();
        payload.insert(QStringLiteral("categoryId"), categoryId);
        payload.insert(QStringLiteral("amount"), amount);
        // An empty note counts as no note, so the key is left out of the stored payload instead of
        // carrying an empty string.
        if (notes && !notes->isEmpty())
            payload.insert(QStringLiteral("notes"), *notes);
        payload.insert(QStringLiteral("expenseDate"), expenseDate);
        // The submitter adds "offlineSyncId" last, stores the row and tries one delivery.
        QCoro::Task<WriteSubmitResult> submit = submitter->submitExpense(std::move(payload), *storeId, amount);
        const WriteSubmitResult written = co_await std::move(submit);
        // Queued: the list cannot show it yet (the screen shows it as a pending card).
        if (!written.queued && self) {
            QCoro::Task<void> again = self->refresh();
            co_await std::move(again);
        }
        co_return ExpenseSaveResult{std::nullopt, written.queued};
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ExpensesProvider.createExpense"));
        co_return ExpenseSaveResult{writeErrorMessage(std::current_exception(), fallback), false};
    }
}

// Reports the failure and keeps its text for the screen. The fallback passed on is empty, so a
// failure without words of its own leaves lastError unset and the reader can put in its own
// message.
void ExpensesProvider::fail(std::exception_ptr failure, const char *what)
{
    ErrorReporter::report(failure, QStringLiteral("ExpensesProvider.%1").arg(QLatin1String(what)));
    const QString text = writeErrorMessage(failure, QString());
    // A success never clears it: callers read it right after a failed answer.
    m_lastError = textOrNone(text);
}

// The common course of the online writes: waits for a request that the caller has already created,
// turns an exception into false, and refreshes after a success. `what` is read after a wait, so it
// must outlive the coroutine; the callers pass string literals.
QCoro::Task<bool> ExpensesProvider::runWrite(QCoro::Task<void> write, const char *what)
{
    QPointer<ExpensesProvider> self(this);
    std::exception_ptr failure;
    try {
        co_await std::move(write);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // With the provider gone there is no lastError to set, so the failure is just reported;
        // the answer is false either way.
        if (self)
            self->fail(failure, what);
        else
            ErrorReporter::report(failure, QStringLiteral("ExpensesProvider.%1").arg(QLatin1String(what)));
        co_return false;
    }
    // A provider destroyed meanwhile skips the refresh, but the answer is still true because the
    // write itself succeeded.
    if (self) {
        QCoro::Task<void> again = self->refresh();
        co_await std::move(again);
    }
    co_return true;
}

QCoro::Task<bool> ExpensesProvider::updateExpense(QString id, QString categoryId, QString expenseDate, QString notes,
                                                  double amount)
{
    // The last field, the client sync id, stays empty: the expense is named by its `id` here, and
    // no new one is recorded. The notes are passed on even when empty, unlike in the outbox
    // payload.
    QCoro::Task<void> call = m_api.updateExpense(id, ExpenseInput{categoryId, amount, expenseDate, notes, std::nullopt});
    QCoro::Task<bool> run = runWrite(std::move(call), "updateExpense");
    co_return co_await std::move(run);
}

QCoro::Task<bool> ExpensesProvider::deleteExpense(QString id)
{
    QCoro::Task<void> call = m_api.deleteExpense(id);
    QCoro::Task<bool> run = runWrite(std::move(call), "deleteExpense");
    co_return co_await std::move(run);
}

QCoro::Task<std::optional<ExpenseCategory>> ExpensesProvider::createCategory(QString name, QString color)
{
    // runWrite takes a task without a result, so keepAnswer puts the new category into this
    // holder. Shared ownership keeps the holder alive for both coroutines.
    const auto created = std::make_shared<std::optional<ExpenseCategory>>();
    QCoro::Task<void> call = keepAnswer(m_api.createCategory(name, color), created);
    QCoro::Task<bool> run = runWrite(std::move(call), "createCategory");
    const bool written = co_await std::move(run);
    if (!written)
        co_return std::nullopt;
    // Filled by now: keepAnswer assigns it before it finishes, and `written` is true when it
    // finished without an exception.
    co_return *created;
}

QCoro::Task<bool> ExpensesProvider::updateCategory(QString id, QString name, QString color)
{
    QCoro::Task<void> call = m_api.updateCategory(id, name, color);
    QCoro::Task<bool> run = runWrite(std::move(call), "updateCategory");
    co_return co_await std::move(run);
}

QCoro::Task<bool> ExpensesProvider::archiveCategory(QString id)
{
    QCoro::Task<void> call = m_api.archiveCategory(id);
    QCoro::Task<bool> run = runWrite(std::move(call), "archiveCategory");
    co_return co_await std::move(run);
}

QCoro::Task<bool> ExpensesProvider::restoreCategory(QString id)
{
    QCoro::Task<void> call = m_api.restoreCategory(id);
    QCoro::Task<bool> run = runWrite(std::move(call), "restoreCategory");
    co_return co_await std::move(run);
}

// Converts the rows again on each read, for QML; C++ code reads expenses() by reference without
// that cost.
QVariantList ExpensesProvider::qmlExpenses() const
{
    return gadgetList(m_expenses);
}

QVariant ExpensesProvider::qmlTodaySummary() const
{
    return gadgetValue(m_todaySummary);
}

QVariant ExpensesProvider::qmlWeekSummary() const
{
    return gadgetValue(m_weekSummary);
}

QVariant ExpensesProvider::qmlMonthSummary() const
{
    return gadgetValue(m_monthSummary);
}

QVariant ExpensesProvider::qmlRangeSummary() const
{
    return gadgetValue(m_rangeSummary);
}

QVariantList ExpensesProvider::qmlCategories() const
{
    return gadgetList(m_categories);
}

QVariant ExpensesProvider::qmlLastError() const
{
    return gadgetValue(m_lastError);
}

} // namespace tillora
