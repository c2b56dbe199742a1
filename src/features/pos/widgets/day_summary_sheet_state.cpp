/*
 * Formats the figures of one DaySummaryData in a fixed language and carries out the ways of
 * leaving the sheet that shows them. showDaySummarySheet fills the hooks, creates the state, hands
 * it to the dialog host and waits on a copy of its result. The ways out lead to close(), which
 * sets m_finished, emits finished() and completes that result, so the waiting coroutine goes on.
 * Once m_finished is set, the actions return without doing anything.
 */
#include "day_summary_sheet_state.h"

#include "core/router/navigator.h"
#include "core/services/translations.h"
#include "core/utils/day_summary.h"
#include "core/utils/i18n_params.h"
#include "core/utils/messaging_links.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "features/pos/widgets/day_close_sheet_state.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"

#include <QCoreApplication>
#include <QPointer>

namespace tillora {

namespace {

QCoro::Task<void> openChatDetached(std::optional<QString> country, QString text)
{
    QCoro::Task<bool> opening = openWhatsApp(std::move(country), std::move(text));
    co_await std::move(opening); // its failure is not reported
}

} // namespace

DaySummarySheetState::DaySummarySheetState(DaySummaryData data, QString language, Hooks hooks, QObject *parent)
    : QObject(parent), m_data(std::move(data)), m_language(figuresLanguageOf(language)), m_hooks(std::move(hooks))
{
    // Only hooks left empty get a default, so a caller's own are kept. openDayClose has no
    // default, which is why countCash() tests it before the call.
    if (!m_hooks.openChat)
        m_hooks.openChat = [](std::optional<QString> country, QString text) {
            runDetached(openChatDetached(std::move(country), std::move(text)), QStringLiteral("DaySummary.send"));
        };
    if (!m_hooks.goWithReturn)
        m_hooks.goWithReturn = [](const QString &target) {
            if (Navigator *router = Navigator::shared())
                router->goWithReturn(target);
        };
}

DaySummarySheetState::~DaySummarySheetState()
{
    // Covers a state destroyed without close(): whoever awaits the result is still released.
    m_result.complete(true);
}

QString DaySummarySheetState::dateLine() const
{
    return formatShopDateOnly(m_data.time, m_language);
}

QString DaySummarySheetState::salesLabel() const
{
    return trCount(QStringLiteral("daySummary.salesCount"), double(m_data.saleCount),
                   {{QStringLiteral("count"), formatNumber(double(m_data.saleCount), m_language)}})
        .toUpper();
}

QString DaySummarySheetState::salesTotalText() const
{
    return formatTotal(m_data.salesTotal, m_language);
}

QString DaySummarySheetState::profitText() const
{
    return formatTotal(m_data.profit, m_language);
}

QString DaySummarySheetState::duesText() const
{
    return formatTotal(m_data.customerDues, m_language);
}

QString DaySummarySheetState::unknownProfitNote() const
{
    // Zero or less gives an empty note; 250 would give the sentence with 250 put through
    // formatTotal.
    if (m_data.unknownProfitTotal <= 0)
        return {};
    return trParams(QStringLiteral("reports.profitUnknownOn"),
                    {{QStringLiteral("amount"), formatTotal(m_data.unknownProfitTotal, m_language)}});
}

QString DaySummarySheetState::message() const
{
    return daySummaryMessage(m_data.shopName, dateLine(), m_language, int(m_data.saleCount), m_data.salesTotal,
                             m_data.profit, m_data.unknownProfitTotal, m_data.customerDues);
}

void DaySummarySheetState::sendToChat()
{
    if (m_finished)
        return;
    const QString text = message();
    m_hooks.openChat(m_data.country, text);
    close();
}

void DaySummarySheetState::countCash()
{
    if (m_finished)
        return;
    // Taken out of m_hooks before close(), so the call afterwards does not depend on this state
    // still being alive. sendToChat() needs no copy, as it calls its hook before closing.
    std::function<void()> openDayClose = m_hooks.openDayClose;
    close();
    if (openDayClose)
        openDayClose();
}

void DaySummarySheetState::viewReport()
{
    if (m_finished)
        return;
    std::function<void(const QString &)> go = m_hooks.goWithReturn;
    close();
    go(kTodayReport);
}

void DaySummarySheetState::close()
{
    if (m_finished)
        return;
    // Set before the signal, so a handler of finished() that calls close() again returns at the
    // test above.
    m_finished = true;
    emit finished();
    m_result.complete(true);
}

QCoro::Task<void> showDaySummarySheet(QObject *context, DaySummaryData data)
{
    const QString language = Translations::currentLocale();
    // The context may be gone by the time the cash is to be counted; the day close is then
    // skipped.
    QPointer<QObject> anchor(context);
    DaySummarySheetState::Hooks hooks;
    hooks.openDayClose = [anchor] {
        if (anchor)
            runDetached(showDayCloseSheet(anchor.data()), QStringLiteral("DaySummary.dayClose"));
    };
    auto *state = new DaySummarySheetState(std::move(data), language, std::move(hooks));
    // Copied before opening, so the wait below does not have to touch the state again.
    const Completer<bool> closed = state->result();
    if (!openDialogView(context, QStringLiteral("features/pos/widgets/DaySummarySheet.qml"), state,
                        QStringLiteral("DaySummarySheet")))
        co_return;
    co_await closed;
}

} // namespace tillora
