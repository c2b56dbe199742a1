#pragma once

#include "admin_list_state.h"

#include "core/network/shown_text.h"
#include "core/widgets/dialog_form_state.h"
#include "platform/completer.h"
#include "core/widgets/refresh.h"
#include "domain/admin.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class AuthProvider;
class HttpClient;

// What a store card shows, worked out from one store. Every text is final (upper-cased where the card shows it so).
struct StoreCardText {
    QString id;
    QString initial;     // the name's first grapheme cluster upper-cased; "" for an empty name
    QString name;
    QString memberSince; // "MEMBER SINCE JAN 2024"; "MEMBER SINCE " when "createdAt" does not parse
    QString address;     // "—" when missing or empty
    QString phone;       // "—" when missing or empty
    bool active = true;

    // language: "bn" gives Bengali month names, anything else English.
    static StoreCardText of(const StoreData &store, const QString &language);
};

// The first user-perceived character of text, upper-cased ("" for "").
QString firstGraphemeUpper(const QString &text);
// "createdAt" as "MMM yyyy" in "bn" or "en" from its own (UTC) fields; "" when it does not parse.
QString storeCreatedText(const QString &createdAt, const QString &language);

// "/settings/stores": the organisation's stores as cards, with adding and editing through the store form. The first
// load shows the loading state; later loads keep the list until their answer replaces it (the later answer wins), and
// a failed reload over a shown list changes nothing.
class SettingsStoresScreenState : public AdminListState {
    Q_OBJECT
    QML_ELEMENT
    // One StoreCardText map per store, in the server's order.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)

public:
    // Opens the store form over `context` for a store (none: a new store); true only after a save.
    using FormOpener = std::function<QCoro::Task<bool>(QObject *context, std::optional<StoreData> store)>;
    // Refreshes the session's own store list after a save.
    using StoresRefresher = std::function<void()>;

    explicit SettingsStoresScreenState(QObject *parent = nullptr);
    SettingsStoresScreenState(HttpClient &client, QObject *parent);

    const QList<StoreData> &stores() const { return m_stores; }
    QVariantList cards() const;

    // Tests replace the form and the session refresh.
    void setFormOpener(FormOpener opener) { m_openForm = std::move(opener); }
    void setStoresRefresher(StoresRefresher refresher) { m_refreshStores = std::move(refresher); }

    // "": the empty form; else the form of the store with that id (an unknown id opens nothing).
    Q_INVOKABLE void openForm(const QString &storeId);

    QCoro::Task<void> runLoad() override;
    QCoro::Task<void> runOpenForm(std::optional<StoreData> store);

private:
    HttpClient &m_client;
    QList<StoreData> m_stores;
    FormOpener m_openForm;
    StoresRefresher m_refreshStores;
};

// The store form: a new store (none) or the one being edited. Status and quick sale are offered only when editing,
// quick sale only to an owner. A tap outside, back or Escape closes it at any time, also during a save; an answer
// that comes after that touches nothing.
class StoreFormState : public DialogFormState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showStoreFormDialog.")
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(bool showsStatus READ editing CONSTANT)
    Q_PROPERTY(bool showsQuickSale READ showsQuickSale NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
    Q_PROPERTY(bool quickSaleEnabled READ quickSaleEnabled WRITE setQuickSaleEnabled NOTIFY changed)

public:
    StoreFormState(HttpClient &client, AuthProvider *session, std::optional<StoreData> store,
                   QObject *parent = nullptr);

    bool editing() const { return m_store.has_value(); }
    QString title() const;
    QString subtitle() const;
    // Editing, and the signed-in user is an owner (never when signed out).
    bool showsQuickSale() const;
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QString &address() const { return m_address; }
    void setAddress(const QString &address);
    const QString &phone() const { return m_phone; }
    void setPhone(const QString &phone);
    bool isActive() const { return m_isActive; }
    // A tap always sets the value, also on the button already chosen.
    Q_INVOKABLE void setActive(bool active);
    bool quickSaleEnabled() const { return m_quickSale; }
    Q_INVOKABLE void setQuickSaleEnabled(bool enabled);

    Q_INVOKABLE void submit();
    QCoro::Task<void> runSubmit();
    // True after a save closed the form; false when it closed without one.
    Completer<bool> closed() const { return m_closed; }

protected:
    void closedWithoutResult() override { m_closed.complete(false); }

private:
    bool signedInOwner() const;

    HttpClient &m_client;
    QPointer<AuthProvider> m_session;
    std::optional<StoreData> m_store;
    QString m_name;
    QString m_address;
    QString m_phone;
    bool m_isActive = true;
    bool m_quickSale = true;
    Completer<bool> m_closed;
};

// Opens the store form over the window holding `context`; true when it saved and closed itself, false (no value)
// when it was cancelled or dismissed, also during a save. Without a window nothing opens: false.
QCoro::Task<bool> showStoreFormDialog(QObject *context, std::optional<StoreData> store);

} // namespace tillora
