#pragma once

#include "domain/date_time.h"
#include "domain/store_info.h"

#include <QList>
#include "features/home/providers/home_provider.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class AuthProvider;

// The greeting of the hour of the moment's own fields (no zone conversion): morning up to
// 11, afternoon 12 to 16, evening from 17.
QString greetingKey(const DateTime &moment);
// The name to greet with: trimmed, then the first piece between runs of white space; "" for
// no name or one of blanks only.
QString firstName(const std::optional<QString> &name);
// The name of the first store whose id is the active one; "" when there is none.
QString activeStoreName(const QList<StoreInfo> &stores, const std::optional<QString> &activeStoreId);
// The pending chip's text: "{{count}} not synced" in the language's digits.
QString pendingChipText(int count, const QString &language);

// The home page's header: the greeting above the store and date pills. The moment is the
// shop-local now the dashboard takes when it notifies (no timer of its own). The title follows
// the signed-in user's name alone, so a refreshed token leaves it be; the pills follow every
// change of the session.
class HomeGreetingState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::HomeProvider *provider READ provider WRITE setProvider NOTIFY providerChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // Empty: no store pill.
    Q_PROPERTY(QString storeName READ storeName NOTIFY subtitleChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY subtitleChanged)

public:
    explicit HomeGreetingState(QObject *parent = nullptr);
    // auth: null follows nothing (no name, no store).
    HomeGreetingState(AuthProvider *auth, QObject *parent);

    HomeProvider *provider() const { return m_provider; }
    void setProvider(HomeProvider *provider);
    // The moment to greet for (shop-local); set on every notification of the provider.
    const DateTime &moment() const { return m_moment; }
    void setMoment(const DateTime &moment);

    const QString &title() const { return m_title; }
    const QString &storeName() const { return m_storeName; }
    const QString &dateText() const { return m_dateText; }

signals:
    void providerChanged();
    void titleChanged();
    void subtitleChanged();

private:
    void takeNow();
    void updateTitle();
    void updateSubtitle(bool always);

    QPointer<AuthProvider> m_auth;
    QPointer<HomeProvider> m_provider;
    QMetaObject::Connection m_providerConnection;
    DateTime m_moment;
    QString m_name;
    QString m_title;
    QString m_storeName;
    QString m_dateText;
};

} // namespace tillora
