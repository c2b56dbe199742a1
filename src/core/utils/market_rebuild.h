#pragma once

#include "platform/shared_instance.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// The signed-in organisation's market as one text: country, currency and time zone joined by
// "|", a missing part written as "null" ("BD|BDT|Asia/Dhaka").
QString marketKey(const std::optional<QString> &country, const std::optional<QString> &currency,
                  const std::optional<QString> &timezone);

// Money, zone and currency texts are computed in C++ from the active market, which QML cannot
// see. Their bindings read `MarketRebuildScope.revision`, which moves once the market of the
// signed-in user has changed, so they are re-evaluated.
//
// The session holder drives the key: it calls setMarketKey with marketKey(...) of the signed-in
// user whenever the user changes, and with nothing when nobody is signed in. Only a change from
// one market to another moves the revision; signing in or out changes the routes anyway. The
// move happens when control returns to the event loop, once for several changes in one go.
class MarketRebuildScope final : public QObject, public SharedInstance<MarketRebuildScope> {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    QML_ELEMENT
    QML_SINGLETON
public:
    // No default constructor: QML must reach the instance start-up made, not make its own.
    explicit MarketRebuildScope(QObject *parent);

    int revision() const { return m_revision; }
    const std::optional<QString> &currentMarketKey() const { return m_key; }
    void setMarketKey(const std::optional<QString> &key);

signals:
    void revisionChanged();

private:
    void bump();

    std::optional<QString> m_key;
    int m_revision = 0;
    QTimer m_pending;
};

} // namespace tillora
