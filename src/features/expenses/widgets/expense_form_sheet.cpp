/*
 * Runs the add and edit form of an expense, from the first field values to the saved result. The
 * setters clean what is typed and notify the view; submit checks the fields and starts a detached
 * save, which copies them, awaits the provider and then finishes the form or leaves it open after
 * an error. The category field runs a second chain, from picker to category editor. m_busy keeps a
 * save from starting twice, and after an await the coroutines check that the form still exists and
 * is unanswered before changing it.
 */
#include "expense_form_sheet.h"

#include "core/layout/back_chain.h"
#include "platform/error_reporter.h"
#include "core/services/translations.h"
#include "platform/detached_task.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "platform/dialog_host.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/category_picker.h"
#include "features/expenses/widgets/manage_categories.h"
#include "core/theme/category_styles.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace tillora {

QString filterExpenseAmount(const QString &text)
{
    // Every part of the pattern is optional, so it matches at position 0 even when nothing fits:
    // "abc" gives "", ".5" stays ".5" and "1.2.3" gives "1.2".
    static const QRegularExpression kept(QStringLiteral("^\\d*\\.?\\d{0,2}"));
    const QRegularExpressionMatch match = kept.match(text);
    QString out = match.hasMatch() ? match.captured(0) : QString();
    // \d also matches other scripts' digits; the amount keeps ASCII ones only.
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i] != QLatin1Char('.') && (out[i] < QLatin1Char('0') || out[i] > QLatin1Char('9')))
            return out.left(i);
    }
    return out;
}

double expenseAmountOf(const QString &text)
{
    // A half-typed number still counts: "12." is read as 12 and ".5" as 0.5.
    QString kept = filterExpenseAmount(text);
    if (kept.endsWith(QLatin1Char('.')))
        kept.chop(1);
    if (kept.startsWith(QLatin1Char('.')))
        kept.prepend(QLatin1Char('0'));
    return parseDecimal(kept).value_or(0.0);
}

QString expenseAmountText(double amount)
{
    // Format 'f' keeps an exponent out of the text, which the amount filter would cut at the "e":
    // 1200000 starts as "1200000", 12.50 as "12.5".
    if (std::isfinite(amount) && amount == std::round(amount))
        return QString::number(amount, 'f', 0);
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

ExpenseFormState::ExpenseFormState(ExpensesProvider *provider, std::optional<Expense> editing, QObject *parent)
    : GuardedFormState(QStringLiteral("ExpenseFormState"), parent), m_provider(provider), m_editing(std::move(editing))
{
    QDate day = today();
    if (m_editing) {
        m_amountText = expenseAmountText(m_editing->amount);
        m_notes = m_editing->notes.value_or(QString());
        m_categoryId = m_editing->categoryId;
        if (const std::optional<DateTime> stored = parseShopTimestamp(m_editing->expenseDate))
            day = stored->toUtc().date();
    } else if (m_provider) {
        // An add starts on the first active category; with none the id stays empty and submit
        // refuses the form.
        for (const ExpenseCategory &category : m_provider->categories()) {
            if (!category.isArchived) {
                m_categoryId = category.id;
                break;
            }
        }
    }
    m_expenseDate = dayKey(day);
}

QString ExpenseFormState::zone() const
{
    return m_provider ? m_provider->shopTimeZone() : QString();
}

QDate ExpenseFormState::today() const
{
    // localNow gives the shop's wall clock already marked as UTC, so toUtc() shifts nothing and
    // the date is the shop's day.
    return localNow(zone()).toUtc().date();
}

QDate ExpenseFormState::day() const
{
    return QDate::fromString(m_expenseDate, Qt::ISODate);
}

QString ExpenseFormState::dayText() const
{
    const QDate picked = day();
    if (!picked.isValid())
        return m_expenseDate;
    return formatShopDateOnly(DateTime(QDateTime(picked, QTime(0, 0), QTimeZone::utc())), interfaceLanguage());
}

QString ExpenseFormState::amountLabel() const
{
    return formatMoney(amount(), interfaceLanguage());
}

void ExpenseFormState::setAmountText(const QString &text)
{
    const QString kept = filterExpenseAmount(text);
    // A third decimal lands here: "12.34" plus a 5 filters back to "12.34".
    if (kept == m_amountText) {
        // The field still shows what was typed: hand the kept text back.
        emit changed();
        return;
    }
    m_amountText = kept;
    notify();
}

void ExpenseFormState::setNotes(const QString &text)
{
    if (text == m_notes)
        return;
    m_notes = text;
    notify();
}

void ExpenseFormState::setCategoryId(const QString &id)
{
    if (id == m_categoryId)
        return;
    m_categoryId = id;
    notify();
}

void ExpenseFormState::setDay(const QDate &picked)
{
    if (!picked.isValid())
        return;
    m_expenseDate = dayKey(picked);
    notify();
}

QString ExpenseFormState::resolveExpenseDate() const
{
    // An edit whose day is unchanged sends its stored text, time of day included. This must come
    // before the test for today: otherwise editing an expense recorded this morning would move it
    // to the current time and make isDirty true with nothing changed. Picking another day and then
    // the first one again also brings the stored text back.
    if (m_editing) {
        if (const std::optional<DateTime> stored = parseShopTimestamp(m_editing->expenseDate);
            stored && dayKey(*stored) == m_expenseDate)
            return m_editing->expenseDate;
    }
    // The shop's wall clock, marked "Z" without conversion.
    const DateTime now = localNow(zone());
    if (dayKey(now) == m_expenseDate)
        return now.toIsoString();
    return m_expenseDate;
}

bool ExpenseFormState::isDirty() const
{
    // The preselected category and day are not counted in an add, so only typed text makes it
    // dirty. An edit compares the amount as a number, so "5" and "5.00" are equal, and the notes
    // without outer spaces.
    if (!m_editing)
        return !m_amountText.trimmed().isEmpty() || !m_notes.trimmed().isEmpty();
    return amount() != m_editing->amount || m_notes.trimmed() != m_editing->notes.value_or(QString()).trimmed() ||
           m_categoryId != m_editing->categoryId || resolveExpenseDate() != m_editing->expenseDate;
}

void ExpenseFormState::submit()
{
    // runSave sets m_busy before its first await, so a second tap or key press stops here.
    if (m_busy || isGone() || isFinished())
        return;
    if (!(amount() > 0)) {
        AppToast::instance().error(tr("expenses.amountRequired"));
        return;
    }
    if (m_categoryId.isEmpty()) {
        AppToast::instance().error(tr("expenses.categoryRequired"));
        return;
    }
    if (!m_provider)
        return;
    runDetached(runSave(), QStringLiteral("ExpenseFormState.submit"));
}

QCoro::Task<void> ExpenseFormState::runSave()
{
    // The form may be destroyed during the await, so it is held through a QPointer, and the values
    // are copied first; later typing does not change what is sent.
    QPointer<ExpenseFormState> self(this);
    QPointer<ExpensesProvider> provider = m_provider;
    m_busy = true;
    notify();
    const QString notes = m_notes.trimmed();
    const QString date = resolveExpenseDate();
    const double value = amount();
    const QString category = m_categoryId;
    ExpenseSaveResult outcome;
    if (!m_editing) {
        // An empty note sends no "notes" key.
        const std::optional<QString> sentNotes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
        QCoro::Task<ExpenseSaveResult> call =
            provider->createExpense(category, value, date, tr("expenses.error"), sentNotes);
        outcome = co_await std::move(call);
    } else {
        const QString id = m_editing->id;
        // An edit passes the notes even when empty, so clearing them reaches the provider; an add
        // leaves them out.
        QCoro::Task<bool> call = provider->updateExpense(id, category, date, notes, value);
        const bool done = co_await std::move(call);
        if (!done)
            outcome.error = tr("expenses.error");
    }
    // Closing the form does not recall the request: it only drops the toast and the answer here.
    if (!self || self->isGone() || self->isFinished())
        co_return;
    // Cleared before the outcome is looked at, so after an error the form can be submitted again.
    m_busy = false;
    notify();
    if (outcome.error) {
        AppToast::instance().error(*outcome.error);
        co_return;
    }
    AppToast::instance().success(outcome.queued ? tr("expenses.savedOffline")
                                 : m_editing  ? tr("expenses.updated")
                                              : tr("expenses.success"));
    finish(true);
}

void ExpenseFormState::manageCategories()
{
    closeGuarded(QStringLiteral("manage"), QStringLiteral("ExpenseFormState.manageCategories"));
}

void ExpenseFormState::openCategoryPicker()
{
    if (isGone() || isFinished() || m_busy || !m_provider)
        return;
    runDetached(runPicker(), QStringLiteral("ExpenseFormState.openCategoryPicker"));
}

QCoro::Task<void> ExpenseFormState::runPicker()
{
    QPointer<ExpenseFormState> self(this);
    QObject *context = dialogContext();
    QCoro::Task<std::optional<QString>> picker = showCategoryPickerDialog(context, m_provider->categories(), m_categoryId);
    const std::optional<QString> answer = co_await std::move(picker);
    if (!answer || !self || self->isGone() || self->isFinished())
        co_return;
    // The reserved words share the string with real ids, so they are sorted out before
    // setCategoryId. The picker's "__manage__" becomes the form's own "manage" answer.
    if (*answer == CategoryPickerState::kManage) {
        manageCategories();
        co_return;
    }
    if (*answer != CategoryPickerState::kAdd) {
        setCategoryId(*answer);
        co_return;
    }
    QCoro::Task<std::optional<ExpenseCategory>> edit = showCategoryEditDialog(context, m_provider.data(), std::nullopt);
    const std::optional<ExpenseCategory> created = co_await std::move(edit);
    if (created && self && !self->isGone() && !self->isFinished())
        setCategoryId(created->id);
}

QVariantMap ExpenseFormState::chosenCategory() const
{
    if (m_provider) {
        // Archived categories are not skipped, so an old expense can still show its own.
        for (const ExpenseCategory &c : m_provider->categories()) {
            if (c.id == m_categoryId)
                return {{QStringLiteral("chosen"), true},
                        {QStringLiteral("name"), categoryDisplayName(c.name, c.slug)},
                        {QStringLiteral("color"), c.color}};
        }
    }
    return {{QStringLiteral("chosen"), false}, {QStringLiteral("name"), tr("expenses.pickCategory")},
            {QStringLiteral("color"), QStringLiteral("slate")}};
}

QCoro::Task<QVariant> showExpenseFormSheet(QObject *context, std::optional<Expense> editing, ExpensesProvider *provider)
{
    auto *state = new ExpenseFormState(provider, std::move(editing));
    QObject *view = openDialogView(context, QStringLiteral("features/expenses/widgets/ExpenseFormSheet.qml"), state,
                                   QStringLiteral("showExpenseFormSheet"));
    if (!view)
        co_return QVariant();
    state->setView(view);
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    // The local Completer shares its completion with m_result, so the wait does not reach into the
    // state.
    const Completer<QVariant> answer = state->result();
    const QVariant result = co_await answer;
    co_return result;
}

} // namespace tillora
