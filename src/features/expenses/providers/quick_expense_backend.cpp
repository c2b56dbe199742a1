/*
 * Lets the sale screen's quick expense sheet record through an ExpensesProvider that belongs to
 * the backend. The backend class passes on the provider's categories, its changed signal and its
 * save result; registration gives the sheet a factory that builds a new backend on each call.
 */
#include "quick_expense_backend.h"

#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/shop_time.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/pos/widgets/quick_expense_state.h"
#include "platform/preferences.h"

namespace tillora {

namespace {

class ExpensesQuickBackend final : public QuickExpenseBackend {
public:
    ExpensesQuickBackend(HttpClient &client, Preferences &preferences)
    {
        // The provider is both held by the unique_ptr and a QObject child of this backend. The
        // member is destroyed before the QObject base deletes its children, and a destroyed child
        // leaves its parent, so it is deleted once.
        m_expenses = std::make_unique<ExpensesProvider>(OfflineServices::database(), signedInShopZone(),
                                                        SaleSubmitter::shared(), client, preferences, this);
        connect(m_expenses.get(), &ExpensesProvider::changed, this, &QuickExpenseBackend::changed);
    }

    QList<ExpenseCategory> categories() const override { return m_expenses->categories(); }

    QCoro::Task<QuickExpenseSaveResult> createExpense(QString categoryId, double amount, QString expenseDate,
                                                      QString fallbackError) override
    {
        QCoro::Task<ExpenseSaveResult> saving =
            m_expenses->createExpense(std::move(categoryId), amount, std::move(expenseDate), std::move(fallbackError));
        const ExpenseSaveResult saved = co_await saving;
        co_return QuickExpenseSaveResult{saved.error, saved.queued};
    }

private:
    std::unique_ptr<ExpensesProvider> m_expenses;
};

} // namespace

std::unique_ptr<QuickExpenseBackend> makeExpensesQuickBackend()
{
    return makeExpensesQuickBackend(ApiClient::client(), Preferences::shared());
}

std::unique_ptr<QuickExpenseBackend> makeExpensesQuickBackend(HttpClient &client, Preferences &preferences)
{
    return std::make_unique<ExpensesQuickBackend>(client, preferences);
}

void registerQuickExpenseBackend()
{
    // The lambda picks the overload without arguments, so the shared client and preferences are
    // looked up when a backend is made and not at registration.
    setQuickExpenseBackendFactory([] { return makeExpensesQuickBackend(); });
}

void unregisterQuickExpenseBackend()
{
    setQuickExpenseBackendFactory({});
}

} // namespace tillora
