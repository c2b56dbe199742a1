/*
 * Turns two outside events, a changed store generation and a delivered outbox row, into the
 * virtual hooks storeSwitched() and synced(). Both paths ask shown() at the moment they act, so an
 * event that meets a hidden screen is dropped rather than kept for later. The paged state maps the
 * hooks onto its list holder and forwards the holder's changes as its own; setList() has to run
 * first, because the hooks use the holder directly.
 */
#include "list_screen_state.h"

#include "core/providers/paged_list_provider.h"
#include "core/sync/offline_services.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/view_visible.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QVariantMap>
#include <QTimer>

namespace tillora {

ListScreenState::ListScreenState(Options options, QObject *parent) : QObject(parent), m_options(options) {}

ListScreenState::~ListScreenState() = default;

void ListScreenState::dispose()
{
    if (m_disposed)
        return;
    // Set before disposing() runs, so a nested call returns at once and shown() already answers
    // false.
    m_disposed = true;
    if (m_engine)
        disconnect(m_engine, nullptr, this, nullptr);
    disposing();
}

void ListScreenState::followSync()
{
    followSync(OfflineServices::syncEngine());
}

void ListScreenState::followSync(SyncEngine *engine)
{
    // The first live engine wins. A null engine leaves the pointer empty, so a later call can
    // still connect one.
    if (m_engine)
        return;
    m_engine = engine;
    if (m_engine)
        connect(m_engine, &SyncEngine::syncedCountChanged, this, [this] {
            if (shown())
                synced();
        });
}

void ListScreenState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

bool ListScreenState::shown() const
{
    if (m_disposed || !started())
        return false;
    if (!m_view)
        return m_options.shownWithoutView;
    return viewVisible(m_view.data());
}

void ListScreenState::setStoreGeneration(int generation)
{
    // With the option on, a first value of 3 is only stored and a following 4 schedules a reset;
    // with it off, that 3 already differs from the initial 0 and schedules one.
    if (m_options.keepFirstGeneration && !m_generationSeen) {
        m_generationSeen = true;
        m_storeGeneration = generation;
        emit storeGenerationChanged();
        return;
    }
    if (generation == m_storeGeneration)
        return;
    m_storeGeneration = generation;
    emit storeGenerationChanged();
    // After the frame, never inside a binding; also for a switch made before the screen opened.
    QPointer<ListScreenState> self(this);
    // The screen may be hidden or disposed before the timer fires, hence the second look at
    // shown().
    QTimer::singleShot(0, this, [self] {
        if (self && self->shown())
            self->storeSwitched();
    });
}

PagedListScreenState::PagedListScreenState(QObject *parent) : ListScreenState({}, parent) {}

void PagedListScreenState::setList(PagedListProvider *list)
{
    m_list = list;
    connect(list, &PagedListProvider::changed, this, &PagedListScreenState::changed);
}

void PagedListScreenState::disposing()
{
    // Cut first, so nothing the holder emits while being disposed reaches this screen's listeners.
    disconnect(m_list, nullptr, this, nullptr);
    m_list->dispose();
}

void PagedListScreenState::storeSwitched()
{
    m_list->resetForStoreSwitch();
}

void PagedListScreenState::synced()
{
    m_list->reload();
}

void PagedListScreenState::setFiltersOpen(bool open)
{
    if (open == m_filtersOpen)
        return;
    m_filtersOpen = open;
    emit changed();
}

QVariantList PagedListScreenState::presets() const
{
    static const char *const keys[][2] = {{"today", QT_TR_NOOP("expenses.preset.today")},
                                          {"week", QT_TR_NOOP("expenses.preset.week")},
                                          {"month", QT_TR_NOOP("expenses.preset.month")},
                                          {"year", QT_TR_NOOP("expenses.preset.year")},
                                          {"custom", QT_TR_NOOP("expenses.preset.custom")}};
    QVariantList out;
    for (const auto &key : keys)
        out.append(QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key[0])},
                               {QStringLiteral("label"), QCoreApplication::translate("tillora", key[1]).toUpper()}});
    return out;
}

bool PagedListScreenState::tapPreset(const QString &preset, bool wide)
{
    if (preset == QLatin1String("custom")) {
        // The panel stays open when the picker is then cancelled.
        if (wide)
            setFiltersOpen(true);
        // The holder keeps its current preset here.
        return true;
    }
    m_list->setPreset(preset);
    return false;
}

void PagedListScreenState::toggleFilters()
{
    setFiltersOpen(!m_filtersOpen);
}

void PagedListScreenState::clearFilters()
{
    setFiltersOpen(false);
    m_list->clearFilters();
}

QCoro::Task<void> PagedListScreenState::refresh()
{
    // After dispose() the holder is disposed too, so the task finishes without touching it.
    if (isDisposed())
        co_return;
    QCoro::Task<void> again = m_list->refresh();
    co_await std::move(again);
}

} // namespace tillora
