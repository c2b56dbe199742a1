#pragma once

#include "core/network/shown_text.h"
#include "core/offline/cached_products.h"
#include "domain/json_writer.h"
#include "domain/product.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class TimerFactory;

// A bulk-edit board over the local catalogue: the rows it lists (read again when the catalogue
// changes or a refresh merges something), a search text, drafts the owner types per row, and one
// bulk save of every draft that writes the same fields into the local catalogue, so the counter
// sees them at once. A failed save keeps every draft. What is listed, what a draft is and what a
// save sends is the board's own (the subclasses); the loading, the overlapping fetches, the save's
// order of steps and disposal are the same for all boards and live here.
class CatalogBoard : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)

public:
    static constexpr int kFetchLimit = 100;

    ~CatalogBoard() override;

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const QString &search() const { return m_search; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool isDisposed() const { return m_disposed; }
    // The ids whose drafts (or marks) the last successful save cleared, sorted.
    const QStringList &lastSaveCleared() const { return m_lastCleared; }
    // A draft that would be sent now.
    virtual bool hasChanges() const = 0;

    QCoro::Task<void> fetch();
    QCoro::Task<void> fetch(bool silent);
    Q_INVOKABLE void reload();
    // A changed text is stored and searchChanged() runs; the drafts stay.
    void setSearch(const QString &text);
    // No more notifications, no catalogue watch; late work only writes fields.
    Q_INVOKABLE void dispose();

    // Removes the drafts that still hold what was sent and answers their ids: a draft edited while
    // the save ran differs from its sent copy and stays.
    template <typename Draft>
    static QStringList dropSentDrafts(QHash<QString, Draft> &drafts, const QHash<QString, Draft> &sent)
    {
        QStringList cleared;
        for (auto it = sent.constBegin(); it != sent.constEnd(); ++it) {
            const auto now = drafts.constFind(it.key());
            if (now != drafts.constEnd() && *now == it.value()) {
                drafts.remove(it.key());
                cleared.append(it.key());
            }
        }
        return cleared;
    }

signals:
    void changed();

protected:
    // logName: the prefix of the reported failures ("<name>.fetch", "<name>.save", "<name>.refresh").
    CatalogBoard(CachedProducts cachedProducts, QString logName, QObject *parent);

    // Called once at the end of the subclass's constructor (the first fetch asks it what to list):
    // the first fetch, a catalogue refresh, and the watch that fetches again on a change.
    void start(TimerFactory &timers);

    // What a fetch asks the catalogue for (page 1, kFetchLimit rows).
    virtual CachedProducts::FindOptions findOptions() const = 0;
    // The latest fetch's answer.
    virtual void takeFetched(QList<Product> products) = 0;
    // Nothing on show: a failed fetch then shows its text.
    virtual bool isEmpty() const = 0;
    // The search text changed; the default only notifies.
    virtual void searchChanged();
    // The bulk request itself.
    virtual QCoro::Task<void> sendBulk(QList<OrderedJson> entries) = 0;

    // The save: sends entries, writes patches (per product id) into the local catalogue, fetches
    // again, then runs clearSent (while the board is still there) to drop what was saved; its ids
    // become lastSaveCleared(). False when the request or the local write failed: the drafts stay.
    QCoro::Task<bool> saveEntries(QList<OrderedJson> entries, QHash<QString, OrderedJson> patches,
                                  std::function<QStringList()> clearSent);
    // Search "" (without a notification) and a fresh fetch: the store-switch reset.
    void resetAndFetch();

    void notify();
    const QString &logName() const { return m_logName; }

private:
    QString errorText() const { return m_error.text(); }

    CachedProducts m_cached;
    QString m_logName;
    bool m_loading = true;
    bool m_saving = false;
    QString m_search;
    bool m_disposed = false;
    ShownText m_error;
    int m_fetchGeneration = 0;
    QStringList m_lastCleared;
    CatalogWatch m_watch;
};

} // namespace tillora
