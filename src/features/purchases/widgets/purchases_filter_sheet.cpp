#include "purchases_filter_sheet.h"

#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/shop_time.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariantMap>

namespace tillora {

namespace {

QString tr(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

QString dayText(const QDate &day, const QString &language)
{
    const std::optional<DateTime> value = DateTime::fromUtcFields(day.year(), day.month(), day.day());
    return value ? formatShopDateOnly(*value, language) : purchaseYmd(day);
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

QString purchaseYmd(const QDate &day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> purchaseRangeDay(const QString &text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

QString purchaseRangeText(const QString &from, const QString &to, const QString &language)
{
    const std::optional<QDate> start = purchaseRangeDay(from);
    const std::optional<QDate> end = purchaseRangeDay(to);
    if (!start || !end)
        return tr("sales.date");
    return dayText(*start, language) + QStringLiteral(" – ") + dayText(*end, language);
}

QVariantList purchaseStatusChips()
{
    QVariantList chips;
    chips.append(QVariantMap{{QStringLiteral("id"), PurchasesProvider::kAllStatuses},
                             {QStringLiteral("labelKey"), QStringLiteral(QT_TR_NOOP("common.all"))},
                             {QStringLiteral("color"), QString()}});
    for (const char *status : {"PAID", "PARTIAL", "UNPAID"}) {
        const QString code = QString::fromLatin1(status);
        chips.append(QVariantMap{{QStringLiteral("id"), code},
                                 {QStringLiteral("labelKey"), purchaseStatusLabelKey(code)},
                                 {QStringLiteral("color"), purchaseStatusStyle(code).accent.name()}});
    }
    return chips;
}

PurchasesFilterState::PurchasesFilterState(QObject *parent) : QObject(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &PurchasesFilterState::changed);
}

PurchasesFilterState::~PurchasesFilterState() = default;

void PurchasesFilterState::setProvider(PurchasesProvider *provider)
{
    if (provider == m_provider)
        return;
    disconnect(m_listening);
    m_provider = provider;
    if (provider)
        m_listening = connect(provider, &PurchasesProvider::changed, this, &PurchasesFilterState::changed);
    emit changed();
}

bool PurchasesFilterState::statusActive() const
{
    return m_provider && m_provider->statusFilter() != PurchasesProvider::kAllStatuses;
}

QString PurchasesFilterState::statusFilter() const
{
    return m_provider ? m_provider->statusFilter() : PurchasesProvider::kAllStatuses;
}

QString PurchasesFilterState::rangeText() const
{
    if (!m_provider)
        return tr("sales.date");
    return purchaseRangeText(m_provider->customFrom(), m_provider->customTo(), interfaceLanguage());
}

bool PurchasesFilterState::rangeActive() const
{
    return m_provider && purchaseRangeDay(m_provider->customFrom()).has_value();
}

QVariant PurchasesFilterState::rangeStart() const
{
    if (!m_provider)
        return {};
    const std::optional<QDate> start = purchaseRangeDay(m_provider->customFrom());
    const std::optional<QDate> end = purchaseRangeDay(m_provider->customTo());
    return start && end ? QVariant(*start) : QVariant();
}

QVariant PurchasesFilterState::rangeEnd() const
{
    if (!m_provider)
        return {};
    const std::optional<QDate> start = purchaseRangeDay(m_provider->customFrom());
    const std::optional<QDate> end = purchaseRangeDay(m_provider->customTo());
    return start && end ? QVariant(*end) : QVariant();
}

void PurchasesFilterState::chooseStatus(const QString &status)
{
    if (m_provider)
        m_provider->setStatusFilter(status);
}

void PurchasesFilterState::pickRange(const QVariant &start, const QVariant &end)
{
    const std::optional<QDate> first = pickedDay(start);
    const std::optional<QDate> last = pickedDay(end);
    if (m_provider && first && last)
        m_provider->setCustomRange(purchaseYmd(*first), purchaseYmd(*last));
}

void PurchasesFilterState::applyRange(const QVariant &start, const QVariant &end)
{
    const std::optional<QDate> first = pickedDay(start);
    const std::optional<QDate> last = pickedDay(end);
    if (m_provider && first && last)
        m_provider->applyCustomRange(purchaseYmd(*first), purchaseYmd(*last));
}

void PurchasesFilterState::reset()
{
    if (m_provider)
        m_provider->clearFilters();
}

} // namespace tillora
