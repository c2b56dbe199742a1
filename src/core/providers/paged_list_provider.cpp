/*
 * Runs the loading cycle of a filtered, paged list. Setters store their value and end in
 * filtersChanged(), which by default starts fetch(); that takes a new generation, lets the derived
 * class load through loadList(), and then settles the loading flag and the error. The figures
 * follow the same pattern in fetchStatic() with their own counter, so a filter change does not
 * outdate them. After each wait a run checks current(), and an overtaken one ends without touching
 * the state.
 */
#include "paged_list_provider.h"

#include "core/services/follow_language.h"
#include "core/utils/date_ranges.h"
#include "platform/detached_task.h"
#include "core/utils/shop_time.h"
#include "domain/gadget_values.h"

namespace tillora {

namespace {

std::optional<QString> customEnd(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

PagedListProvider::PagedListProvider(QString shopTimeZone, QString context, QObject *parent)
    : PagedListProvider(std::move(shopTimeZone), std::move(context), Shape{}, parent)
{
}

// The preset is read from m_shape, not from shape, which has been moved from by then; this relies
// on m_shape being declared before m_preset.
PagedListProvider::PagedListProvider(QString shopTimeZone, QString context, Shape shape, QObject *parent)
    : QObject(parent), m_zone(std::move(shopTimeZone)), m_context(std::move(context)), m_shape(std::move(shape)),
      m_preset(m_shape.startPreset)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
}

PagedListProvider::~PagedListProvider()
{
    m_disposed = true;
}

void PagedListProvider::start()
{
    // fetch() reaches the pure virtual loadList() at once, so this must not run from the base
    // constructor.
    startFetch();
    runDetached(fetchStatic(), contextOf("fetchStatic"));
}

QString PagedListProvider::contextOf(const char *what) const
{
    return m_context + QLatin1Char('.') + QLatin1String(what);
}

bool PagedListProvider::hasActiveFilters() const
{
    return m_preset != m_shape.startPreset || ownFilterActive()
           || (m_shape.searchFilters && !m_search.trimmed().isEmpty());
}

PagedListProvider::Range PagedListProvider::rangeForPreset(const QString &preset) const
{
    if (preset == QLatin1String("custom"))
        return {customEnd(m_customFrom), customEnd(m_customTo)};
    // The shop's wall clock decides the day, not the device's; its fields are the bounds.
    const QDate today = localNow(m_zone).toUtc().date();
    // With today at 2025-03-12, "week" starts on 2025-03-06 (seven days with today), "month" on
    // 2025-03-01 and "year" on 2025-01-01.
    QDate start = today;
    if (preset == QLatin1String("week"))
        start = today.addDays(-6);
    else if (preset == QLatin1String("month"))
        start = firstOfMonth(today);
    else if (preset == QLatin1String("year"))
        start = firstOfYear(today);
    return {shopBound(startOfShopDay(start)), shopBound(endOfShopDay(today))};
}

bool PagedListProvider::current(const Run &run) const
{
    // A list run numbered 3 is dropped once m_listGen is 4; the figures counter plays no part in
    // that.
    return !m_disposed && run.generation == (run.list ? m_listGen : m_figuresGen);
}

QCoro::Task<void> PagedListProvider::fetch()
{
    if (m_disposed)
        co_return;
    QPointer<PagedListProvider> self(this);
    // Shared, because the requests made under this run write their failure into it and it is read
    // here after the wait.
    auto run = std::make_shared<Run>();
    run->generation = ++m_listGen;
    m_loading = true;
    notify();

    const Range range = rangeForPreset(m_preset);
    QCoro::Task<void> list = loadList(run, range);
    co_await std::move(list);

    // An overtaken run leaves m_loading true, since the newer run is still loading and will clear
    // it.
    if (!self || !self->current(*run))
        co_return;
    self->m_loading = false;
    if (!run->failure || self->m_shape.loadedOnFailure)
        self->m_loaded = true;
    // A failure while rows are held leaves m_error as it was, so the rows stay without a new
    // error.
    if (!run->failure)
        self->m_error.clear();
    else if (self->rowsEmpty())
        self->m_error = ShownText::failure(run->failure, QStringLiteral("common.error"));
    self->notify();
}

QCoro::Task<void> PagedListProvider::fetchStatic()
{
    if (m_disposed || !wantsFigures())
        co_return;
    QPointer<PagedListProvider> self(this);
    auto run = std::make_shared<Run>();
    run->generation = ++m_figuresGen;
    run->list = false;
    QCoro::Task<void> figures = loadFigures(run);
    co_await std::move(figures);
    if (self && self->current(*run))
        self->notify();
}

QCoro::Task<void> PagedListProvider::refresh()
{
    if (m_disposed)
        co_return;
    // QCoro tasks start when called, so both requests are under way before the first wait.
    QCoro::Task<void> list = fetch();
    QCoro::Task<void> figures = fetchStatic();
    co_await std::move(list);
    co_await std::move(figures);
}

void PagedListProvider::reload()
{
    runDetached(refresh(), contextOf("refresh"));
}

void PagedListProvider::startFetch()
{
    runDetached(fetch(), contextOf("fetch"));
}

void PagedListProvider::filtersChanged()
{
    startFetch();
}

void PagedListProvider::restartAtFirstPage()
{
    m_page = 1;
    filtersChanged();
}

void PagedListProvider::setPreset(const QString &preset)
{
    if (preset == m_preset)
        return;
    m_preset = preset;
    restartAtFirstPage();
}

void PagedListProvider::applyCustomRange(const QString &from, const QString &to)
{
    // Set directly, because setPreset() would start a run of its own with the old ends.
    m_preset = QStringLiteral("custom");
    setCustomRange(from, to);
}

void PagedListProvider::setCustomRange(const QString &from, const QString &to)
{
    m_customFrom = from;
    m_customTo = to;
    restartAtFirstPage();
}

void PagedListProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    restartAtFirstPage();
}

void PagedListProvider::setPage(int page)
{
    if (page == m_page)
        return;
    // Does not go through restartAtFirstPage(), which would put the page back to 1.
    m_page = page;
    filtersChanged();
}

void PagedListProvider::clearFilters()
{
    m_preset = m_shape.startPreset;
    m_customFrom.clear();
    m_customTo.clear();
    clearOwnFilter();
    m_search.clear();
    restartAtFirstPage();
}

void PagedListProvider::resetForStoreSwitch()
{
    // Rows and m_loaded are reset before clearFilters(), whose fetch notifies at once; listeners
    // would otherwise see the old store's rows. It starts only a list run, so the figures are
    // asked for separately.
    clearForStoreSwitch();
    m_loaded = false;
    clearFilters();
    runDetached(fetchStatic(), contextOf("fetchStatic"));
}

void PagedListProvider::dispose()
{
    m_disposed = true;
}

void PagedListProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariant PagedListProvider::qmlError() const
{
    return gadgetValue(error());
}

} // namespace tillora
