#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/refresh.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <optional>

namespace tillora {

// The base of an organisation list of the settings (the stores, the staff): the loading state of
// the first load, the failure text while nothing is held, the screen's item (where the list's
// dialogs open), and its load, run detached (first show, retry) or awaited (pull to refresh).
// A load that fails over a shown list changes nothing: the list stays, with no error.
class AdminListState : public QObject, public Refreshable {
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(tillora::Refreshable)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // The failure text of a load while nothing is held; "" for none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    // The screen's item: where the dialogs open.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)

public:
    ~AdminListState() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error.text(); }
    std::optional<QString> errorText() const { return m_error.optionalText(); }
    QObject *view() const { return m_view; }
    void setView(QObject *view);

    // Starts a load (first show, retry).
    Q_INVOKABLE void load();
    QCoro::Task<void> refresh() override;
    // Reads the list and ends with loaded() or loadFailed().
    virtual QCoro::Task<void> runLoad() = 0;

signals:
    void changed();
    void viewChanged();

protected:
    // loadName names the detached load for the error reports ("SettingsStoresScreen.load").
    AdminListState(QString loadName, QObject *parent);

    // The end of a load whose answer is applied: any failure text goes.
    void loaded();
    // The end of a failed load: its failure shows only while the list holds nothing.
    void loadFailed(std::exception_ptr failure, bool holdsRows);

    QPointer<QObject> m_view;

private:
    QString m_loadName;
    bool m_loading = true;
    ShownText m_error;
};

} // namespace tillora
