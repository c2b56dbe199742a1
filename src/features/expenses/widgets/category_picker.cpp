/*
 * Lists the active expense categories that match a search and turns a tap into one text answer.
 * Opening the dialog copies the category list into a state object; each search change emits
 * changed(), which makes the view read the rows again, filtered anew from that copy. The answer is
 * a category id or one of two reserved words, so the caller must test for those words before using
 * it as an id.
 */
#include "category_picker.h"

#include "core/theme/category_styles.h"

#include <QVariantMap>

namespace tillora {

QList<ExpenseCategory> filterCategories(const QList<ExpenseCategory> &categories, const QString &search)
{
    // QString::toLower is the full Unicode mapping, the same for every language.
    const QString needle = search.trimmed().toLower();
    QList<ExpenseCategory> kept;
    for (const ExpenseCategory &category : categories) {
        if (category.isArchived)
            continue;
        // Both names count, so a category shown under a display name is still found by its stored
        // one. A search of " Ta " becomes "ta" and keeps any name holding it; a blank search skips
        // both tests.
        if (!needle.isEmpty() && !categoryDisplayName(category.name, category.slug).toLower().contains(needle) &&
            !category.name.toLower().contains(needle))
            continue;
        kept.append(category);
    }
    return kept;
}

CategoryPickerState::CategoryPickerState(QList<ExpenseCategory> categories, QString selectedId, QObject *parent)
    : TextChoiceState(parent), m_categories(std::move(categories)), m_selectedId(std::move(selectedId))
{
}

void CategoryPickerState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    emit changed();
}

QVariantList CategoryPickerState::rows() const
{
    QVariantList rows;
    for (const ExpenseCategory &c : filterCategories(m_categories, m_search))
        rows.append(QVariantMap{{QStringLiteral("id"), c.id},
                                {QStringLiteral("name"), categoryDisplayName(c.name, c.slug)},
                                {QStringLiteral("color"), c.color},
                                {QStringLiteral("isDefault"), c.isDefault},
                                {QStringLiteral("selected"), c.id == m_selectedId}});
    return rows;
}

QCoro::Task<std::optional<QString>> showCategoryPickerDialog(QObject *context, QList<ExpenseCategory> categories,
                                                             QString selectedId)
{
    auto *state = new CategoryPickerState(std::move(categories), std::move(selectedId));
    QCoro::Task<std::optional<QString>> ask =
        askTextChoice(context, QStringLiteral("features/expenses/widgets/CategoryPickerDialog.qml"), state,
                      QStringLiteral("showCategoryPickerDialog"));
    co_return co_await std::move(ask);
}

} // namespace tillora
