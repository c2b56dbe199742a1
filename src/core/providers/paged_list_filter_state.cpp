/*
 * Turns the stored custom range of a paged list into field text and picker days, and passes picked
 * days back to the list as text. follow() chooses the list and forwards its changed signal, so a
 * view reads the values again whenever the list or the language changes. The list is held by a
 * QPointer, which turns null when the list is destroyed; that is why the methods test it before
 * use.
 */
#include "paged_list_filter_state.h"

#include "core/providers/paged_list_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/shop_time.h"

#include <QCoreApplication>
#include <QDateTime>

namespace tillora {

namespace {

// Builds the day from its plain year, month and day, with no time zone shift; if that gives no
// value, the day's key is shown instead.
QString rangeDayText(const QDate &day, const QString &language)
{
    const std::optional<DateTime> value = DateTime::fromUtcFields(day.year(), day.month(), day.day());
    return value ? formatShopDateOnly(*value, language) : dayKey(day);
}

// A picked day: the picker answers local midnight as a date-time; a date is taken as it is.
std::optional<QDate> pickedRangeDay(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QDate day = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

} // namespace

std::optional<QDate> listRangeDay(const QString &text)
{
    // The length test comes first, then the calendar decides: "2025-02-30" has ten characters but
    // is no day, so it gives none.
    if (text.size() != 10)
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString listRangeText(const QString &from, const QString &to, const QString &language)
{
    const std::optional<QDate> start = listRangeDay(from);
    const std::optional<QDate> end = listRangeDay(to);
    if (!start || !end)
        return QCoreApplication::translate("tillora", "sales.date");
    return rangeDayText(*start, language) + QStringLiteral(" – ") + rangeDayText(*end, language);
}

PagedListFilterState::PagedListFilterState(QObject *parent) : QObject(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PagedListFilterState::changed);
}

PagedListFilterState::~PagedListFilterState() = default;

void PagedListFilterState::follow(PagedListProvider *list)
{
    // The old list is let go first, or its changes would still reach this object's listeners after
    // the switch.
    disconnect(m_listening);
    m_list = list;
    if (list)
        m_listening = connect(list, &PagedListProvider::changed, this, &PagedListFilterState::changed);
    emit changed();
}

QString PagedListFilterState::rangeText() const
{
    if (!m_list)
        return QCoreApplication::translate("tillora", "sales.date");
    return listRangeText(m_list->customFrom(), m_list->customTo(), interfaceLanguage());
}

bool PagedListFilterState::rangeActive() const
{
    // The end is left out on purpose of this test: a valid start alone gives true, while
    // rangeText() still shows the standard label.
    return m_list && listRangeDay(m_list->customFrom()).has_value();
}

QVariant PagedListFilterState::pickerDay(bool last) const
{
    if (!m_list)
        return {};
    const std::optional<QDate> start = listRangeDay(m_list->customFrom());
    const std::optional<QDate> end = listRangeDay(m_list->customTo());
    if (!start || !end)
        return {};
    return last ? QVariant(*end) : QVariant(*start);
}

void PagedListFilterState::pickRange(const QVariant &start, const QVariant &end)
{
    // Both days must be readable, or the list keeps its range; half a range is not stored.
    const std::optional<QDate> first = pickedRangeDay(start);
    const std::optional<QDate> last = pickedRangeDay(end);
    if (m_list && first && last)
        m_list->setCustomRange(dayKey(*first), dayKey(*last));
}

void PagedListFilterState::applyRange(const QVariant &start, const QVariant &end)
{
    // Unlike pickRange(), this also switches the preset. With "month" selected, pickRange() stores
    // the ends but leaves "month" in force, while applyRange() makes "custom" the preset that
    // reads them.
    const std::optional<QDate> first = pickedRangeDay(start);
    const std::optional<QDate> last = pickedRangeDay(end);
    if (m_list && first && last)
        m_list->applyCustomRange(dayKey(*first), dayKey(*last));
}

void PagedListFilterState::reset()
{
    if (m_list)
        m_list->clearFilters();
}

} // namespace tillora
