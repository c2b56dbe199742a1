#pragma once

#include "core/offline/cached_products.h"
#include "core/widgets/store_screen_state.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class CatalogBoard;
class HttpClient;
class TimerFactory;

// What a board screen works with; the screens add their own. Unset members take the app's own
// (fillBoardDefaults()).
struct BoardScreenServices {
    CachedProducts catalogue{nullptr};
    HttpClient *client = nullptr; // null: the shared client
    TimerFactory *timers = nullptr;
    std::function<QString()> language;
    std::function<void(const QString &message)> successToast;

    void fillBoardDefaults();
};

// A bulk-edit board's screen state over its CatalogBoard (view, store switch and disposal as
// StoreScreenState has them): the rows as the views draw them (published by id, so the views keep
// their delegates and a focused field while a row's texts change), the fields' typed texts (kept
// per key, so a row scrolled away and back keeps its text) and the floating save's state. What a
// row shows, what a field's key is and what the save says are the screen's own (the subclasses).
class BoardScreenState : public StoreScreenState {
    Q_OBJECT
    QML_ANONYMOUS
    // The listed rows' ids: changes only when the list does; each delegate reads rowFor(id)
    // again at every rowRevision.
    Q_PROPERTY(QStringList rowIds READ rowIds NOTIFY rowIdsChanged)
    Q_PROPERTY(int rowRevision READ rowRevision NOTIFY rowsChanged)
    // "loading", "error", "rows", "empty" (and what else a screen adds).
    Q_PROPERTY(QString body READ body NOTIFY rowsChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY rowsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY rowsChanged)
    // Raised whenever a field's text changes: field bindings read their text again.
    Q_PROPERTY(int textRevision READ textRevision NOTIFY textsChanged)
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)
    Q_PROPERTY(QString currencySymbol READ currencySymbolText CONSTANT)

public:
    static constexpr int kWideFrom = 1024;

    ~BoardScreenState() override;

    QStringList rowIds() const { return m_rowIds; }
    int rowRevision() const { return m_rowRevision; }
    Q_INVOKABLE QVariantMap rowFor(const QString &id) const { return m_rowById.value(id); }
    virtual QString body() const = 0;
    bool hasChanges() const;
    bool saving() const;
    int textRevision() const { return m_textRevision; }
    int wideFrom() const { return kWideFrom; }
    QString currencySymbolText() const;

    Q_INVOKABLE void setSearch(const QString &text);

    QCoro::Task<void> refresh() override;

signals:
    void rowsChanged();
    void rowIdsChanged();
    void textsChanged();

protected:
    explicit BoardScreenState(QObject *parent);
    // Once, in the subclass's constructor: the board it owns (and disposes before it goes).
    void attachBoard(CatalogBoard *board) { m_board = board; }

    // The rows as drawn, in order; the revision always rises, rowIdsChanged only with new ids.
    void publishRows(const QStringList &ids, const QHash<QString, QVariantMap> &byId);
    // A field's typed text (none: the key was never typed in or seeded).
    bool hasText(const QString &key) const { return m_texts.contains(key); }
    QString textOf(const QString &key) const { return m_texts.value(key); }
    // Stores a text; a changed one raises the revision and notifies.
    void setText(const QString &key, const QString &text);
    // Stores a text with no notification (a seed read inside a binding).
    void seedText(const QString &key, const QString &text) { m_texts.insert(key, text); }
    QHash<QString, QString> &texts() { return m_texts; }
    // Raises the revision and notifies after texts() was changed in place.
    void textsEdited();
    // A subclass's storeSwitched() drops the texts and resets the board.
    // What dispose() stops besides the board.
    virtual void disposing() {}
    // At dispose(): no more notifications from the board; typed texts dropped.
    void release() final;

private:
    CatalogBoard *m_board = nullptr;
    QHash<QString, QString> m_texts;
    int m_textRevision = 0;
    QStringList m_rowIds;
    QHash<QString, QVariantMap> m_rowById;
    int m_rowRevision = 0;
};

} // namespace tillora
