/*
 * Offers the payment methods for a bulk payment and returns the chosen one from a coroutine.
 * showBulkPaySheet() builds the state from the caller's values, hands it to askTextChoice()
 * together with the QML sheet and passes the answer on. choose() just moves the selection;
 * confirm() answers with whatever is selected then.
 */
#include "bulk_pay_sheet.h"

#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/tenders.h"

namespace tillora {

QStringList bulkPayMethods(const std::optional<QString> &country)
{
    QStringList methods = tendersFor(country, TenderContext::purchase);
    // Removing by code keeps the order of the rest and does nothing when the code is absent.
    methods.removeAll(QStringLiteral("SPLIT"));
    methods.removeAll(QStringLiteral("CREDIT"));
    return methods;
}

BulkPaySheetState::BulkPaySheetState(int count, std::optional<QString> country, QString language, double total,
                                     QObject *parent)
    : TextChoiceState(parent), m_count(count), m_country(std::move(country)), m_language(std::move(language)), m_total(total)
{
}

QString BulkPaySheetState::countText() const
{
    return trCount(QStringLiteral("purchases.bulkPayCount"), double(m_count),
                   {{QStringLiteral("count"), formatNumber(double(m_count), m_language)}});
}

QString BulkPaySheetState::totalText() const
{
    return formatTotal(m_total, m_language);
}

void BulkPaySheetState::choose(const QString &code)
{
    // Once the sheet is finished the selection stays fixed, and choosing the same code again emits
    // no signal.
    if (code == m_selected || isFinished())
        return;
    m_selected = code;
    emit changed();
}

QCoro::Task<std::optional<QString>> showBulkPaySheet(QObject *context, int count, std::optional<QString> country,
                                                     QString language, double total)
{
    auto *state = new BulkPaySheetState(count, std::move(country), std::move(language), total);
    QCoro::Task<std::optional<QString>> ask = askTextChoice(
        context, QStringLiteral("features/purchases/widgets/BulkPaySheet.qml"), state, QStringLiteral("showBulkPaySheet"));
    co_return co_await std::move(ask);
}

} // namespace tillora
