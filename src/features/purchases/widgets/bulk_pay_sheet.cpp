#include "bulk_pay_sheet.h"

#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/tenders.h"
#include "platform/dialog_host.h"

namespace tillora {

QStringList bulkPayMethods(const std::optional<QString> &country)
{
    QStringList methods = tendersFor(country, TenderContext::purchase);
    methods.removeAll(QStringLiteral("SPLIT"));
    methods.removeAll(QStringLiteral("CREDIT"));
    return methods;
}

BulkPaySheetState::BulkPaySheetState(int count, std::optional<QString> country, QString language, double total,
                                     QObject *parent)
    : QObject(parent), m_count(count), m_country(std::move(country)), m_language(std::move(language)), m_total(total)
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
    if (code == m_selected || isFinished())
        return;
    m_selected = code;
    emit changed();
}

void BulkPaySheetState::confirm()
{
    if (m_result.complete(m_selected))
        emit finished();
}

void BulkPaySheetState::dismiss()
{
    if (m_result.complete(std::nullopt))
        emit finished();
}

QCoro::Task<std::optional<QString>> showBulkPaySheet(QObject *context, int count, std::optional<QString> country,
                                                     QString language, double total)
{
    auto *state = new BulkPaySheetState(count, std::move(country), std::move(language), total);
    QObject *view = openDialogView(context, QStringLiteral("features/purchases/widgets/BulkPaySheet.qml"), state,
                                   QStringLiteral("showBulkPaySheet"));
    if (!view)
        co_return std::nullopt;
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const Completer<std::optional<QString>> answer = state->result();
    const std::optional<QString> chosen = co_await answer;
    co_return chosen;
}

} // namespace tillora
