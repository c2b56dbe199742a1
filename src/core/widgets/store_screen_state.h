#pragma once

#include "core/widgets/refresh.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// A screen state that follows the session's store: the view it is shown in, a store switch acted
// on once per new store (after the frame, and only while the view is still shown) and disposal
// once, after which nothing more reaches the view. What a switch resets, what disposal stops and
// what a refresh loads are the screen's own (the subclasses). A subclass's destructor calls
// dispose() itself: by the time this one runs, the subclass's parts are gone.
class StoreScreenState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    ~StoreScreenState() override;

    QObject *view() const { return m_view; }
    void setView(QObject *view);

    // The store generation of AppStateProvider, read after each change (and once at start).
    Q_INVOKABLE void storeGenerationSeen(int generation);
    // Stops what the screen owns; safe to call twice.
    Q_INVOKABLE void dispose();

signals:
    void viewChanged();

protected:
    explicit StoreScreenState(QObject *parent);

    // Not disposed, with a view that is visible (or not an item).
    bool shown() const;
    bool isDisposed() const { return m_disposed; }
    // After a store switch, while the screen is still shown.
    virtual void storeSwitched() = 0;
    // Once, at the first dispose().
    virtual void release() = 0;

private:
    QPointer<QObject> m_view;
    int m_storeGenerationSeen = 0;
    bool m_disposed = false;
};

} // namespace tillora
