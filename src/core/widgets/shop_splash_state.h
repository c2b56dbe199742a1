#pragma once

#include "platform/timers.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tillora {

class AuthProvider;

// What the store-switch splash shows: the shop the user is now working in, for a moment,
// whenever the active store changes to one of two or more (the first store of a session too,
// at sign-in and when the stored session loads). Owned by the splash view.
//
// Only a change of the active store id counts; every other change of the session is ignored.
// A shop shows for 1100 ms and then fades for 250 ms; dismiss() (a tap) skips to the fade; a
// new switch during either restarts the show with the new shop.
class ShopSplashState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A shop is being announced (also while it fades); the splash takes every tap meanwhile.
    Q_PROPERTY(bool showing READ showing NOTIFY changed)
    Q_PROPERTY(bool fading READ fading NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    // The organisation and the address, each only when not blank, joined by " · ".
    Q_PROPERTY(QString detail READ detail NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kShowFor{1100};
    static constexpr std::chrono::milliseconds kFadeFor{250};

    // Follows the session start-up made (AuthProvider::shared()), on the event loop's timers.
    explicit ShopSplashState(QObject *parent = nullptr);
    // Follows `session` (not owned; null shows nothing) on `timers`, which must outlive it.
    ShopSplashState(AuthProvider *session, TimerFactory &timers, QObject *parent = nullptr);
    ~ShopSplashState() override;

    bool showing() const { return m_shop.has_value(); }
    bool fading() const { return m_fading; }
    QString shopName() const { return m_shop ? m_shop->name : QString(); }
    QString detail() const { return m_shop ? m_shop->detail : QString(); }

    // Starts the fade at once; nothing without a shop or while fading.
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    struct Shop {
        QString name;
        QString detail;
    };

    void sessionChanged();
    std::optional<Shop> shopToAnnounce() const;
    void fadeDone();

    QPointer<AuthProvider> m_session;
    std::optional<QString> m_lastStoreId;
    std::optional<Shop> m_shop;
    bool m_fading = false;
    std::unique_ptr<AppTimer> m_showTimer;
    std::unique_ptr<AppTimer> m_fadeTimer;
    QMetaObject::Connection m_subscription;
};

} // namespace tillora
