#pragma once

#include "core/widgets/confirmation_dialog.h"
#include "core/providers/list_screen_state.h"
#include "domain/expense.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class ExpensesProvider;

// "/expenses", the shop's expense book, beside its own ExpensesProvider: the figure cards, the
// range row, the card texts of recorded and waiting expenses, the presets, the wide filter
// panel, and the actions (add, edit, delete, manage categories). It refreshes the provider when
// the sync engine delivers any outbox row and resets it after a store switch, in both cases only
// while the screen is shown. The view (ExpensesScreen.qml) only binds.
class ExpensesScreenState : public PagedListScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::ExpensesProvider *provider READ provider CONSTANT)
    // Owners and admins: the delete buttons.
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)

public:
    using FormSheet = std::function<QCoro::Task<QVariant>(QObject *context, std::optional<Expense> editing,
                                                          ExpensesProvider *provider)>;
    using ManageDialog = std::function<QCoro::Task<void>(QObject *context, ExpensesProvider *provider)>;
    using Confirm = std::function<QCoro::Task<bool>(QObject *context, ConfirmationDialogState::Options options)>;

    // On the app's services: the local database, the signed-in user's shop zone, the outbox
    // and the sync engine, each when there is one.
    explicit ExpensesScreenState(QObject *parent = nullptr);
    ~ExpensesScreenState() override;

    ExpensesProvider *provider() const { return m_provider; }
    bool canManage() const;
    // Tests replace the sheets.
    void setFormSheet(FormSheet sheet) { m_formSheet = std::move(sheet); }
    void setManageDialog(ManageDialog dialog) { m_manageDialog = std::move(dialog); }
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    // The three header cards: { label, value, caption, tone }.
    Q_INVOKABLE QVariantList figures() const;
    // "4 ENTRIES" and "RANGE TOTAL:", then the amount: the date range's summary, or the
    // filtered total while that summary is missing.
    Q_INVOKABLE QString entriesCaption() const;
    Q_INVOKABLE QString rangeTotalCaption() const;
    Q_INVOKABLE QString rangeTotalAmount() const;
    // Expense card i: { id, title, meta (list), notes, amount, tile, icon, rule }.
    Q_INVOKABLE QVariantMap row(int index) const;
    // A waiting expense's card from its stored payload (empty when unreadable) and the outbox
    // row's total: { title, notes, amount }.
    Q_INVOKABLE QVariantMap pendingCard(const QVariantMap &payload, double totalAmount) const;

    // -1: the add sheet; else the edit sheet of the expense at that index.
    Q_INVOKABLE void openForm(int index);
    // The route's "action" query (the command palette's new expense sends "add-expense"): opens
    // the add sheet for that one; any other value, or none, does nothing. Answers whether it
    // opened.
    Q_INVOKABLE bool followRouteAction(const QVariant &action);
    Q_INVOKABLE void manageCategories();
    Q_INVOKABLE void confirmDelete(int index);

private:
    QCoro::Task<void> runForm(std::optional<Expense> editing);
    QCoro::Task<void> runManage();
    QCoro::Task<void> runDelete(Expense expense);
    std::optional<Expense> expenseAt(int index) const;

    ExpensesProvider *m_provider;
    FormSheet m_formSheet;
    ManageDialog m_manageDialog;
    Confirm m_confirm;
};

} // namespace tillora
