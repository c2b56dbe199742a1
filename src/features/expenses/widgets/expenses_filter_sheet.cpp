/*
 * Turns the provider's categories into filter chips and sends a tapped chip back as the provider's
 * category filter. The filter itself lives in the provider: the chips and the active flag are
 * computed from it on each read, so nothing here needs to be kept in step. setProvider hands the
 * provider to the base class's follow; before one is set, or after it is destroyed, the chips fall
 * back to "all" alone and a choice does nothing.
 */
#include "expenses_filter_sheet.h"

#include "core/theme/category_styles.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/expense_form_sheet.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

QVariantList expenseCategoryChips(const QList<ExpenseCategory> &categories, const QString &categoryFilter)
{
    QVariantList chips;
    // A free function has no tr(), so the context is named here. The reserved id goes through
    // chooseCategory like any other and turns categoryActive off.
    chips.append(QVariantMap{{QStringLiteral("id"), ExpensesProvider::kAllCategories},
                             {QStringLiteral("label"), QCoreApplication::translate("tillora", "common.all").toUpper()},
                             {QStringLiteral("color"), QString()},
                             {QStringLiteral("selected"), categoryFilter == ExpensesProvider::kAllCategories}});
    for (const ExpenseCategory &c : categories) {
        if (c.isArchived)
            continue;
        chips.append(QVariantMap{{QStringLiteral("id"), c.id},
                                 {QStringLiteral("label"), categoryDisplayName(c.name, c.slug).toUpper()},
                                 {QStringLiteral("color"), categoryColorStyle(c.color).base.name()},
                                 {QStringLiteral("selected"), categoryFilter == c.id}});
    }
    return chips;
}

ExpensesFilterState::ExpensesFilterState(QObject *parent) : PagedListFilterState(parent) {}

ExpensesFilterState::~ExpensesFilterState() = default;

void ExpensesFilterState::setProvider(ExpensesProvider *provider)
{
    if (provider == m_provider)
        return;
    m_provider = provider;
    follow(provider);
}

bool ExpensesFilterState::categoryActive() const
{
    return m_provider && m_provider->categoryFilter() != ExpensesProvider::kAllCategories;
}

QVariantList ExpensesFilterState::chips() const
{
    if (!m_provider)
        return expenseCategoryChips({}, ExpensesProvider::kAllCategories);
    return expenseCategoryChips(m_provider->categories(), m_provider->categoryFilter());
}

void ExpensesFilterState::chooseCategory(const QString &id)
{
    if (m_provider)
        m_provider->setCategoryFilter(id);
}

} // namespace tillora
