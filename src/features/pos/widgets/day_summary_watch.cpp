/*
 * Checks whether a day summary is due, fetches its figures and waits while the sheet is open. The
 * triggers all lead to evaluate(), which either arms the closing-time timer or requests the report
 * summary and the customer dues, fills a DaySummaryData, awaits showSheet and marks the day as
 * seen. m_shown gates the checks between start() and stop(), and m_busy refuses a second one while
 * requests or the sheet are pending. DaySummaryWatcher supplies the shared services, calls start()
 * after a first frame and stop() when it is destroyed.
 */
#include "day_summary_watch.h"

#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/utils/day_summary.h"
#include "core/utils/shop_time.h"
#include "features/customers/data/customers_api_service.h"
#include "features/pos/widgets/day_summary_sheet_state.h"
#include "features/reports/data/reports_api_service.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QQuickWindow>
#include <QTimer>

namespace tillora {

DaySummaryWatch::DaySummaryWatch(Deps deps, QObject *parent) : QObject(parent), m_deps(std::move(deps))
{
    if (!m_deps.timers)
        m_deps.timers = &TimerFactory::system();
    if (m_deps.auth)
        connect(m_deps.auth, &AuthProvider::changed, this, &DaySummaryWatch::onSessionChanged);
    if (m_deps.lifecycle)
        connect(m_deps.lifecycle, &AppLifecycle::resumed, this, [this] {
            if (m_shown)
                evaluateDetached();
        });
}

DaySummaryWatch::~DaySummaryWatch() = default;

std::optional<QString> DaySummaryWatch::activeStoreId() const
{
    return m_deps.auth ? m_deps.auth->activeStoreId() : std::nullopt;
}

void DaySummaryWatch::start()
{
    if (m_shown)
        return;
    m_shown = true;
    m_rememberedStore = activeStoreId();
    evaluateDetached();
}

void DaySummaryWatch::stop()
{
    // A request under way is not cancelled; evaluate() tests m_shown again after each reply.
    m_shown = false;
    m_timer.reset();
}

void DaySummaryWatch::onSessionChanged()
{
    if (!m_shown)
        return;
    const std::optional<QString> store = activeStoreId();
    // The session can change without the store changing; comparing with the remembered id keeps
    // such changes from starting a check.
    if (store == m_rememberedStore)
        return;
    m_rememberedStore = store;
    // After the next frame: the screen redraws for the new store first.
    QTimer::singleShot(0, this, [this] {
        if (m_shown)
            evaluateDetached();
    });
}

void DaySummaryWatch::evaluateDetached()
{
    runDetached(evaluate(), QStringLiteral("DaySummaryWatcher"));
}

void DaySummaryWatch::armClosingTimer(const DateTime &now, const QString &closingTime)
{
    // Dropped before the tests below, so a closing time that is unreadable or already reached
    // leaves no earlier timer armed.
    m_timer.reset();
    const std::optional<ClockTime> closing = parseClockTime(closingTime);
    if (!closing)
        return;
    // Seconds of now are ignored: from 20:59:30 a closing time of 21:00 fires at 21:00:31.
    const int minutes = closing->hour * 60 + closing->minute - minutesIntoShopDay(now);
    // A closing time of 21:00 is 1260 minutes: at 1120 minutes into the day 140 remain, at 1275
    // the result is -15 and no timer is set. Nothing is armed for the next day here; that is left
    // to a later check.
    if (minutes <= 0)
        return;
    m_timer = m_deps.timers->create(TimerFactory::Mode::SingleShot);
    // The extra second puts the firing just past the closing minute even when now has no seconds,
    // as 20:59:00 gives 21:00:01.
    m_timer->start(std::chrono::minutes(minutes) + std::chrono::seconds(1), [this] {
        if (m_shown)
            evaluateDetached();
    });
}

QCoro::Task<void> DaySummaryWatch::evaluate()
{
    if (m_busy || !m_shown) {
        emit checked();
        co_return;
    }
    const std::optional<UserInfo> user = m_deps.auth ? m_deps.auth->user() : std::nullopt;
    // Guarded because it is used again after the sheet has closed, when the preferences may be
    // gone.
    QPointer<DaySummaryPrefs> prefs(m_deps.prefs);
    if (!user || !user->hasAnyRole({Role::owner, Role::admin}) || !prefs || !prefs->isEnabled()) {
        emit checked();
        co_return;
    }
    // Everything below is decided for this store, even when the session switches meanwhile.
    const std::optional<QString> storeId = activeStoreId();
    const QString closingTime = prefs->closingTime();
    const std::optional<QString> seen = prefs->seenDate(storeId.value_or(QString()));
    const QString zone = shopTimeZone(user);
    // Read once and used for the decision, the sheet's date and the seen mark. A sheet left open
    // past midnight is therefore marked for the day it was decided on.
    const DateTime now = localNow(zone);
    if (!shouldShowDaySummary(closingTime, seen, now)) {
        armClosingTimer(now, closingTime);
        emit checked();
        co_return;
    }

    // There is no co_await between the test at the top and this line, so two checks cannot both
    // get past it.
    m_busy = true;
    QPointer<DaySummaryWatch> self(this);
    HttpClient &client = m_deps.client ? *m_deps.client : ApiClient::client();
    // Copied into this coroutine's frame because the watch may be destroyed during a wait. The
    // callable can itself be a coroutine lambda, as in DaySummaryWatcher, and its captures must
    // live until its task has ended.
    const std::function<QCoro::Task<void>(DaySummaryData)> showSheet = m_deps.showSheet;
    try {
        ReportsApiService reports(client);
        const std::pair<QString, QString> range = todayRange(zone);
        QCoro::Task<ReportSummary> summaryCall = reports.getSummary(range.first, range.second);
        const ReportSummary summary = co_await std::move(summaryCall);
        // A day with neither sales nor revenue shows nothing and is not marked as seen, so a later
        // check can still show it.
        if (self && self->m_shown && (summary.saleCount != 0 || summary.totalRevenue != 0)) {
            // Failing customer stats cost only this figure: the error is reported, the dues stay 0
            // and the sheet still opens.
            double dues = 0;
            try {
                CustomersApiService customers(client);
                QCoro::Task<CustomerStats> statsCall = customers.getStats();
                dues = (co_await std::move(statsCall)).totalDue;
            } catch (const std::exception &error) {
                ErrorReporter::report(error, QStringLiteral("DaySummaryWatcher.stats"));
            }
            if (self && self->m_shown && showSheet) {
                DaySummaryData data;
                QString shop;
                if (self->m_deps.auth)
                    for (const StoreInfo &store : self->m_deps.auth->stores())
                        if (storeId && store.id == *storeId)
                            shop = store.name;
                // Falls back to the user's name when no store in the list matches storeId or the
                // match has no name.
                data.shopName = shop.isEmpty() ? user->name : shop;
                data.time = now;
                data.salesTotal = summary.totalRevenue;
                data.saleCount = summary.saleCount;
                data.profit = summary.netProfit.value_or(summary.totalProfit);
                data.unknownProfitTotal = summary.untrackedRevenue;
                data.customerDues = dues;
                data.country = user->organizationCountry;
                QCoro::Task<void> sheet = showSheet(data);
                co_await std::move(sheet);
                // Seen for the store it was decided for, however the sheet was closed.
                if (prefs)
                    prefs->markSeen(shopDateKey(now), storeId.value_or(QString()));
            }
        }
    } catch (const std::exception &error) {
        // The exception has jumped past markSeen, so after a failed report the next trigger tries
        // again.
        ErrorReporter::report(error, QStringLiteral("DaySummaryWatcher"));
    }
    if (!self)
        co_return;
    // Cleared before the signal and the re-check below, since evaluate() returns at once while it
    // is set.
    self->m_busy = false;
    emit self->checked();
    // A store switch while this check ran was refused by the busy flag: check the new store now.
    if (self->m_shown && self->activeStoreId() != storeId)
        self->evaluateDetached();
}

// ---- the view

DaySummaryWatcher::DaySummaryWatcher(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

DaySummaryWatcher::~DaySummaryWatcher()
{
    if (m_watch)
        m_watch->stop();
}

void DaySummaryWatcher::componentComplete()
{
    QQuickItem::componentComplete();
    // The showSheet callback can run after this item is gone; it then ends without opening
    // anything.
    QPointer<DaySummaryWatcher> self(this);
    DaySummaryWatch::Deps deps;
    deps.auth = AuthProvider::shared();
    deps.prefs = DaySummaryPrefs::shared();
    deps.lifecycle = AppLifecycle::shared();
    deps.showSheet = [self](DaySummaryData data) -> QCoro::Task<void> {
        if (!self)
            co_return;
        QCoro::Task<void> sheet = showDaySummarySheet(self.data(), std::move(data));
        co_await std::move(sheet);
    };
    m_watch = std::make_unique<DaySummaryWatch>(std::move(deps));
    startAfterFirstFrame();
}

void DaySummaryWatcher::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        startAfterFirstFrame();
}

void DaySummaryWatcher::startAfterFirstFrame()
{
    // Called from componentComplete() and on scene changes, in whichever order they come; the
    // first call that finds both a watch and a window connects. m_frame tests true only while
    // connected, so a later scene change may connect again, and start() then ignores the repeat.
    if (!m_watch || !window() || m_frame)
        return;
    QPointer<DaySummaryWatcher> self(this);
    // With a threaded render loop frameSwapped is emitted on the render thread; the queued
    // connection brings the call to this item's own thread.
    m_frame = connect(
        window(), &QQuickWindow::frameSwapped, this,
        [self] {
            if (!self)
                return;
            QObject::disconnect(self->m_frame);
            self->m_watch->start();
        },
        Qt::QueuedConnection);
    // Requests a frame, as an idle scene might not swap another one and start() would keep
    // waiting.
    window()->update();
}

} // namespace tillora
