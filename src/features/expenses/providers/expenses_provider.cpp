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
#include "domain/gadget_values.h"
#include "domain/json_reader.h"
#include "domain/json_writer.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

#include <QCoreApplication>

namespace tillora {

namespace {

std::optional<QString> noneIfEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// meta "filteredTotal" read from its text form: "80.25" and 80.25 alike; anything else is 0.
double filteredTotalOf(const std::optional<QJsonObject> &meta)
{
    if (!meta)
        return 0;
    const QJsonValue value = meta->value(QStringLiteral("filteredTotal"));
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble())
        text = JsonReader::numberText(value);
    else
        return 0;
    return JsonReader::parseNumberText(text).value_or(0.0);
}

} // namespace

ExpensesProvider::ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                   QObject *parent)
    : ExpensesProvider(database, std::move(shopTimeZone), submitter, ApiClient::client(), Preferences::shared(), parent)
{
}

ExpensesProvider::ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter,
                                   HttpClient &client, Preferences &preferences, QObject *parent)
    : QObject(parent), m_api(client), m_database(database), m_zone(std::move(shopTimeZone)), m_submitter(submitter),
      m_hasSubmitter(submitter != nullptr), m_preferences(preferences)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    startFetch();
    runDetached(fetchStatic(), QStringLiteral("ExpensesProvider.fetchStatic"));
}

ExpensesProvider::~ExpensesProvider()
{
    m_disposed = true;
}

bool ExpensesProvider::hasActiveFilters() const
{
    return m_preset != QLatin1String("month") || m_categoryFilter != kAllCategories || !m_search.trimmed().isEmpty();
}

ExpensesProvider::Range ExpensesProvider::rangeForPreset(const QString &preset) const
{
    if (preset == QLatin1String("custom"))
        return {noneIfEmpty(m_customFrom), noneIfEmpty(m_customTo)};
    const QDate today = localNow(m_zone).toUtc().date();
    QDate start = today;
    if (preset == QLatin1String("week"))
        start = today.addDays(-6);
    else if (preset == QLatin1String("month"))
        start = firstOfMonth(today);
    else if (preset == QLatin1String("year"))
        start = firstOfYear(today);
    return {shopBound(startOfShopDay(start)), shopBound(endOfShopDay(today))};
}

bool ExpensesProvider::listCurrent(const QPointer<ExpensesProvider> &self, int generation)
{
    return self && !self->m_disposed && self->m_fetchGen == generation;
}

bool ExpensesProvider::staticCurrent(const QPointer<ExpensesProvider> &self, int generation)
{
    return self && !self->m_disposed && self->m_staticGen == generation;
}

QCoro::Task<void> ExpensesProvider::loadList(QPointer<ExpensesProvider> self, std::shared_ptr<Run> run,
                                             ExpenseListQuery query)
{
    try {
        QCoro::Task<Paginated<Expense>> call = m_api.getExpenses(query);
        Paginated<Expense> answer = co_await std::move(call);
        if (listCurrent(self, run->generation)) {
            self->m_expenses = std::move(answer.data);
            self->m_total = answer.total;
            self->m_totalPages = answer.totalPages;
            self->m_filteredTotal = filteredTotalOf(answer.meta);
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ExpensesProvider.getExpenses"));
        if (!run->firstFailure)
            run->firstFailure = std::current_exception();
    }
}

QCoro::Task<void> ExpensesProvider::loadRangeSummary(QPointer<ExpensesProvider> self, std::shared_ptr<Run> run,
                                                     Range range)
{
    try {
        QCoro::Task<ExpenseSummary> call = m_api.getSummary(range.first, range.second);
        ExpenseSummary answer = co_await std::move(call);
        if (listCurrent(self, run->generation))
            self->m_rangeSummary = answer;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ExpensesProvider.rangeSummary"));
        if (!run->firstFailure)
            run->firstFailure = std::current_exception();
    }
}

QCoro::Task<void> ExpensesProvider::fetch()
{
    if (m_disposed)
        co_return;
    QPointer<ExpensesProvider> self(this);
    auto run = std::make_shared<Run>();
    run->generation = ++m_fetchGen;
    m_loading = true;
    notify();

    const Range range = rangeForPreset(m_preset);
    ExpenseListQuery query;
    query.page = m_page;
    if (m_categoryFilter != kAllCategories)
        query.categoryId = m_categoryFilter;
    query.from = range.first;
    query.to = range.second;
    query.search = m_search.trimmed();
    QCoro::Task<void> list = loadList(self, run, query);
    QCoro::Task<void> summary = loadRangeSummary(self, run, range);
    co_await std::move(list);
    co_await std::move(summary);

    if (!listCurrent(self, run->generation))
        co_return;
    m_loading = false;
    m_loaded = true;
    if (!run->firstFailure)
        m_error.clear();
    else if (m_expenses.isEmpty())
        m_error = ShownText::failure(run->firstFailure, QStringLiteral("common.error"));
    notify();
}

QCoro::Task<void> ExpensesProvider::loadHeader(QPointer<ExpensesProvider> self, int generation, Range range, int which)
{
    try {
        QCoro::Task<ExpenseSummary> call = m_api.getSummary(range.first, range.second);
        ExpenseSummary answer = co_await std::move(call);
        if (!staticCurrent(self, generation))
            co_return;
        std::optional<ExpenseSummary> &slot =
            which == 0 ? self->m_todaySummary : (which == 1 ? self->m_weekSummary : self->m_monthSummary);
        slot = answer;
    } catch (...) {
        // A missing header figure reads 0 on screen.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ExpensesProvider.headerSummary"));
    }
}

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

QCoro::Task<void> ExpensesProvider::loadCategories(QPointer<ExpensesProvider> self, int generation)
{
    try {
        // The cache is read under the store active when the task starts...
        QCoro::Task<std::optional<QString>> readStore = activeStoreId(m_preferences);
        const std::optional<QString> readStoreId = co_await std::move(readStore);
        const QString readFor = readStoreId.value_or(QString());
        if (!staticCurrent(self, generation))
            co_return;
        QCoro::Task<std::optional<QList<ExpenseCategory>>> cachedCall = cachedCategories(readFor);
        std::optional<QList<ExpenseCategory>> cached = co_await std::move(cachedCall);
        if (!staticCurrent(self, generation))
            co_return;
        if (cached && m_categories.isEmpty()) {
            m_categories = std::move(*cached);
            notify();
        }
        // ...and the answer saved under the store the request is made for, never the one active
        // when it arrives (a switch in between would file one store's list under another).
        QCoro::Task<std::optional<QString>> writeStore = activeStoreId(m_preferences);
        const std::optional<QString> writeStoreId = co_await std::move(writeStore);
        const QString requestedFor = writeStoreId.value_or(QString());
        if (!staticCurrent(self, generation))
            co_return;
        QCoro::Task<QJsonArray> call = m_api.getCategoriesRaw();
        const QJsonArray raw = co_await std::move(call);
        if (!staticCurrent(self, generation))
            co_return;
        m_categories = recordsOf<ExpenseCategory>(raw, "expense-categories");
        QPointer<AppDatabase> database = m_database;
        if (database && !requestedFor.isEmpty()) {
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

QCoro::Task<void> ExpensesProvider::fetchStatic()
{
    if (m_disposed)
        co_return;
    QPointer<ExpensesProvider> self(this);
    const int generation = ++m_staticGen;
    const Range today = rangeForPreset(QStringLiteral("today"));
    const Range week = rangeForPreset(QStringLiteral("week"));
    const Range month = rangeForPreset(QStringLiteral("month"));
    QCoro::Task<void> todayTask = loadHeader(self, generation, today, 0);
    QCoro::Task<void> weekTask = loadHeader(self, generation, week, 1);
    QCoro::Task<void> monthTask = loadHeader(self, generation, month, 2);
    QCoro::Task<void> categoriesTask = loadCategories(self, generation);
    co_await std::move(todayTask);
    co_await std::move(weekTask);
    co_await std::move(monthTask);
    co_await std::move(categoriesTask);
    if (staticCurrent(self, generation))
        notify();
}

QCoro::Task<void> ExpensesProvider::refresh()
{
    if (m_disposed)
        co_return;
    QCoro::Task<void> list = fetch();
    QCoro::Task<void> header = fetchStatic();
    co_await std::move(list);
    co_await std::move(header);
}

void ExpensesProvider::reload()
{
    runDetached(refresh(), QStringLiteral("ExpensesProvider.refresh"));
}

void ExpensesProvider::startFetch()
{
    runDetached(fetch(), QStringLiteral("ExpensesProvider.fetch"));
}

void ExpensesProvider::setPreset(const QString &preset)
{
    if (preset == m_preset)
        return;
    m_preset = preset;
    m_page = 1;
    startFetch();
}

void ExpensesProvider::applyCustomRange(const QString &from, const QString &to)
{
    m_preset = QStringLiteral("custom");
    m_customFrom = from;
    m_customTo = to;
    m_page = 1;
    startFetch();
}

void ExpensesProvider::setCustomRange(const QString &from, const QString &to)
{
    m_customFrom = from;
    m_customTo = to;
    m_page = 1;
    startFetch();
}

void ExpensesProvider::setCategoryFilter(const QString &id)
{
    if (id == m_categoryFilter)
        return;
    m_categoryFilter = id;
    m_page = 1;
    startFetch();
}

void ExpensesProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_page = 1;
    startFetch();
}

void ExpensesProvider::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    startFetch();
}

void ExpensesProvider::clearFilters()
{
    m_preset = QStringLiteral("month");
    m_customFrom.clear();
    m_customTo.clear();
    m_categoryFilter = kAllCategories;
    m_search.clear();
    m_page = 1;
    startFetch();
}

void ExpensesProvider::resetForStoreSwitch()
{
    m_expenses.clear();
    m_categories.clear();
    m_todaySummary.reset();
    m_weekSummary.reset();
    m_monthSummary.reset();
    m_rangeSummary.reset();
    m_loaded = false;
    clearFilters();
    runDetached(fetchStatic(), QStringLiteral("ExpensesProvider.fetchStatic"));
}

void ExpensesProvider::dispose()
{
    m_disposed = true;
}

QCoro::Task<QList<ExpenseCategory>> ExpensesProvider::fetchAllCategories()
{
    return m_api.getCategories();
}

QCoro::Task<ExpenseSaveResult> ExpensesProvider::createExpense(QString categoryId, double amount, QString expenseDate,
                                                               QString fallback)
{
    return createExpense(std::move(categoryId), amount, std::move(expenseDate), std::move(fallback), std::nullopt);
}

QCoro::Task<ExpenseSaveResult> ExpensesProvider::createExpense(QString categoryId, double amount, QString expenseDate,
                                                               QString fallback, std::optional<QString> notes)
{
    QPointer<ExpensesProvider> self(this);
    try {
        QPointer<SaleSubmitter> submitter = m_submitter;
        std::optional<QString> storeId;
        if (submitter) {
            QCoro::Task<std::optional<QString>> readStore = activeStoreId(m_preferences);
            storeId = co_await std::move(readStore);
            if (storeId && storeId->isEmpty())
                storeId.reset();
        }
        if (!submitter || !storeId) {
            // Online, without an outbox row, under a client id of its own. The same expense is
            // told by its category, amount, notes and day: a form stamps the time of each try.
            const QString key = QStringList{categoryId, QString::number(amount, 'g', 17), notes.value_or(QString()),
                                            expenseDate.left(10)}
                                    .join(QChar(0x1f));
            if (!m_directTry || m_directTry->key != key)
                m_directTry = DirectTry{key, SaleSubmitter::newOfflineSyncId()};
            const QString syncId = m_directTry->syncId;
            ExpenseInput input{categoryId, amount, expenseDate, notes, syncId};
            QCoro::Task<void> call = m_api.createExpense(input);
            co_await std::move(call);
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

void ExpensesProvider::fail(std::exception_ptr failure, const char *what)
{
    ErrorReporter::report(failure, QStringLiteral("ExpensesProvider.%1").arg(QLatin1String(what)));
    const QString text = writeErrorMessage(failure, QString());
    // A success never clears it: callers read it right after a failed answer.
    m_lastError = noneIfEmpty(text);
}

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
        if (self)
            self->fail(failure, what);
        else
            ErrorReporter::report(failure, QStringLiteral("ExpensesProvider.%1").arg(QLatin1String(what)));
        co_return false;
    }
    if (self) {
        QCoro::Task<void> again = self->refresh();
        co_await std::move(again);
    }
    co_return true;
}

QCoro::Task<bool> ExpensesProvider::updateExpense(QString id, QString categoryId, QString expenseDate, QString notes,
                                                  double amount)
{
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
    QPointer<ExpensesProvider> self(this);
    std::optional<ExpenseCategory> created;
    std::exception_ptr failure;
    try {
        QCoro::Task<ExpenseCategory> call = m_api.createCategory(name, color);
        created = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self)
            self->fail(failure, "createCategory");
        else
            ErrorReporter::report(failure, QStringLiteral("ExpensesProvider.createCategory"));
        co_return std::nullopt;
    }
    if (self) {
        QCoro::Task<void> again = self->refresh();
        co_await std::move(again);
    }
    co_return created;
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

void ExpensesProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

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

QVariant ExpensesProvider::qmlError() const
{
    return gadgetValue(error());
}

QVariant ExpensesProvider::qmlLastError() const
{
    return gadgetValue(m_lastError);
}

} // namespace tillora
