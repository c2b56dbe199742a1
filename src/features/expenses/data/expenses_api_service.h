#pragma once

#include "domain/expense.h"
#include "domain/paginated.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// What an expense list asks for; each bound and the category only when given, the search only
// when not empty (the caller trims).
struct ExpenseListQuery {
    int page = 1;
    std::optional<QString> categoryId;
    std::optional<QString> from;
    std::optional<QString> to;
    QString search;
};

// An expense as the expense form writes it. `expenseDate` goes out unchanged; `notes` only when
// given and not empty; `offlineSyncId` (a create only) last, when given. No payment method is
// ever sent.
struct ExpenseInput {
    QString categoryId;
    double amount = 0;
    QString expenseDate;
    std::optional<QString> notes;
    std::optional<QString> offlineSyncId;
};

// The REST client of the expense endpoints. Stateless over the shared HTTP client; nothing is
// caught here. Ids are one percent-encoded path segment each ("", "." and ".." are refused
// before anything is sent); query values are fully encoded.
class ExpensesApiService {
public:
    static constexpr int kPageSize = 20;

    ExpensesApiService();
    explicit ExpensesApiService(HttpClient &client);

    // GET "/expenses": "page", "limit", then "from", "to", "categoryId", "search". The answer's
    // "meta" is kept (it carries "filteredTotal").
    QCoro::Task<Paginated<Expense>> getExpenses(ExpenseListQuery query);
    QCoro::Task<ExpenseSummary> getSummary(std::optional<QString> from, std::optional<QString> to);
    // The answer is not read.
    QCoro::Task<void> createExpense(ExpenseInput expense);
    QCoro::Task<void> updateExpense(QString id, ExpenseInput expense);
    QCoro::Task<void> deleteExpense(QString id);

    // The store's active categories as the server wrote them (a list of objects), for the cache.
    QCoro::Task<QJsonArray> getCategoriesRaw();
    // With includeArchived, "includeArchived=true"; without, no query at all.
    QCoro::Task<QJsonArray> getCategoriesRaw(bool includeArchived);
    // Every category, archived ones included, in server order.
    QCoro::Task<QList<ExpenseCategory>> getCategories();
    // The server's new category; an answer without "id" fails (after the server created it).
    QCoro::Task<ExpenseCategory> createCategory(QString name, QString color);
    QCoro::Task<void> updateCategory(QString id, QString name, QString color);
    // The server archives on this DELETE.
    QCoro::Task<void> archiveCategory(QString id);
    QCoro::Task<void> restoreCategory(QString id);

private:
    HttpClient &m_client;
};

} // namespace tillora
