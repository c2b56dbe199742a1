#include "catalog_board.h"

#include "platform/error_reporter.h"
#include "core/services/follow_language.h"
#include "platform/detached_task.h"
#include "platform/timers.h"

#include <QPointer>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// A catalogue refresh; when it merged something and the board is still there and not disposed,
// the list is read again. A plain function: its frame keeps what it needs.
QCoro::Task<void> refreshBoardThenFetch(QPointer<CatalogBoard> board, CachedProducts cached)
{
    QCoro::Task<bool> refreshing = cached.refresh();
    const bool changed = co_await std::move(refreshing);
    if (!changed || !board || board->isDisposed())
        co_return;
    QCoro::Task<void> fetching = board->fetch(false);
    co_await std::move(fetching);
}

} // namespace

CatalogBoard::CatalogBoard(CachedProducts cachedProducts, QString logName, QObject *parent)
    : QObject(parent), m_cached(std::move(cachedProducts)), m_logName(std::move(logName))
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
}

CatalogBoard::~CatalogBoard()
{
    m_disposed = true;
    m_watch.cancel();
}

void CatalogBoard::start(TimerFactory &timers)
{
    runDetached(fetch(false), m_logName + QStringLiteral(".fetch"));
    runDetached(refreshBoardThenFetch(QPointer<CatalogBoard>(this), m_cached), m_logName + QStringLiteral(".refresh"));
    m_watch = m_cached.watch(
        [this] {
            if (!m_disposed)
                runDetached(fetch(true), m_logName + QStringLiteral(".fetch"));
        },
        timers);
}

void CatalogBoard::dispose()
{
    m_disposed = true;
    m_watch.cancel();
}

void CatalogBoard::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<void> CatalogBoard::fetch()
{
    return fetch(false);
}

QCoro::Task<void> CatalogBoard::fetch(bool silent)
{
    QPointer<CatalogBoard> self(this);
    // Fetches overlap (search, catalogue change, refresh, store switch, save): only the latest
    // one stores its answer.
    const int generation = ++m_fetchGeneration;
    if (!silent) {
        m_loading = true;
        notify();
    }
    try {
        CachedProducts::FindOptions options = findOptions();
        options.page = 1;
        options.limit = kFetchLimit;
        QCoro::Task<CatalogPage> finding = m_cached.find(std::move(options));
        CatalogPage page = co_await std::move(finding);
        if (!self || generation != m_fetchGeneration)
            co_return;
        takeFetched(std::move(page.products));
        m_error.clear();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, m_logName + QStringLiteral(".fetch"));
        if (!self || generation != m_fetchGeneration)
            co_return;
        // With rows on show the failure is only reported: they stay.
        if (isEmpty())
            m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    }
    m_loading = false;
    notify();
}

void CatalogBoard::reload()
{
    runDetached(fetch(false), m_logName + QStringLiteral(".fetch"));
}

void CatalogBoard::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    searchChanged();
}

void CatalogBoard::searchChanged()
{
    notify();
}

void CatalogBoard::resetAndFetch()
{
    m_search.clear();
    runDetached(fetch(false), m_logName + QStringLiteral(".fetch"));
}

QCoro::Task<bool> CatalogBoard::saveEntries(QList<OrderedJson> entries, QHash<QString, OrderedJson> patches,
                                            std::function<QStringList()> clearSent)
{
    QPointer<CatalogBoard> self(this);
    m_saving = true;
    notify();
    try {
        QCoro::Task<void> sending = sendBulk(std::move(entries));
        co_await std::move(sending);
        if (!self)
            co_return true;
        QCoro::Task<void> patching = m_cached.patchFields(std::move(patches));
        co_await std::move(patching);
        if (!self)
            co_return true;
        QCoro::Task<void> fetching = fetch(false);
        co_await std::move(fetching);
        if (!self)
            co_return true;
        QStringList cleared = clearSent();
        cleared.sort();
        m_lastCleared = cleared;
        runDetached(refreshBoardThenFetch(self, m_cached), m_logName + QStringLiteral(".refresh"));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), m_logName + QStringLiteral(".save"));
        if (self) {
            m_saving = false;
            notify();
        }
        co_return false;
    }
    m_saving = false;
    notify();
    co_return true;
}

} // namespace tillora
