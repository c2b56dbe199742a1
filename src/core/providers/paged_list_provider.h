#pragma once

#include "core/network/shown_text.h"
#include "platform/error_reporter.h"
#include "domain/paginated.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <optional>
#include <utility>

namespace tillora {

// What every paged, filtered list of the active store shares (the purchases and the expenses
// books, the sales history): the date preset or custom range read on the shop's clock, the search, the page, the
// loaded page's counts, the loading state and the list's error, and the two generations that
// keep old answers out. A list run (the page and whatever the feature asks beside it) and a
// figures run (the fixed cards) each bump their own generation: only the newest run of each
// kind stores its answers and sends its closing notification. After dispose() (or destruction)
// nothing notifies and answers still on their way are dropped.
//
// A feature derives from it and keeps what is its own: the endpoint and row type, its own
// filter (status, category), the figures, and what a page answer means beyond its rows. Every
// setter that changes something starts a list run; an unchanged value starts none.
class PagedListProvider : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString preset READ preset NOTIFY changed)
    Q_PROPERTY(QString customFrom READ customFrom NOTIFY changed)
    Q_PROPERTY(QString customTo READ customTo NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(qint64 totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)

public:
    using Range = std::pair<std::optional<QString>, std::optional<QString>>;

    static inline const QString kDefaultPreset = QStringLiteral("month");

    ~PagedListProvider() override;

    QString shopTimeZone() const { return m_zone; }
    QString preset() const { return m_preset; }
    QString customFrom() const { return m_customFrom; }
    QString customTo() const { return m_customTo; }
    QString search() const { return m_search; }
    int page() const { return m_page; }
    qint64 total() const { return m_total; }
    qint64 totalPages() const { return m_totalPages; }
    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    // False only for the start preset, the feature's own filter at "all" and (where a search
    // narrows the list) a blank search.
    bool hasActiveFilters() const;

    // "custom": the custom texts, an empty one giving none. Otherwise the shop's day ends at
    // 23:59:59.999 and starts at 00:00 of today, six days before ("week"), the 1st ("month"),
    // 1 January ("year"); any other text is today. A feature with presets of its own says
    // what they mean.
    virtual Range rangeForPreset(const QString &preset) const;

    // Never throw.
    QCoro::Task<void> fetch();
    QCoro::Task<void> fetchStatic();
    // Both at once; completes when both have.
    QCoro::Task<void> refresh();
    Q_INVOKABLE void reload();

    Q_INVOKABLE void setPreset(const QString &preset);
    // The "custom" preset with these ends.
    Q_INVOKABLE void applyCustomRange(const QString &from, const QString &to);
    // The custom ends only; the preset stays.
    Q_INVOKABLE void setCustomRange(const QString &from, const QString &to);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setPage(int page);
    // Every filter back to its start; always fetches, even when nothing changed.
    Q_INVOKABLE void clearFilters();
    // Another store is active: its rows and figures go, the filters start again, everything reloads.
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void dispose();

signals:
    void changed();

protected:
    struct Run {
        int generation = 0;
        bool list = true;
        // The first failure that counts against the list (shown while no row is held).
        std::exception_ptr failure;
    };

    // How a feature's list differs from the books'.
    struct Shape {
        // Where the preset starts, and where clearing the filters takes it back.
        QString startPreset = kDefaultPreset;
        // A search that is not blank counts as an active filter.
        bool searchFilters = true;
        // A run that failed still marks the list loaded (else only an answered page does).
        bool loadedOnFailure = true;
    };

    // context: the name failures and detached runs are reported under ("PurchasesProvider").
    PagedListProvider(QString shopTimeZone, QString context, QObject *parent);
    PagedListProvider(QString shopTimeZone, QString context, Shape shape, QObject *parent);

    // The first list and figures runs; the derived constructor calls it last.
    void start();
    // The preset of the first run, when it is not the start preset; the derived constructor
    // calls it before start().
    void startAtPreset(const QString &preset) { m_preset = preset; }
    void startFetch();
    void notify();
    bool disposed() const { return m_disposed; }
    // context + "." + what.
    QString contextOf(const char *what) const;
    // The run is still the newest of its kind, and the holder is in use.
    bool current(const Run &run) const;
    // A feature filter changed: back to page 1, then filtersChanged().
    void restartAtFirstPage();
    template <typename Row> void keepCounts(const Paginated<Row> &answer)
    {
        m_total = answer.total;
        m_totalPages = answer.totalPages;
    }

    // Awaits one request of a run and hands its answer to `store` while the run is the newest;
    // a failure is reported under `reportAs` (not at all when empty) and, with `failsRun`, kept
    // as the run's failure. (`store` is a std::function: a lambda's own type in the frame would
    // have no linkage.)
    template <typename Answer>
    QCoro::Task<void> storeAnswer(QCoro::Task<Answer> call, std::shared_ptr<Run> run,
                                  std::type_identity_t<std::function<void(Answer)>> store, QString reportAs,
                                  bool failsRun)
    {
        QPointer<PagedListProvider> self(this);
        try {
            Answer answer = co_await std::move(call);
            if (self && self->current(*run))
                store(std::move(answer));
        } catch (...) {
            if (!reportAs.isEmpty())
                ErrorReporter::report(std::current_exception(), reportAs);
            if (failsRun && !run->failure)
                run->failure = std::current_exception();
        }
    }

    // The page of the current filters in `range`, and what the list asks beside it; the answers
    // go through storeAnswer under `run`.
    virtual QCoro::Task<void> loadList(std::shared_ptr<Run> run, Range range) = 0;
    // The fixed figures, under `run`.
    virtual QCoro::Task<void> loadFigures(std::shared_ptr<Run> run) = 0;
    // Whether figures are asked for at all.
    virtual bool wantsFigures() const { return true; }
    virtual bool rowsEmpty() const = 0;
    // The feature's own filter: set away from "all", and back to it.
    virtual bool ownFilterActive() const = 0;
    virtual void clearOwnFilter() = 0;
    // Rows and figures of the old store dropped.
    virtual void clearForStoreSwitch() = 0;
    // Something the list is filtered by changed; starts a list run.
    virtual void filtersChanged();

private:
    QVariant qmlError() const;

    QString m_zone;
    QString m_context;
    Shape m_shape;
    QString m_preset;
    QString m_customFrom;
    QString m_customTo;
    QString m_search;
    int m_page = 1;
    qint64 m_total = 0;
    qint64 m_totalPages = 1;
    bool m_loading = false;
    bool m_loaded = false;
    ShownText m_error;
    int m_listGen = 0;
    int m_figuresGen = 0;
    bool m_disposed = false;
};

} // namespace tillora
