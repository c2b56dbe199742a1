#pragma once

#include "core/providers/paged_list_filter_state.h"
#include "domain/expense.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class ExpensesProvider;

// The category chips of the expense filters: "all" first (no colour), then every category that
// is not archived, in list order. Each is { id, label (as shown, in capitals), color (the dot's
// base colour; empty for "all"), selected }.
QVariantList expenseCategoryChips(const QList<ExpenseCategory> &categories, const QString &categoryFilter);

// The expense filter controls (the filter button and its sheet, the custom range field) on the
// screen's ExpensesProvider: the shared range and reset, and the category.
class ExpensesFilterState : public PagedListFilterState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::ExpensesProvider *provider READ provider WRITE setProvider NOTIFY changed)
    // A category is chosen: the filter button's dot (the range and the search never set it).
    Q_PROPERTY(bool categoryActive READ categoryActive NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)

public:
    explicit ExpensesFilterState(QObject *parent = nullptr);
    ~ExpensesFilterState() override;

    ExpensesProvider *provider() const { return m_provider; }
    void setProvider(ExpensesProvider *provider);
    bool categoryActive() const;
    QVariantList chips() const;

    Q_INVOKABLE void chooseCategory(const QString &id);

private:
    QPointer<ExpensesProvider> m_provider;
};

} // namespace tillora
