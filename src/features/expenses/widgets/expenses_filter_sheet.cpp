#include "expenses_filter_sheet.h"

#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/theme/category_styles.h"
#include "core/utils/shop_time.h"
#include "features/expenses/providers/expenses_provider.h"
#include "features/expenses/widgets/expense_form_sheet.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>

namespace tillora {

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QString tr(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

QString dayText(const QDate &day, const QString &language)
{
    const std::optional<DateTime> value = DateTime::fromUtcFields(day.year(), day.month(), day.day());
    return value ? formatShopDateOnly(*value, language) : ymd(day);
}

// A picked day: the picker answers local midnight as a date-time; a date is taken as it is.
std::optional<QDate> pickedDay(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QDate day = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

} // namespace

std::optional<QDate> expenseRangeDay(const QString &text)
{
    // Exactly the stored form: "2025-3-1" or "2025-03-01T..." is not a day of this field.
    if (text.size() != 10)
        return std::nullopt;
    const QDate day = QDate::fromString(text, kDayFormat);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString expenseRangeText(const QString &from, const QString &to, const QString &language)
{
    const std::optional<QDate> start = expenseRangeDay(from);
    const std::optional<QDate> end = expenseRangeDay(to);
    if (!start || !end)
        return tr("sales.date");
    return dayText(*start, language) + QStringLiteral(" – ") + dayText(*end, language);
}

QVariantList expenseCategoryChips(const QList<ExpenseCategory> &categories, const QString &categoryFilter)
{
    QVariantList chips;
    chips.append(QVariantMap{{QStringLiteral("id"), ExpensesProvider::kAllCategories},
                             {QStringLiteral("label"), tr("common.all").toUpper()},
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

ExpensesFilterState::ExpensesFilterState(QObject *parent) : QObject(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &ExpensesFilterState::changed);
}

ExpensesFilterState::~ExpensesFilterState() = default;

void ExpensesFilterState::setProvider(ExpensesProvider *provider)
{
    if (provider == m_provider)
        return;
    disconnect(m_listening);
    m_provider = provider;
    if (provider)
        m_listening = connect(provider, &ExpensesProvider::changed, this, &ExpensesFilterState::changed);
    emit changed();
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

QString ExpensesFilterState::rangeText() const
{
    if (!m_provider)
        return tr("sales.date");
    return expenseRangeText(m_provider->customFrom(), m_provider->customTo(), interfaceLanguage());
}

bool ExpensesFilterState::rangeActive() const
{
    return m_provider && expenseRangeDay(m_provider->customFrom()).has_value();
}

QVariant ExpensesFilterState::rangeStart() const
{
    if (!m_provider)
        return {};
    const std::optional<QDate> start = expenseRangeDay(m_provider->customFrom());
    const std::optional<QDate> end = expenseRangeDay(m_provider->customTo());
    return start && end ? QVariant(*start) : QVariant();
}

QVariant ExpensesFilterState::rangeEnd() const
{
    if (!m_provider)
        return {};
    const std::optional<QDate> start = expenseRangeDay(m_provider->customFrom());
    const std::optional<QDate> end = expenseRangeDay(m_provider->customTo());
    return start && end ? QVariant(*end) : QVariant();
}

void ExpensesFilterState::chooseCategory(const QString &id)
{
    if (m_provider)
        m_provider->setCategoryFilter(id);
}

void ExpensesFilterState::pickRange(const QVariant &start, const QVariant &end)
{
    const std::optional<QDate> first = pickedDay(start);
    const std::optional<QDate> last = pickedDay(end);
    if (m_provider && first && last)
        m_provider->setCustomRange(ymd(*first), ymd(*last));
}

void ExpensesFilterState::applyRange(const QVariant &start, const QVariant &end)
{
    const std::optional<QDate> first = pickedDay(start);
    const std::optional<QDate> last = pickedDay(end);
    if (m_provider && first && last)
        m_provider->applyCustomRange(ymd(*first), ymd(*last));
}

void ExpensesFilterState::reset()
{
    if (m_provider)
        m_provider->clearFilters();
}

} // namespace tillora
