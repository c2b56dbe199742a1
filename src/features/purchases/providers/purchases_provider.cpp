/*
 * Loads pages of purchases with their money summaries, and keeps the ids picked for a bulk
 * payment. The base class decides when to fetch and calls loadList and loadFigures, whose answers
 * go through storeAnswer into callbacks that write the members. Selected ids are plain strings
 * checked against the loaded rows, so each new page prunes them before they are totalled or paid.
 * paySelected sends those ids, then reloads the list and the figures in turn, testing after each
 * wait that the provider still exists.
 */
#include "purchases_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "domain/gadget_values.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <algorithm>

namespace tillora {

namespace {

// The one test of what is payable, shared by the total, select-all and the pruning so that they
// agree on which rows count. A balance of exactly 0 or below does not owe.
bool owes(const StockPurchase &purchase)
{
    return purchase.outstanding() > 0;
}

} // namespace

PurchasesProvider::PurchasesProvider(QString shopTimeZone, bool canSeeStats, QObject *parent)
    : PurchasesProvider(std::move(shopTimeZone), canSeeStats, ApiClient::client(), parent)
{
}

PurchasesProvider::PurchasesProvider(QString shopTimeZone, bool canSeeStats, HttpClient &client, QObject *parent)
    : PagedListProvider(std::move(shopTimeZone), QStringLiteral("PurchasesProvider"), parent), m_api(client),
      m_canSeeStats(canSeeStats)
{
    // Runs in this body because a virtual call made while the base is being constructed would not
    // reach the overrides here, and m_api would not exist yet.
    start();
}

PurchasesProvider::~PurchasesProvider()
{
    // Before the members go: an answer failing as the client closes stores nothing.
    dispose();
}

QList<StockPurchase> PurchasesProvider::payable() const
{
    QList<StockPurchase> out;
    for (const StockPurchase &p : m_purchases) {
        if (owes(p))
            out.append(p);
    }
    return out;
}

bool PurchasesProvider::hasPayable() const
{
    return std::any_of(m_purchases.cbegin(), m_purchases.cend(), owes);
}

double PurchasesProvider::selectedTotal() const
{
    // Walks the rows rather than the ids, so an id without a loaded, owing row adds nothing. With
    // 40 and 25.5 selected and 10 not, the result is 65.5; rounding happens once, on the sum.
    double sum = 0;
    for (const StockPurchase &p : m_purchases) {
        if (owes(p) && m_selected.contains(p.id))
            sum += p.outstanding();
    }
    return toTwoDecimals(sum);
}

bool PurchasesProvider::allPayableSelected() const
{
    // Tells "all selected" from "nothing to select": a page without payable rows gives false, not
    // true.
    bool any = false;
    for (const StockPurchase &p : m_purchases) {
        if (!owes(p))
            continue;
        any = true;
        if (!m_selected.contains(p.id))
            return false;
    }
    return any;
}

QCoro::Task<void> PurchasesProvider::loadList(std::shared_ptr<Run> run, Range range)
{
    PurchaseListQuery query;
    query.page = page();
    query.limit = kPageSize;
    query.from = range.first;
    query.to = range.second;
    // ALL is a local marker and is not sent; the query's status then keeps its default.
    if (m_statusFilter != kAllStatuses)
        query.paymentStatus = m_statusFilter;
    const QString text = search().trimmed();
    if (!text.isEmpty())
        query.search = text;
    // A page failure is shown by the list (an error view while nothing is held), not reported twice.
    QCoro::Task<void> list = storeAnswer(
        m_api.getPurchases(query), run,
        [this](Paginated<StockPurchase> answer) {
            // The rows must be in place before dropUnpayableSelection, which compares the
            // selection with m_purchases. keepCounts receives the answer after its rows were moved
            // out, so it must not read them.
            m_purchases = std::move(answer.data);
            keepCounts(answer);
            dropUnpayableSelection();
        },
        QString(), true);
    if (!m_canSeeStats) {
        co_await std::move(list);
        co_return;
    }
    // The range total keeps its last value when it fails.
    QCoro::Task<void> summary = storeAnswer(
        m_api.getSummary(PurchaseSummaryQuery{range.first, range.second}), run,
        [this](StockPurchaseSummary answer) { m_rangeSummary = std::move(answer); }, QString(), false);
    // QCoro tasks start when they are created, so both requests are already under way; awaiting
    // them in turn only waits for the slower one.
    co_await std::move(list);
    co_await std::move(summary);
}

// Not a coroutine itself: it hands back the task of storeAnswer. The callback keeps the raw slot
// pointer, so slot has to be a member of this provider, not a local.
QCoro::Task<void> PurchasesProvider::loadFigure(std::shared_ptr<Run> run, Range range,
                                                std::optional<StockPurchaseSummary> *slot)
{
    // The card keeps its figure (a missing one reads 0).
    return storeAnswer(
        m_api.getSummary(PurchaseSummaryQuery{range.first, range.second}), std::move(run),
        [slot](StockPurchaseSummary answer) { *slot = std::move(answer); }, contextOf("summary"), false);
}

QCoro::Task<void> PurchasesProvider::loadFigures(std::shared_ptr<Run> run)
{
    QCoro::Task<void> today = loadFigure(run, rangeForPreset(QStringLiteral("today")), &m_todaySummary);
    QCoro::Task<void> month = loadFigure(run, rangeForPreset(QStringLiteral("month")), &m_monthSummary);
    // The empty range sets no dates, which makes this figure cover all time.
    QCoro::Task<void> outstanding = loadFigure(run, Range{}, &m_outstandingSummary);
    co_await std::move(today);
    co_await std::move(month);
    co_await std::move(outstanding);
}

void PurchasesProvider::retry()
{
    startFetch();
}

void PurchasesProvider::filtersChanged()
{
    // The selection belongs to the page it was made on.
    m_selected.clear();
    // The base handler runs after the clearing, so whatever it triggers sees no old ids. Selection
    // mode itself stays on.
    PagedListProvider::filtersChanged();
}

void PurchasesProvider::setStatusFilter(const QString &status)
{
    if (status == m_statusFilter)
        return;
    m_statusFilter = status;
    // Back to the first page, since page 3 under the old status may not exist under the new one.
    restartAtFirstPage();
}

void PurchasesProvider::clearForStoreSwitch()
{
    m_purchases.clear();
    m_todaySummary.reset();
    m_monthSummary.reset();
    m_outstandingSummary.reset();
    m_rangeSummary.reset();
    // The old store's purchases must never be paid under the new store's id.
    m_selecting = false;
    m_selected.clear();
}

void PurchasesProvider::dropUnpayableSelection()
{
    // Keeps the order of selection. With A, C, B selected and a new page where A owes 0, B owes 5
    // and C is absent, only B stays.
    QStringList kept;
    for (const QString &id : std::as_const(m_selected)) {
        for (const StockPurchase &p : std::as_const(m_purchases)) {
            if (p.id == id && owes(p)) {
                kept.append(id);
                break;
            }
        }
    }
    m_selected = kept;
}

void PurchasesProvider::startSelecting()
{
    if (disposed())
        return;
    m_selecting = true;
    emit changed();
}

void PurchasesProvider::startSelecting(const QString &id)
{
    if (disposed())
        return;
    m_selecting = true;
    // Ids must stay unique: a second copy would be sent twice and would survive the single removal
    // in toggleSelected.
    if (!m_selected.contains(id))
        m_selected.append(id);
    emit changed();
}

void PurchasesProvider::cancelSelecting()
{
    if (disposed())
        return;
    m_selecting = false;
    m_selected.clear();
    emit changed();
}

void PurchasesProvider::toggleSelected(const QString &id)
{
    if (disposed())
        return;
    // removeOne both tests and removes; false means the id was not selected, so it is added.
    if (!m_selected.removeOne(id))
        m_selected.append(id);
    emit changed();
}

void PurchasesProvider::toggleSelectAll()
{
    if (disposed())
        return;
    // A partial selection is completed, not cleared: with A of A, B and C selected, the first call
    // adds B and C and the next empties the list.
    if (allPayableSelected()) {
        m_selected.clear();
    } else {
        for (const StockPurchase &p : std::as_const(m_purchases)) {
            if (owes(p) && !m_selected.contains(p.id))
                m_selected.append(p.id);
        }
    }
    emit changed();
}

QCoro::Task<BulkPayResult> PurchasesProvider::paySelected(QString paymentMethod)
{
    // The provider can be destroyed during any wait below, so after each one members are reached
    // through self, once it is known to be alive and not disposed.
    QPointer<PurchasesProvider> self(this);
    if (!disposed()) {
        m_paying = true;
        emit changed();
    }
    // A copy, because the selection can change while the request is running.
    const QStringList ids = m_selected;
    BulkPayResult result;
    std::exception_ptr failure;
    try {
        QCoro::Task<BulkPayResult> call = m_api.bulkPay(ids, paymentMethod);
        result = co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self && !self->disposed()) {
            self->m_paying = false;
            emit self->changed();
        }
        std::rethrow_exception(failure);
    }
    // The payment has gone through by now, so its result is returned even when there is no state
    // left to update.
    if (!self || self->disposed())
        co_return result;
    self->m_selecting = false;
    self->m_selected.clear();
    // m_paying stays true through both reloads, so it ends only when the rows and figures have
    // been fetched again.
    QCoro::Task<void> list = self->fetch();
    co_await std::move(list);
    if (!self || self->disposed())
        co_return result;
    QCoro::Task<void> figures = self->fetchStatic();
    co_await std::move(figures);
    if (!self || self->disposed())
        co_return result;
    self->m_paying = false;
    emit self->changed();
    co_return result;
}

QVariantList PurchasesProvider::qmlPurchases() const
{
    return gadgetList(m_purchases);
}

QVariant PurchasesProvider::qmlTodaySummary() const
{
    return gadgetValue(m_todaySummary);
}

QVariant PurchasesProvider::qmlMonthSummary() const
{
    return gadgetValue(m_monthSummary);
}

QVariant PurchasesProvider::qmlOutstandingSummary() const
{
    return gadgetValue(m_outstandingSummary);
}

QVariant PurchasesProvider::qmlRangeSummary() const
{
    return gadgetValue(m_rangeSummary);
}

} // namespace tillora
