/*
 * Holds the figures of the reports screen and fills them from the server for the chosen period. A
 * new period, a refresh or a store switch ends in fetchAll(), which works out the range, starts
 * the requests together and waits for them, while each loader stores its own answer. The loads
 * share a generation counter and a disposed flag, both checked through a QPointer before an answer
 * is stored, so late ones are dropped. The view rereads its properties when changed() is emitted.
 */
#include "reports_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

namespace {

// A missing period and an unknown one both become "today", so m_period is in kPeriods from the
// start; the setters keep it so.
QString periodOrToday(const std::optional<QString> &period)
{
    return period && ReportsProvider::kPeriods.contains(*period) ? *period : QStringLiteral("today");
}

} // namespace

const QStringList ReportsProvider::kPeriods{QStringLiteral("today"), QStringLiteral("week"), QStringLiteral("month"),
                                            QStringLiteral("custom")};

ReportsProvider::ReportsProvider(std::optional<QString> period, std::optional<QString> customFrom,
                                 std::optional<QString> customTo, QString shopTimeZone, bool taxEnabled,
                                 QObject *parent)
    : ReportsProvider(std::move(period), std::move(customFrom), std::move(customTo), std::move(shopTimeZone),
                      taxEnabled, ApiClient::client(), parent)
{
}

ReportsProvider::ReportsProvider(std::optional<QString> period, std::optional<QString> customFrom,
                                 std::optional<QString> customTo, QString shopTimeZone, bool taxEnabled,
                                 HttpClient &client, QObject *parent)
    : QObject(parent), m_api(client), m_zone(std::move(shopTimeZone)), m_period(periodOrToday(period)),
      m_customFrom(customFrom.value_or(QString())), m_customTo(customTo.value_or(QString())), m_taxEnabled(taxEnabled)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    // The load starts inside the constructor, so the zone, period and dates it reads must already
    // be set by the initializer list.
    runDetached(fetchAll(), QStringLiteral("ReportsProvider.fetchAll"));
}

ReportsProvider::~ReportsProvider()
{
    // A QPointer is cleared only in the QObject base destructor, which runs after this body; the
    // flag makes current() fail from here on.
    m_disposed = true;
}

double ReportsProvider::cashOut() const
{
    if (!m_summary)
        return 0;
    // Only a missing figure falls back: a cash out of 0 beside expenses of 50 stays 0, while none
    // beside expenses of 50 gives 50.
    return m_summary->cashOut.value_or(m_summary->totalExpenses);
}

std::optional<double> ReportsProvider::grossProfit() const
{
    if (!m_summary)
        return std::nullopt;
    return m_summary->grossProfit.value_or(m_summary->totalProfit);
}

std::optional<double> ReportsProvider::netProfit() const
{
    if (!m_summary)
        return std::nullopt;
    return m_summary->netProfit.value_or(m_summary->totalProfit);
}

std::pair<QString, QString> ReportsProvider::range() const
{
    const DateTime now = localNow(m_zone);
    const QDate today = now.toUtc().date();
    DateTime start = startOfShopDay(today);
    DateTime end = endOfShopDay(today);
    // The steps back count today as one of the days: 518400 seconds are six days, so on 10 March
    // the week starts on 4 March; 2505600 are 29 days, so on 30 June the month starts on 1 June.
    if (m_period == QLatin1String("week")) {
        start = startOfShopDay(now.toUtc().addSecs(-518400).date());
    } else if (m_period == QLatin1String("month")) {
        // 30 rolling days, not the calendar month.
        start = startOfShopDay(now.toUtc().addSecs(-2505600).date());
    } else if (m_period == QLatin1String("custom")) {
        // The two texts are read separately, so one unreadable date does not discard the other; an
        // unreadable end leaves the end of today set above.
        const std::optional<QDate> from = parseYmd(m_customFrom);
        const std::optional<QDate> to = parseYmd(m_customTo);
        // An unreadable start is the current shop time itself, not midnight.
        start = from ? startOfShopDay(*from) : now;
        if (to)
            end = endOfShopDay(*to);
    }
    return {shopBound(start), shopBound(end)};
}

// An answer counts only while its load is the newest: once load 3 has started, an answer of load 2
// fails the test. The pointer comes first because the other two tests read through it.
bool ReportsProvider::current(const QPointer<ReportsProvider> &self, int generation)
{
    return self && !self->m_disposed && self->m_generation == generation;
}

// Static, so a loader can still call it after the object is gone. The failure of an overtaken load
// is reported too, but only the first to arrive in a load is kept for the error text.
void ReportsProvider::keepFailure(Load &load, std::exception_ptr failure, const char *what)
{
    ErrorReporter::report(failure, QStringLiteral("ReportsProvider.%1").arg(QLatin1String(what)));
    if (!load.firstFailure)
        load.firstFailure = failure;
}

// m_api is used before the first suspension, while the object still exists; after the await only
// `self` may be used. The strings and the shared load are taken by value, so they live as long as
// the coroutine. The other loaders follow the same pattern.
QCoro::Task<void> ReportsProvider::loadSummary(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, QString from,
                                               QString to)
{
    try {
        QCoro::Task<ReportSummary> call = m_api.getSummary(from, to);
        ReportSummary answer = co_await std::move(call);
        if (current(self, load->generation))
            self->m_summary = std::move(answer);
    } catch (...) {
        keepFailure(*load, std::current_exception(), "summary");
    }
}

QCoro::Task<void> ReportsProvider::loadTopProducts(QPointer<ReportsProvider> self, std::shared_ptr<Load> load,
                                                   QString from, QString to)
{
    try {
        QCoro::Task<QList<TopProduct>> call = m_api.getTopProducts(from, to);
        QList<TopProduct> answer = co_await std::move(call);
        if (current(self, load->generation))
            self->m_topProducts = std::move(answer);
    } catch (...) {
        keepFailure(*load, std::current_exception(), "topProducts");
    }
}

// For "today" the range is left out and the server's last seven days are asked for, so the trend
// is not cut down to a single day.
QCoro::Task<void> ReportsProvider::loadTrend(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, bool ranged,
                                             QString from, QString to)
{
    try {
        QCoro::Task<QList<DailyTrendDay>> call = ranged ? m_api.getDailyTrend(from, to) : m_api.getDailyTrend();
        QList<DailyTrendDay> answer = co_await std::move(call);
        if (current(self, load->generation))
            self->m_trend = std::move(answer);
    } catch (...) {
        keepFailure(*load, std::current_exception(), "trend");
    }
}

QCoro::Task<void> ReportsProvider::loadTax(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, QString from,
                                           QString to)
{
    try {
        QCoro::Task<TaxReport> call = m_api.getTaxReport(from, to);
        TaxReport answer = co_await std::move(call);
        if (current(self, load->generation))
            self->m_taxReport = std::move(answer);
    } catch (...) {
        keepFailure(*load, std::current_exception(), "tax");
    }
}

QCoro::Task<void> ReportsProvider::fetchAll()
{
    if (m_disposed)
        co_return;
    QPointer<ReportsProvider> self(this);
    auto load = std::make_shared<Load>();
    load->generation = ++m_generation;
    m_loading = true;
    m_topProductsLoading = true;
    notify();

    // Read once, so all requests of a load cover the same range even when the shop's day changes
    // meanwhile.
    const std::pair<QString, QString> bounds = range();
    const QString &from = bounds.first;
    const QString &to = bounds.second;
    // All requests run at once; awaiting them one after another waits for the last of them.
    QCoro::Task<void> summary = loadSummary(self, load, from, to);
    QCoro::Task<void> top = loadTopProducts(self, load, from, to);
    QCoro::Task<void> trend = loadTrend(self, load, m_period != QLatin1String("today"), from, to);
    std::optional<QCoro::Task<void>> tax;
    if (m_taxEnabled)
        tax.emplace(loadTax(self, load, from, to));
    // The loaders catch their own request failures, so one failed request does not cut short the
    // waiting for the others.
    co_await std::move(summary);
    co_await std::move(top);
    co_await std::move(trend);
    if (tax)
        co_await std::move(*tax);

    // A newer load owns the flags and the error; a released holder is not touched.
    if (!current(self, load->generation))
        co_return;
    m_loading = false;
    m_topProductsLoading = false;
    // A summary stored by this very load counts too: when only the top products fail, no error
    // text is set.
    if (!load->firstFailure)
        m_error.clear();
    else if (!m_summary)
        m_error = ShownText::failure(load->firstFailure, QStringLiteral("common.error"));
    notify();
}

void ReportsProvider::refresh()
{
    runDetached(fetchAll(), QStringLiteral("ReportsProvider.fetchAll"));
}

void ReportsProvider::setPeriod(const QString &period)
{
    if (!kPeriods.contains(period) || period == QLatin1String("custom"))
        return;
    m_period = period;
    m_customFrom.clear();
    m_customTo.clear();
    // The new period needs no signal of its own: fetchAll() runs at once up to its first
    // suspension and notifies on the way.
    refresh();
}

void ReportsProvider::setCustomRange(const QString &from, const QString &to)
{
    m_period = QStringLiteral("custom");
    m_customFrom = from;
    m_customTo = to;
    refresh();
}

void ReportsProvider::resetForStoreSwitch()
{
    m_summary.reset();
    // The old store's tax figures must not stay on the card when the new load fails.
    m_taxReport.reset();
    m_topProducts.clear();
    m_trend.clear();
    // Starting a load also outdates the requests still running for the old store. The period and
    // custom dates carry over.
    refresh();
}

void ReportsProvider::dispose()
{
    m_disposed = true;
}

void ReportsProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariant ReportsProvider::qmlSummary() const
{
    return gadgetValue(m_summary);
}

QVariant ReportsProvider::qmlTaxReport() const
{
    return gadgetValue(m_taxReport);
}

QVariantList ReportsProvider::qmlTopProducts() const
{
    return gadgetList(m_topProducts);
}

QVariantList ReportsProvider::qmlTrend() const
{
    return gadgetList(m_trend);
}

QVariant ReportsProvider::qmlError() const
{
    return gadgetValue(error());
}

QVariant ReportsProvider::qmlGrossProfit() const
{
    return gadgetValue(grossProfit());
}

QVariant ReportsProvider::qmlNetProfit() const
{
    return gadgetValue(netProfit());
}

} // namespace tillora
