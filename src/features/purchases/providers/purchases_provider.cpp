#include "purchases_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "domain/gadget_values.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

#include <algorithm>

namespace tillora {

namespace {

std::optional<QString> noneIfEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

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
    : QObject(parent), m_api(client), m_zone(std::move(shopTimeZone)), m_canSeeStats(canSeeStats)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    startFetch();
    runDetached(fetchStatic(), QStringLiteral("PurchasesProvider.fetchStatic"));
}

PurchasesProvider::~PurchasesProvider()
{
    m_disposed = true;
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
    double sum = 0;
    for (const StockPurchase &p : m_purchases) {
        if (owes(p) && m_selected.contains(p.id))
            sum += p.outstanding();
    }
    return toTwoDecimals(sum);
}

bool PurchasesProvider::allPayableSelected() const
{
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

bool PurchasesProvider::hasActiveFilters() const
{
    return m_preset != QLatin1String("month") || m_statusFilter != kAllStatuses || !m_search.trimmed().isEmpty();
}

PurchasesProvider::Range PurchasesProvider::rangeForPreset(const QString &preset) const
{
    if (preset == QLatin1String("custom"))
        return {noneIfEmpty(m_customFrom), noneIfEmpty(m_customTo)};
    // The shop's wall clock decides the day, not the device's; its fields are the bounds.
    const QDate today = localNow(m_zone).toUtc().date();
    QDate start = today;
    if (preset == QLatin1String("week"))
        start = today.addDays(-6);
    else if (preset == QLatin1String("month"))
        start = firstOfMonth(today);
    else if (preset == QLatin1String("year"))
        start = firstOfYear(today);
    return {shopBound(startOfShopDay(start)), shopBound(endOfShopDay(today))};
}

bool PurchasesProvider::listCurrent(const QPointer<PurchasesProvider> &self, int generation)
{
    return self && !self->m_disposed && self->m_fetchGen == generation;
}

bool PurchasesProvider::staticCurrent(const QPointer<PurchasesProvider> &self, int generation)
{
    return self && !self->m_disposed && self->m_staticGen == generation;
}

QCoro::Task<void> PurchasesProvider::loadPage(QPointer<PurchasesProvider> self, std::shared_ptr<Run> run,
                                              PurchaseListQuery query)
{
    try {
        QCoro::Task<Paginated<StockPurchase>> call = m_api.getPurchases(query);
        Paginated<StockPurchase> answer = co_await std::move(call);
        if (listCurrent(self, run->generation)) {
            self->m_purchases = std::move(answer.data);
            self->m_total = answer.total;
            self->m_totalPages = answer.totalPages;
            self->dropUnpayableSelection();
        }
    } catch (...) {
        // Shown by the list (an error view while nothing is held), not reported twice.
        run->pageFailure = std::current_exception();
    }
}

QCoro::Task<void> PurchasesProvider::loadRangeSummary(QPointer<PurchasesProvider> self, std::shared_ptr<Run> run,
                                                      Range range)
{
    try {
        PurchaseSummaryQuery query{range.first, range.second};
        QCoro::Task<StockPurchaseSummary> call = m_api.getSummary(query);
        StockPurchaseSummary answer = co_await std::move(call);
        if (listCurrent(self, run->generation))
            self->m_rangeSummary = answer;
    } catch (...) {
        // The range total keeps its last value.
    }
}

QCoro::Task<void> PurchasesProvider::fetch()
{
    if (m_disposed)
        co_return;
    QPointer<PurchasesProvider> self(this);
    auto run = std::make_shared<Run>();
    run->generation = ++m_fetchGen;
    m_loading = true;
    notify();

    const Range range = rangeForPreset(m_preset);
    PurchaseListQuery query;
    query.page = m_page;
    query.limit = kPageSize;
    query.from = range.first;
    query.to = range.second;
    if (m_statusFilter != kAllStatuses)
        query.paymentStatus = m_statusFilter;
    const QString search = m_search.trimmed();
    if (!search.isEmpty())
        query.search = search;
    QCoro::Task<void> page = loadPage(self, run, query);
    if (m_canSeeStats) {
        QCoro::Task<void> summary = loadRangeSummary(self, run, range);
        co_await std::move(page);
        co_await std::move(summary);
    } else {
        co_await std::move(page);
    }

    if (!listCurrent(self, run->generation))
        co_return;
    self->m_loading = false;
    self->m_loaded = true;
    if (!run->pageFailure)
        self->m_error.clear();
    else if (self->m_purchases.isEmpty())
        self->m_error = ShownText::failure(run->pageFailure, QStringLiteral("common.error"));
    self->notify();
}

QCoro::Task<void> PurchasesProvider::loadFigure(QPointer<PurchasesProvider> self, int generation, Range range,
                                                int which)
{
    try {
        PurchaseSummaryQuery query{range.first, range.second};
        QCoro::Task<StockPurchaseSummary> call = m_api.getSummary(query);
        StockPurchaseSummary answer = co_await std::move(call);
        if (!staticCurrent(self, generation))
            co_return;
        std::optional<StockPurchaseSummary> &slot =
            which == 0 ? self->m_todaySummary : (which == 1 ? self->m_monthSummary : self->m_outstandingSummary);
        slot = answer;
    } catch (...) {
        // The card keeps its figure (a missing one reads 0).
        ErrorReporter::report(std::current_exception(), QStringLiteral("PurchasesProvider.summary"));
    }
}

QCoro::Task<void> PurchasesProvider::fetchStatic()
{
    if (m_disposed || !m_canSeeStats)
        co_return;
    QPointer<PurchasesProvider> self(this);
    const int generation = ++m_staticGen;
    const Range today = rangeForPreset(QStringLiteral("today"));
    const Range month = rangeForPreset(QStringLiteral("month"));
    QCoro::Task<void> todayTask = loadFigure(self, generation, today, 0);
    QCoro::Task<void> monthTask = loadFigure(self, generation, month, 1);
    QCoro::Task<void> outstandingTask = loadFigure(self, generation, Range{}, 2);
    co_await std::move(todayTask);
    co_await std::move(monthTask);
    co_await std::move(outstandingTask);
    if (staticCurrent(self, generation))
        self->notify();
}

QCoro::Task<void> PurchasesProvider::refresh()
{
    if (m_disposed)
        co_return;
    QCoro::Task<void> list = fetch();
    QCoro::Task<void> figures = fetchStatic();
    co_await std::move(list);
    co_await std::move(figures);
}

void PurchasesProvider::reload()
{
    runDetached(refresh(), QStringLiteral("PurchasesProvider.refresh"));
}

void PurchasesProvider::retry()
{
    startFetch();
}

void PurchasesProvider::startFetch()
{
    runDetached(fetch(), QStringLiteral("PurchasesProvider.fetch"));
}

void PurchasesProvider::filtersChanged()
{
    // The selection belongs to the page it was made on.
    m_selected.clear();
    startFetch();
}

void PurchasesProvider::setPreset(const QString &preset)
{
    if (preset == m_preset)
        return;
    m_preset = preset;
    m_page = 1;
    filtersChanged();
}

void PurchasesProvider::applyCustomRange(const QString &from, const QString &to)
{
    m_preset = QStringLiteral("custom");
    m_customFrom = from;
    m_customTo = to;
    m_page = 1;
    filtersChanged();
}

void PurchasesProvider::setCustomRange(const QString &from, const QString &to)
{
    m_customFrom = from;
    m_customTo = to;
    m_page = 1;
    filtersChanged();
}

void PurchasesProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_page = 1;
    filtersChanged();
}

void PurchasesProvider::setStatusFilter(const QString &status)
{
    if (status == m_statusFilter)
        return;
    m_statusFilter = status;
    m_page = 1;
    filtersChanged();
}

void PurchasesProvider::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    filtersChanged();
}

void PurchasesProvider::clearFilters()
{
    m_preset = QStringLiteral("month");
    m_customFrom.clear();
    m_customTo.clear();
    m_statusFilter = kAllStatuses;
    m_search.clear();
    m_page = 1;
    filtersChanged();
}

void PurchasesProvider::resetForStoreSwitch()
{
    m_purchases.clear();
    m_todaySummary.reset();
    m_monthSummary.reset();
    m_outstandingSummary.reset();
    m_rangeSummary.reset();
    m_loaded = false;
    // The old store's purchases must never be paid under the new store's id.
    m_selecting = false;
    m_selected.clear();
    clearFilters();
    runDetached(fetchStatic(), QStringLiteral("PurchasesProvider.fetchStatic"));
}

void PurchasesProvider::dropUnpayableSelection()
{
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
    if (m_disposed)
        return;
    m_selecting = true;
    emit changed();
}

void PurchasesProvider::startSelecting(const QString &id)
{
    if (m_disposed)
        return;
    m_selecting = true;
    if (!m_selected.contains(id))
        m_selected.append(id);
    emit changed();
}

void PurchasesProvider::cancelSelecting()
{
    if (m_disposed)
        return;
    m_selecting = false;
    m_selected.clear();
    emit changed();
}

void PurchasesProvider::toggleSelected(const QString &id)
{
    if (m_disposed)
        return;
    if (!m_selected.removeOne(id))
        m_selected.append(id);
    emit changed();
}

void PurchasesProvider::toggleSelectAll()
{
    if (m_disposed)
        return;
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
    QPointer<PurchasesProvider> self(this);
    if (!m_disposed) {
        m_paying = true;
        emit changed();
    }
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
        if (self && !self->m_disposed) {
            self->m_paying = false;
            emit self->changed();
        }
        std::rethrow_exception(failure);
    }
    if (!self || self->m_disposed)
        co_return result;
    self->m_selecting = false;
    self->m_selected.clear();
    QCoro::Task<void> list = self->fetch();
    co_await std::move(list);
    if (!self || self->m_disposed)
        co_return result;
    QCoro::Task<void> figures = self->fetchStatic();
    co_await std::move(figures);
    if (!self || self->m_disposed)
        co_return result;
    self->m_paying = false;
    emit self->changed();
    co_return result;
}

void PurchasesProvider::dispose()
{
    m_disposed = true;
}

void PurchasesProvider::notify()
{
    if (!m_disposed)
        emit changed();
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

QVariant PurchasesProvider::qmlError() const
{
    return gadgetValue(error());
}

} // namespace tillora
