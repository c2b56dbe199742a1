/*
 * Turns the provider's data into the texts and colours of the expenses screen and runs its form,
 * category dialog and delete question. The getters format from the provider on each read and keep
 * no copies. The user's actions start detached coroutines, which open a sheet or dialog through
 * the function members set in the constructor. Those that go on working after the sheet or
 * question closes first check that this state still exists and is shown.
 */
#include "expenses_screen_state.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/theme/category_styles.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/expense_form_sheet.h"
#include "features/expenses/widgets/manage_categories.h"
#include "platform/detached_task.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QTimer>

#include <memory>

namespace tillora {

namespace {

// The count goes in twice: as a number for trCount, and as text already formatted in the interface
// language for the "count" placeholder.
QString entries(qint64 count)
{
    return trCount(QStringLiteral("expenses.entryCount"), double(count),
                   {{QStringLiteral("count"), formatNumber(double(count), interfaceLanguage())}});
}

// A summary that has not loaded shows as a total of 0 with 0 entries. `label` is a translation key
// that QT_TR_NOOP merely marks, so the lookup happens here, at the time of the read.
QVariantMap figure(const char *label, const std::optional<ExpenseSummary> &summary, const char *tone)
{
    return {{QStringLiteral("label"), trParams(label)},
            {QStringLiteral("value"), formatTotal(summary ? summary->total : 0.0, interfaceLanguage())},
            {QStringLiteral("caption"), entries(summary ? summary->count : 0)},
            {QStringLiteral("tone"), QString::fromLatin1(tone)}};
}

// The confirmed action of the delete question: the role is checked again right before the
// request (the button is not the only way here), and the answer is kept for the toast.
QCoro::Task<void> deleteWhenAllowed(QPointer<ExpensesProvider> provider, QString id,
                                    std::shared_ptr<std::optional<bool>> outcome)
{
    // Returning here leaves `outcome` unset, which runDelete takes as nothing tried, so neither a
    // success nor an error toast appears.
    if (!provider || !canManageCategories())
        co_return;
    QCoro::Task<bool> call = provider->deleteExpense(id);
    const bool deleted = co_await std::move(call);
    *outcome = deleted;
}

} // namespace

// The provider gets this object as its QObject parent and is deleted with it, so m_provider can
// stay a plain pointer.
ExpensesScreenState::ExpensesScreenState(QObject *parent)
    : PagedListScreenState(parent),
      m_provider(new ExpensesProvider(OfflineServices::database(), signedInShopZone(), SaleSubmitter::shared(), this)),
      m_formSheet([](QObject *context, std::optional<Expense> editing, ExpensesProvider *provider) {
          return showExpenseFormSheet(context, std::move(editing), provider);
      }),
      m_manageDialog(
          [](QObject *context, ExpensesProvider *provider) { return showManageCategoriesDialog(context, provider); }),
      m_confirm([](QObject *context, ConfirmationDialogState::Options options) {
          return showConfirmationDialog(context, std::move(options));
      })
{
    setList(m_provider);
    followSync();
    // canManage is worked out on each read and not stored, so the screen has to be told to read it
    // again when the sign-in state changes.
    if (AuthProvider *auth = AuthProvider::shared())
        connect(auth, &AuthProvider::changed, this, &ExpensesScreenState::changed);
}

ExpensesScreenState::~ExpensesScreenState()
{
    dispose();
}

bool ExpensesScreenState::canManage() const
{
    return canManageCategories();
}

QVariantList ExpensesScreenState::figures() const
{
    return {figure(QT_TR_NOOP("expenses.summaryToday"), m_provider->todaySummary(), "rose"),
            figure(QT_TR_NOOP("expenses.summaryWeek"), m_provider->weekSummary(), "amber"),
            figure(QT_TR_NOOP("expenses.summaryMonth"), m_provider->monthSummary(), "violet")};
}

QString ExpensesScreenState::entriesCaption() const
{
    return entries(m_provider->total()).toUpper();
}

QString ExpensesScreenState::rangeTotalCaption() const
{
    return (tr("expenses.rangeTotal") + QStringLiteral(":")).toUpper();
}

QString ExpensesScreenState::rangeTotalAmount() const
{
    // The range's own summary (no category or search filter); the list's total only stands in.
    const std::optional<ExpenseSummary> &range = m_provider->rangeSummary();
    // With a range summary of 80 and a filtered total of 30 this shows 80; while no summary is
    // there it shows 30.
    return formatTotal(range ? range->total : m_provider->filteredTotal(), interfaceLanguage());
}

// The index comes from the screen and can be out of date once a refresh has shortened the list, so
// one out of range gives nullopt. The result is a copy and stays valid when the provider replaces
// its rows.
std::optional<Expense> ExpensesScreenState::expenseAt(int index) const
{
    const QList<Expense> &all = m_provider->expenses();
    if (index < 0 || index >= all.size())
        return std::nullopt;
    return all.at(index);
}

QVariantMap ExpensesScreenState::row(int index) const
{
    const std::optional<Expense> e = expenseAt(index);
    if (!e)
        return {};
    const QString language = interfaceLanguage();
    // An expense may come without a category. Name, slug and colour are then passed on as unset,
    // and the helpers decide what to show.
    const std::optional<QString> name = e->category ? std::optional<QString>(e->category->name) : std::nullopt;
    const std::optional<QString> slug = e->category ? e->category->slug : std::nullopt;
    const CategoryColorStyle style =
        categoryColorStyle(e->category ? std::optional<QString>(e->category->color) : std::nullopt);
    QStringList meta{formatShopDate(e->expenseDate, language), expensePaymentLabel(e->paymentMethod)};
    // Trimmed first, so a name made of spaces adds no "by" part and the meta line keeps just the
    // date and the payment method.
    const QString user = e->userName.value_or(QString()).trimmed();
    if (!user.isEmpty())
        meta.append(trParams(QStringLiteral("activity.byName"), {{QStringLiteral("name"), user}}));
    // The minus sign, U+2212, is put in front for display alone; the stored amount is not negated.
    return {{QStringLiteral("id"), e->id},
            {QStringLiteral("title"), categoryDisplayName(name, slug)},
            {QStringLiteral("meta"), meta},
            {QStringLiteral("notes"), e->notes.value_or(QString()).trimmed()},
            {QStringLiteral("amount"), QString(QChar(0x2212)) + formatMoney(e->amount, language)},
            {QStringLiteral("tile"), style.lightest.name()},
            {QStringLiteral("icon"), style.dark.name()},
            {QStringLiteral("rule"), style.border.name()}};
}

// Builds the card of an expense that still waits in the outbox. The keys read here are those
// ExpensesProvider::createExpense writes into the payload, so the two must change together.
QVariantMap ExpensesScreenState::pendingCard(const QVariantMap &payload, double totalAmount) const
{
    // Stays the title when the payload's category id is not in the provider's list, for instance
    // before the categories have loaded.
    QString title = tr("nav.expenses");
    const QVariant categoryId = payload.value(QStringLiteral("categoryId"));
    if (categoryId.metaType().id() == QMetaType::QString) {
        for (const ExpenseCategory &c : m_provider->categories()) {
            if (c.id == categoryId.toString()) {
                title = c.name;
                break;
            }
        }
    }
    const QVariant notes = payload.value(QStringLiteral("notes"));
    const QVariant amount = payload.value(QStringLiteral("amount"));
    const int type = amount.metaType().id();
    // A number can arrive in the variant as a double, an int or a long long. Any other type, such
    // as the text "12.5", is not converted, and totalAmount is shown in its place.
    const bool number = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    return {{QStringLiteral("title"), title},
            {QStringLiteral("notes"), notes.metaType().id() == QMetaType::QString ? notes.toString().trimmed() : QString()},
            {QStringLiteral("amount"), formatMoney(number ? amount.toDouble() : totalAmount, interfaceLanguage())}};
}

// A negative index opens the form for a new expense; 0 and above edits the row at that place.
void ExpensesScreenState::openForm(int index)
{
    std::optional<Expense> editing;
    if (index >= 0) {
        editing = expenseAt(index);
        // The row has gone since the screen was drawn. Going on with an empty `editing` would open
        // the form for a new expense instead.
        if (!editing)
            return;
    }
    runDetached(runForm(std::move(editing)), QStringLiteral("ExpensesScreenState.openForm"));
}

QCoro::Task<void> ExpensesScreenState::runForm(std::optional<Expense> editing)
{
    QPointer<ExpensesScreenState> self(this);
    QCoro::Task<QVariant> sheet = m_formSheet(sheetContext(), std::move(editing), m_provider);
    const QVariant answer = co_await std::move(sheet);
    // The sheet can stay open longer than this state lives, so `self` is tested before shown() is
    // called on it. Stopping when the screen is hidden keeps the category dialog from opening over
    // another one.
    if (!self || !self->shown())
        co_return;
    if (answer.metaType().id() == QMetaType::QString && answer.toString() == QLatin1String("manage"))
        self->manageCategories();
}

// Answers true just for the action it carried out, so the caller can tell whether the route's
// action was taken up.
bool ExpensesScreenState::followRouteAction(const QVariant &action)
{
    if (action.toString() != QLatin1String("add-expense"))
        return false;
    openForm(-1);
    return true;
}

void ExpensesScreenState::manageCategories()
{
    runDetached(runManage(), QStringLiteral("ExpensesScreenState.manageCategories"));
}

QCoro::Task<void> ExpensesScreenState::runManage()
{
    QCoro::Task<void> dialog = m_manageDialog(sheetContext(), m_provider);
    co_await std::move(dialog);
}

void ExpensesScreenState::confirmDelete(int index)
{
    const std::optional<Expense> e = expenseAt(index);
    // The expense is copied into the coroutine, so the deletion concerns the row that was asked
    // about even if the list is refreshed while the question is open.
    if (e && canManage())
        runDetached(runDelete(*e), QStringLiteral("ExpensesScreenState.confirmDelete"));
}

QCoro::Task<void> ExpensesScreenState::runDelete(Expense expense)
{
    QPointer<ExpensesScreenState> self(this);
    QPointer<ExpensesProvider> provider(m_provider);
    // The question answers just whether it was confirmed, so the result of the request travels
    // through this holder. It has three states: unset when no request was made, false when it
    // failed, true when the expense was deleted.
    auto outcome = std::make_shared<std::optional<bool>>();
    ConfirmationDialogState::Options options;
    options.title = tr("expenses.deleteTitle");
    options.message = tr("expenses.deleteDesc");
    options.confirmText = tr("common.delete");
    options.variant = ConfirmationDialogState::Variant::Destructive;
    // Captures the provider's QPointer and the id instead of `this`, so the action can still run
    // if this state is destroyed while the question is open.
    options.onConfirm = [provider, id = expense.id, outcome] { return deleteWhenAllowed(provider, id, outcome); };
    QCoro::Task<bool> ask = m_confirm(sheetContext(), std::move(options));
    const bool confirmed = co_await std::move(ask);
    if (!confirmed || !self || !self->shown() || !outcome->has_value())
        co_return;
    if (**outcome) {
        AppToast::instance().success(tr("expenses.deleted"));
        co_return;
    }
    // Read straight after the failed delete, since a later failure would replace it. It is unset
    // when the failure had no text of its own, and the general message is shown then.
    const std::optional<QString> lastError = self->m_provider->lastError();
    AppToast::instance().error(lastError.value_or(tr("expenses.error")));
}

} // namespace tillora
