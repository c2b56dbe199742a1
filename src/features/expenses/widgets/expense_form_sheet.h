#pragma once

#include "core/widgets/guarded_form_state.h"
#include "platform/completer.h"
#include "domain/expense.h"
#include "platform/completer.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class ExpensesProvider;

// What the expense amount field keeps of a typed text: its longest leading part of digits, at
// most one point and at most two decimals ("12.345" keeps "12.34", "1,5" keeps "1").
QString filterExpenseAmount(const QString &text);
// The kept text as a number; 0 for "", "." or anything else that does not read as one.
double expenseAmountOf(const QString &text);
// The amount as the edit form starts with it: no decimals when whole, else the shortest text.
QString expenseAmountText(double amount);

// The add / edit form of one expense: amount, category, day and notes, saved through the
// screen's ExpensesProvider (an add goes through the outbox when it can: a queued expense is a
// success, and a retried delivery is recorded once). The view (ExpenseFormSheet.qml) only binds.
class ExpenseFormState : public GuardedFormState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showExpenseFormSheet.")
    Q_PROPERTY(bool isEditing READ isEditing CONSTANT)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY changed)
    Q_PROPERTY(double amount READ amount NOTIFY changed)
    Q_PROPERTY(QString amountLabel READ amountLabel NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY changed)
    Q_PROPERTY(QString expenseDate READ expenseDate NOTIFY changed)
    Q_PROPERTY(QString dayText READ dayText NOTIFY changed)
    Q_PROPERTY(QDate day READ day NOTIFY changed)
    Q_PROPERTY(QDate today READ today CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool dirty READ isDirty NOTIFY changed)
    Q_PROPERTY(tillora::ExpensesProvider *provider READ provider CONSTANT)

public:
    ExpenseFormState(ExpensesProvider *provider, std::optional<Expense> editing, QObject *parent = nullptr);

    ExpensesProvider *provider() const { return m_provider; }
    bool isEditing() const { return m_editing.has_value(); }
    QString amountText() const { return m_amountText; }
    // Filtered as the field keeps it.
    void setAmountText(const QString &text);
    double amount() const { return expenseAmountOf(m_amountText); }
    QString amountLabel() const;
    QString notes() const { return m_notes; }
    void setNotes(const QString &text);
    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString &id);
    QString expenseDate() const { return m_expenseDate; }
    // A day picked in the calendar.
    Q_INVOKABLE void setDay(const QDate &day);
    QString dayText() const;
    QDate day() const;
    QDate today() const;
    bool busy() const { return m_busy; }
    bool canSave() const { return !m_busy && amount() > 0 && !m_categoryId.isEmpty(); }
    bool isDirty() const override;
    // The date text sent: the stored text for an unchanged day, the shop's wall clock for
    // today, else "YYYY-MM-DD".
    QString resolveExpenseDate() const;

    // Save or the keyboard's save action; nothing while busy.
    Q_INVOKABLE void submit();
    // The close button, and back, Escape, a tap outside: the discard question while dirty
    // (requestClose and dismiss, shared by every guarded form).
    // "Manage categories" from the picker: a dirty form asks before it is given up.
    Q_INVOKABLE void manageCategories();
    // The category field's tap: the picker, then a pick, a new category or the manage choice.
    Q_INVOKABLE void openCategoryPicker();
    // The chosen category's face for the field: { chosen, name, color }.
    Q_INVOKABLE QVariantMap chosenCategory() const;

    // true after a save, "manage", or none (a null QVariant).
    Completer<QVariant> result() const { return m_result; }
    bool isFinished() const override { return m_result.isCompleted(); }

protected:
    void answer(const QVariant &result) override { m_result.complete(result); }

private:
    QCoro::Task<void> runSave();
    QCoro::Task<void> runPicker();
    QString zone() const;

    QPointer<ExpensesProvider> m_provider;
    std::optional<Expense> m_editing;
    QString m_amountText;
    QString m_notes;
    QString m_categoryId;
    QString m_expenseDate;
    bool m_busy = false;
    Completer<QVariant> m_result;
};

// Opens the expense panel over the window that holds `context`: adds an expense, or edits
// `editing`. Answers true after a save (also when only queued), "manage", or null.
QCoro::Task<QVariant> showExpenseFormSheet(QObject *context, std::optional<Expense> editing, ExpensesProvider *provider);

} // namespace tillora
