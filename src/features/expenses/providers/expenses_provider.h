#pragma once

#include "core/providers/paged_list_provider.h"
#include "features/expenses/data/expenses_api_service.h"

#include <QJsonArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace tillora {

class AppDatabase;
class HttpClient;
class Preferences;
class SaleSubmitter;

// What recording an expense came to: no error is a success; `queued` says the expense waits in
// the outbox for a later delivery.
struct ExpenseSaveResult {
    std::optional<QString> error;
    bool queued = false;

    bool operator==(const ExpenseSaveResult &) const = default;
};

// The expenses feature's state on the shared paged-list holder: its own category filter, the
// current page with the filtered total, the three header summaries and the range's, the store's
// active categories (shown from the local list cache before the server answers), and every write
// of the feature. Expenses are recorded through the outbox when a submitter and an active store
// are at hand (the payload is defined here: "categoryId", "amount", "notes" when given,
// "expenseDate", and the submitter's "offlineSyncId" last), else by a direct request.
class ExpensesProvider : public PagedListProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The expenses screen and the quick-expense sheet create their state.")
    Q_PROPERTY(QString categoryFilter READ categoryFilter NOTIFY changed)
    Q_PROPERTY(QVariantList expenses READ qmlExpenses NOTIFY changed)
    Q_PROPERTY(double filteredTotal READ filteredTotal NOTIFY changed)
    Q_PROPERTY(QVariant todaySummary READ qmlTodaySummary NOTIFY changed)
    Q_PROPERTY(QVariant weekSummary READ qmlWeekSummary NOTIFY changed)
    Q_PROPERTY(QVariant monthSummary READ qmlMonthSummary NOTIFY changed)
    Q_PROPERTY(QVariant rangeSummary READ qmlRangeSummary NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ qmlCategories NOTIFY changed)
    Q_PROPERTY(QVariant lastError READ qmlLastError NOTIFY changed)

public:
    static inline const QString kCategoriesCacheKey = QStringLiteral("expense_categories");
    static inline const QString kAllCategories = QStringLiteral("ALL");

    // On the shared HTTP client and preferences. database: the list cache of the categories
    // (none: never cached); submitter: the outbox (none: expenses are posted directly). The
    // first list and header fetches start at once.
    ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter, QObject *parent = nullptr);
    ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter, HttpClient &client,
                     Preferences &preferences, QObject *parent = nullptr);
    ~ExpensesProvider() override;

    QString categoryFilter() const { return m_categoryFilter; }
    const QList<Expense> &expenses() const { return m_expenses; }
    double filteredTotal() const { return m_filteredTotal; }
    const std::optional<ExpenseSummary> &todaySummary() const { return m_todaySummary; }
    const std::optional<ExpenseSummary> &weekSummary() const { return m_weekSummary; }
    const std::optional<ExpenseSummary> &monthSummary() const { return m_monthSummary; }
    const std::optional<ExpenseSummary> &rangeSummary() const { return m_rangeSummary; }
    const QList<ExpenseCategory> &categories() const { return m_categories; }
    const std::optional<QString> &lastError() const { return m_lastError; }

    Q_INVOKABLE void setCategoryFilter(const QString &id);

    // Every category, archived ones included; not cached, not stored. Failures reach the caller.
    QCoro::Task<QList<ExpenseCategory>> fetchAllCategories();

    // Records an expense (through the outbox when possible) and, once it reached the server,
    // waits for the refreshed list. Never throws: a failure comes back as its text, or
    // `fallback` when nothing more specific applies.
    QCoro::Task<ExpenseSaveResult> createExpense(QString categoryId, double amount, QString expenseDate,
                                                 QString fallback);
    QCoro::Task<ExpenseSaveResult> createExpense(QString categoryId, double amount, QString expenseDate,
                                                 QString fallback, std::optional<QString> notes);
    // Online only; true once done and refreshed. A failure sets lastError (none when the
    // failure has no text of its own) and answers false (none for createCategory).
    QCoro::Task<bool> updateExpense(QString id, QString categoryId, QString expenseDate, QString notes, double amount);
    QCoro::Task<bool> deleteExpense(QString id);
    QCoro::Task<std::optional<ExpenseCategory>> createCategory(QString name, QString color);
    QCoro::Task<bool> updateCategory(QString id, QString name, QString color);
    QCoro::Task<bool> archiveCategory(QString id);
    QCoro::Task<bool> restoreCategory(QString id);

protected:
    QCoro::Task<void> loadList(std::shared_ptr<Run> run, Range range) override;
    QCoro::Task<void> loadFigures(std::shared_ptr<Run> run) override;
    bool rowsEmpty() const override { return m_expenses.isEmpty(); }
    bool ownFilterActive() const override { return m_categoryFilter != kAllCategories; }
    void clearOwnFilter() override { m_categoryFilter = kAllCategories; }
    void clearForStoreSwitch() override;

private:
    QCoro::Task<void> loadHeader(std::shared_ptr<Run> run, Range range, std::optional<ExpenseSummary> *slot);
    QCoro::Task<void> loadCategories(QPointer<ExpensesProvider> self, std::shared_ptr<Run> run);
    QCoro::Task<std::optional<QList<ExpenseCategory>>> cachedCategories(QString storeId);
    QCoro::Task<bool> runWrite(QCoro::Task<void> write, const char *what);
    void fail(std::exception_ptr failure, const char *what);

    QVariantList qmlExpenses() const;
    QVariant qmlTodaySummary() const;
    QVariant qmlWeekSummary() const;
    QVariant qmlMonthSummary() const;
    QVariant qmlRangeSummary() const;
    QVariantList qmlCategories() const;
    QVariant qmlLastError() const;

    ExpensesApiService m_api;
    QPointer<AppDatabase> m_database;
    QPointer<SaleSubmitter> m_submitter;
    // The direct post (no outbox) last tried and not known to be recorded: what it was and its
    // client id. The same expense tried again (a form's retry after a failure or a time-out)
    // carries the same id, so the server records it once; a recorded or another expense takes a
    // new id.
    struct DirectTry {
        QString key;
        QString syncId;
    };
    std::optional<DirectTry> m_directTry;
    bool m_hasSubmitter = false;
    Preferences &m_preferences;

    QString m_categoryFilter = kAllCategories;
    QList<Expense> m_expenses;
    double m_filteredTotal = 0;
    std::optional<ExpenseSummary> m_todaySummary;
    std::optional<ExpenseSummary> m_weekSummary;
    std::optional<ExpenseSummary> m_monthSummary;
    std::optional<ExpenseSummary> m_rangeSummary;
    QList<ExpenseCategory> m_categories;
    std::optional<QString> m_lastError;
};

} // namespace tillora
