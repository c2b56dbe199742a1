#pragma once

#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/refresh.h"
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
class SyncEngine;

// "/expenses", the shop's expense book, beside its own ExpensesProvider: the figure cards, the
// range row, the card texts of recorded and waiting expenses, the presets, the wide filter
// panel, and the actions (add, edit, delete, manage categories). It refreshes the provider when
// the sync engine delivers any outbox row and resets it after a store switch, in both cases only
// while the screen is shown. The view (ExpensesScreen.qml) only binds.
class ExpensesScreenState : public QObject, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(tillora::Refreshable)
    QML_ELEMENT
    Q_PROPERTY(tillora::ExpensesProvider *provider READ provider CONSTANT)
    // The screen's item: what "shown" means, and where the sheets open.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // Owners and admins: the delete buttons.
    Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
    // The wide layout's filter panel.
    Q_PROPERTY(bool filtersOpen READ filtersOpen WRITE setFiltersOpen NOTIFY changed)
    // Follows AppStateProvider's store generation; a change from the one remembered (0 at
    // start) resets the provider after the frame.
    Q_PROPERTY(int storeGeneration READ storeGeneration WRITE setStoreGeneration NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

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
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    bool canManage() const;
    bool filtersOpen() const { return m_filtersOpen; }
    void setFiltersOpen(bool open);
    int storeGeneration() const { return m_storeGeneration; }
    void setStoreGeneration(int generation);
    // { key, label (upper case) } of "today", "week", "month", "year", "custom".
    QVariantList presets() const;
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

    // A preset pill: "custom" answers true, the caller then opens the range picker (from 768
    // the panel opens first); any other sets the preset.
    Q_INVOKABLE bool tapPreset(const QString &preset, bool wide);
    Q_INVOKABLE void toggleFilters();
    // The wide row's clear: every filter back to its start, and the panel closes.
    Q_INVOKABLE void clearFilters();
    // -1: the add sheet; else the edit sheet of the expense at that index.
    Q_INVOKABLE void openForm(int index);
    // The route's "action" query (the command palette's new expense sends "add-expense"): opens
    // the add sheet for that one; any other value, or none, does nothing. Answers whether it
    // opened.
    Q_INVOKABLE bool followRouteAction(const QVariant &action);
    Q_INVOKABLE void manageCategories();
    Q_INVOKABLE void confirmDelete(int index);
    Q_INVOKABLE void dispose();

    QCoro::Task<void> refresh() override;

signals:
    void changed();
    void viewChanged();

private:
    QCoro::Task<void> runForm(std::optional<Expense> editing);
    QCoro::Task<void> runManage();
    QCoro::Task<void> runDelete(Expense expense);
    std::optional<Expense> expenseAt(int index) const;
    bool shown() const;
    void onSynced();

    ExpensesProvider *m_provider;
    QPointer<SyncEngine> m_engine;
    QPointer<QObject> m_view;
    FormSheet m_formSheet;
    ManageDialog m_manageDialog;
    Confirm m_confirm;
    bool m_filtersOpen = false;
    int m_storeGeneration = 0;
    bool m_disposed = false;
};

} // namespace tillora
