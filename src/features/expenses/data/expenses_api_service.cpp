/*
 * Turns each expense and expense category operation into one HTTP request and, where the caller
 * needs it, reads the answer into domain records. Create and update share one body builder per
 * kind, and requests for a single record take their path from itemPath. Most writes wait for the
 * answer and drop it; creating a category also reads the new record. Failures pass through to the
 * caller.
 */
#include "expenses_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_writer.h"

namespace tillora {

namespace {

const QString kExpenses = QStringLiteral("/expenses");
const QString kCategories = QStringLiteral("/expense-categories");

QString expensePath(const QString &id)
{
    return itemPath(kExpenses, id);
}

QString categoryPath(const QString &id)
{
    return itemPath(kCategories, id);
}

// Serves create and update alike. Missing and empty notes both leave the key out, while
// offlineSyncId is tested only for being given.
OrderedJson expenseBody(const ExpenseInput &expense)
{
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("categoryId"), expense.categoryId);
    body.insert(QStringLiteral("amount"), expense.amount);
    if (expense.notes && !expense.notes->isEmpty())
        body.insert(QStringLiteral("notes"), *expense.notes);
    body.insert(QStringLiteral("expenseDate"), expense.expenseDate);
    if (expense.offlineSyncId)
        body.insert(QStringLiteral("offlineSyncId"), *expense.offlineSyncId);
    return body;
}

OrderedJson categoryBody(const QString &name, const QString &color)
{
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("color"), color);
    return body;
}

} // namespace

ExpensesApiService::ExpensesApiService() : m_client(ApiClient::client()) {}

// Only a reference is kept, so the client must outlive the service.
ExpensesApiService::ExpensesApiService(HttpClient &client) : m_client(client) {}

// Not a coroutine itself: the query is built during the call, and the task returned is the one
// from readPage.
QCoro::Task<Paginated<Expense>> ExpensesApiService::getExpenses(ExpenseListQuery query)
{
    QueryParams params = pageQuery(query.page, kPageSize);
    addDateRange(params, query.from, query.to);
    addIfGiven(params, QStringLiteral("categoryId"), query.categoryId);
    addIfNotEmpty(params, QStringLiteral("search"), query.search);
    return readPage<Expense>(m_client, kExpenses, std::move(params), "expenses");
}

QCoro::Task<ExpenseSummary> ExpensesApiService::getSummary(std::optional<QString> from, std::optional<QString> to)
{
    // With neither bound given, the summary is asked for without a date range.
    QueryParams params;
    addDateRange(params, from, to);
    QCoro::Task<ApiResponse> call = m_client.get(kExpenses + QStringLiteral("/summary"), params);
    const ApiResponse response = co_await std::move(call);
    co_return ExpenseSummary::fromJson(objectBody(response, "expenses/summary"));
}

QCoro::Task<void> ExpensesApiService::createExpense(ExpenseInput expense)
{
    QCoro::Task<ApiResponse> call = m_client.post(kExpenses, expenseBody(expense));
    co_await std::move(call);
}

QCoro::Task<void> ExpensesApiService::updateExpense(QString id, ExpenseInput expense)
{
    // Built before the request, so a refused id sends nothing. As this is a coroutine, the refusal
    // reaches the caller at the await and not at the call.
    const QString path = expensePath(id);
    QCoro::Task<ApiResponse> call = m_client.put(path, expenseBody(expense));
    co_await std::move(call);
}

QCoro::Task<void> ExpensesApiService::deleteExpense(QString id)
{
    const QString path = expensePath(id);
    QCoro::Task<ApiResponse> call = m_client.del(path);
    co_await std::move(call);
}

QCoro::Task<QJsonArray> ExpensesApiService::getCategoriesRaw()
{
    return getCategoriesRaw(false);
}

// Returns the JSON elements unchanged instead of records, so fields that ExpenseCategory does not
// read are kept too.
QCoro::Task<QJsonArray> ExpensesApiService::getCategoriesRaw(bool includeArchived)
{
    QueryParams params;
    if (includeArchived)
        params.append({QStringLiteral("includeArchived"), QStringLiteral("true")});
    QCoro::Task<ApiResponse> call = m_client.get(kCategories, params);
    const ApiResponse response = co_await std::move(call);
    const QJsonArray categories = arrayBody(response, "expense-categories");
    // A list with a stray element would be cached as it is: refuse it whole.
    for (const QJsonValue &element : categories)
        elementObject(element, "expense-categories");
    co_return categories;
}

QCoro::Task<QList<ExpenseCategory>> ExpensesApiService::getCategories()
{
    // Goes through the raw read, so one stray element fails the whole list before any record is
    // built.
    QCoro::Task<QJsonArray> call = getCategoriesRaw(true);
    const QJsonArray categories = co_await std::move(call);
    co_return recordsOf<ExpenseCategory>(categories, "expense-categories");
}

QCoro::Task<ExpenseCategory> ExpensesApiService::createCategory(QString name, QString color)
{
    QCoro::Task<ApiResponse> call = m_client.post(kCategories, categoryBody(name, color));
    const ApiResponse response = co_await std::move(call);
    // Runs after the server has answered the POST, so a failure here does not mean that nothing
    // was created; calling again sends a second create.
    co_return ExpenseCategory::fromJson(objectBody(response, "expense-categories"));
}

QCoro::Task<void> ExpensesApiService::updateCategory(QString id, QString name, QString color)
{
    const QString path = categoryPath(id);
    QCoro::Task<ApiResponse> call = m_client.put(path, categoryBody(name, color));
    co_await std::move(call);
}

QCoro::Task<void> ExpensesApiService::archiveCategory(QString id)
{
    const QString path = categoryPath(id);
    QCoro::Task<ApiResponse> call = m_client.del(path);
    co_await std::move(call);
}

QCoro::Task<void> ExpensesApiService::restoreCategory(QString id)
{
    // The suffix is added after the id is encoded. Passed through categoryPath together with the
    // id, its slash would be encoded as part of the id.
    const QString path = categoryPath(id) + QStringLiteral("/restore");
    QCoro::Task<ApiResponse> call = m_client.post(path);
    co_await std::move(call);
}

} // namespace tillora
