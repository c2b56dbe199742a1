#pragma once

#include "core/widgets/refresh.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class PagedListProvider;
class SyncEngine;

// What the state of a per-store list screen shares (purchases, expenses, sales, reports,
// activity, the home dashboard): the screen's item (what "shown" means, and where its sheets
// open), the store generation it follows (a change resets the list after the frame, never
// inside a binding, and only while the screen is shown), and the sync engine's deliveries (a
// delivered outbox row loads the list again, also only while shown). After dispose() (or
// destruction) it does neither. A feature's screen state derives from it and says what a reset
// and a reload are.
class ListScreenState : public QObject, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(tillora::Refreshable)
    QML_ANONYMOUS
    // The screen's item: what "shown" means, and where the sheets open.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // Follows AppStateProvider's store generation; a change from the one remembered resets the
    // list after the frame.
    Q_PROPERTY(int storeGeneration READ storeGeneration WRITE setStoreGeneration NOTIFY storeGenerationChanged)

public:
    struct Options {
        // Driven from C++ (no view set): shown while it exists.
        bool shownWithoutView = false;
        // The first value seen is only remembered (else it counts as a change from 0, so a
        // visit after any earlier switch loads once more).
        bool keepFirstGeneration = false;
    };

    ~ListScreenState() override;

    QObject *view() const { return m_view; }
    void setView(QObject *view);
    int storeGeneration() const { return m_storeGeneration; }
    void setStoreGeneration(int generation);
    Q_INVOKABLE void dispose();

signals:
    void viewChanged();
    void storeGenerationChanged();

protected:
    ListScreenState(Options options, QObject *parent);

    bool shown() const;
    bool isDisposed() const { return m_disposed; }
    // Where a sheet opens: the view, or this while there is none.
    QObject *sheetContext() { return m_view ? m_view.data() : this; }
    // Reloads on the sync engine's deliveries from now on (read once: the registry announces no
    // change of engine).
    void followSync();
    // The same on this engine (none: no deliveries are followed).
    void followSync(SyncEngine *engine);

    // Whether the list exists yet (a screen may start it once its view is complete).
    virtual bool started() const { return true; }
    // Another store is active: the list starts again.
    virtual void storeSwitched() = 0;
    // An outbox row was delivered.
    virtual void synced() {}
    // Called once by dispose(), after the engine is let go: the list's holder is disposed.
    virtual void disposing() = 0;

private:
    Options m_options;
    QPointer<SyncEngine> m_engine;
    QPointer<QObject> m_view;
    int m_storeGeneration = 0;
    bool m_generationSeen = false;
    bool m_disposed = false;
};

// A list screen on a PagedListProvider (purchases, expenses): the date presets, the wide
// layout's filter panel and its clear, and the reset, reload and refresh of that holder.
class PagedListScreenState : public ListScreenState {
    Q_OBJECT
    QML_ANONYMOUS
    // The wide layout's filter panel.
    Q_PROPERTY(bool filtersOpen READ filtersOpen WRITE setFiltersOpen NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    bool filtersOpen() const { return m_filtersOpen; }
    void setFiltersOpen(bool open);
    // { key, label (upper case) } of "today", "week", "month", "year", "custom".
    QVariantList presets() const;

    // A preset pill: "custom" answers true, the caller then opens the range picker (from 768
    // the panel opens first); any other sets the preset.
    Q_INVOKABLE bool tapPreset(const QString &preset, bool wide);
    Q_INVOKABLE void toggleFilters();
    // The wide row's clear: every filter back to its start, and the panel closes.
    Q_INVOKABLE void clearFilters();

    QCoro::Task<void> refresh() override;

signals:
    void changed();

protected:
    explicit PagedListScreenState(QObject *parent);
    // The screen's holder, made by the feature's constructor: its changes are the screen's.
    void setList(PagedListProvider *list);

    void storeSwitched() override;
    void synced() override;
    void disposing() override;

private:
    PagedListProvider *m_list = nullptr;
    bool m_filtersOpen = false;
};

} // namespace tillora
