#pragma once

#include "core/network/shown_text.h"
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

// The expenses feature's state: the list filters (date preset or custom range, category,
// search, page), the current page with its counts, the four header summaries, the store's
// active categories (shown from the local list cache before the server answers), and every write
// of the feature. Expenses are recorded through the outbox when a submitter and an active store
// are at hand (the payload is defined here: "categoryId", "amount", "notes" when given,
// "expenseDate", and the submitter's "offlineSyncId" last), else by a direct request.
//
// List fetches and header fetches each bump their own generation: only the newest run of each
// kind stores its answers and sends its closing notification. After dispose() (or destruction)
// nothing notifies and answers still on their way are dropped.
class ExpensesProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The expenses screen and the quick-expense sheet create their state.")
    Q_PROPERTY(QString preset READ preset NOTIFY changed)
    Q_PROPERTY(QString customFrom READ customFrom NOTIFY changed)
    Q_PROPERTY(QString customTo READ customTo NOTIFY changed)
    Q_PROPERTY(QString categoryFilter READ categoryFilter NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QVariantList expenses READ qmlExpenses NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(qint64 totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(double filteredTotal READ filteredTotal NOTIFY changed)
    Q_PROPERTY(QVariant todaySummary READ qmlTodaySummary NOTIFY changed)
    Q_PROPERTY(QVariant weekSummary READ qmlWeekSummary NOTIFY changed)
    Q_PROPERTY(QVariant monthSummary READ qmlMonthSummary NOTIFY changed)
    Q_PROPERTY(QVariant rangeSummary READ qmlRangeSummary NOTIFY changed)
    Q_PROPERTY(QVariantList categories READ qmlCategories NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    Q_PROPERTY(QVariant lastError READ qmlLastError NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)

public:
    static inline const QString kCategoriesCacheKey = QStringLiteral("expense_categories");
    static inline const QString kAllCategories = QStringLiteral("ALL");

    using Range = std::pair<std::optional<QString>, std::optional<QString>>;

    // On the shared HTTP client and preferences. database: the list cache of the categories
    // (none: never cached); submitter: the outbox (none: expenses are posted directly). The
    // first list and header fetches start at once.
    ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter, QObject *parent = nullptr);
    ExpensesProvider(AppDatabase *database, QString shopTimeZone, SaleSubmitter *submitter, HttpClient &client,
                     Preferences &preferences, QObject *parent = nullptr);
    ~ExpensesProvider() override;

    // The shop's time zone the provider was made with.
    QString shopTimeZone() const { return m_zone; }
    QString preset() const { return m_preset; }
    QString customFrom() const { return m_customFrom; }
    QString customTo() const { return m_customTo; }
    QString categoryFilter() const { return m_categoryFilter; }
    QString search() const { return m_search; }
    int page() const { return m_page; }
    const QList<Expense> &expenses() const { return m_expenses; }
    qint64 total() const { return m_total; }
    qint64 totalPages() const { return m_totalPages; }
    double filteredTotal() const { return m_filteredTotal; }
    const std::optional<ExpenseSummary> &todaySummary() const { return m_todaySummary; }
    const std::optional<ExpenseSummary> &weekSummary() const { return m_weekSummary; }
    const std::optional<ExpenseSummary> &monthSummary() const { return m_monthSummary; }
    const std::optional<ExpenseSummary> &rangeSummary() const { return m_rangeSummary; }
    const QList<ExpenseCategory> &categories() const { return m_categories; }
    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    const std::optional<QString> &lastError() const { return m_lastError; }
    // False only for the month from the 1st, every category and no search.
    bool hasActiveFilters() const;

    // "custom": the custom texts, an empty one giving none. Otherwise the shop's day ends at
    // 23:59:59.999 and starts at 00:00 of today, six days before ("week"), the 1st ("month"),
    // 1 January ("year"); any other text is today.
    Range rangeForPreset(const QString &preset) const;

    // Never throw.
    QCoro::Task<void> fetch();
    QCoro::Task<void> fetchStatic();
    // Both at once; completes when both have.
    QCoro::Task<void> refresh();
    Q_INVOKABLE void reload();

    Q_INVOKABLE void setPreset(const QString &preset);
    Q_INVOKABLE void applyCustomRange(const QString &from, const QString &to);
    Q_INVOKABLE void setCustomRange(const QString &from, const QString &to);
    Q_INVOKABLE void setCategoryFilter(const QString &id);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setPage(int page);
    Q_INVOKABLE void clearFilters();
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void dispose();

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

signals:
    void changed();

private:
    struct Run {
        int generation = 0;
        std::exception_ptr firstFailure;
    };

    static bool listCurrent(const QPointer<ExpensesProvider> &self, int generation);
    static bool staticCurrent(const QPointer<ExpensesProvider> &self, int generation);
    QCoro::Task<void> loadList(QPointer<ExpensesProvider> self, std::shared_ptr<Run> run, ExpenseListQuery query);
    QCoro::Task<void> loadRangeSummary(QPointer<ExpensesProvider> self, std::shared_ptr<Run> run, Range range);
    QCoro::Task<void> loadHeader(QPointer<ExpensesProvider> self, int generation, Range range, int which);
    QCoro::Task<void> loadCategories(QPointer<ExpensesProvider> self, int generation);
    QCoro::Task<std::optional<QList<ExpenseCategory>>> cachedCategories(QString storeId);
    QCoro::Task<bool> runWrite(QCoro::Task<void> write, const char *what);
    void fail(std::exception_ptr failure, const char *what);
    void startFetch();
    void notify();

    QVariantList qmlExpenses() const;
    QVariant qmlTodaySummary() const;
    QVariant qmlWeekSummary() const;
    QVariant qmlMonthSummary() const;
    QVariant qmlRangeSummary() const;
    QVariantList qmlCategories() const;
    QVariant qmlError() const;
    QVariant qmlLastError() const;

    ExpensesApiService m_api;
    QPointer<AppDatabase> m_database;
    QString m_zone;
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

    QString m_preset = QStringLiteral("month");
    QString m_customFrom;
    QString m_customTo;
    QString m_categoryFilter = kAllCategories;
    QString m_search;
    int m_page = 1;
    QList<Expense> m_expenses;
    qint64 m_total = 0;
    qint64 m_totalPages = 1;
    double m_filteredTotal = 0;
    std::optional<ExpenseSummary> m_todaySummary;
    std::optional<ExpenseSummary> m_weekSummary;
    std::optional<ExpenseSummary> m_monthSummary;
    std::optional<ExpenseSummary> m_rangeSummary;
    QList<ExpenseCategory> m_categories;
    bool m_loading = false;
    bool m_loaded = false;
    ShownText m_error;
    std::optional<QString> m_lastError;
    int m_fetchGen = 0;
    int m_staticGen = 0;
    bool m_disposed = false;
};

} // namespace tillora
