#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class Preferences;
class UrlLauncher;

// The card that invites the owner of a shop without sales to look around the demo shop. It is
// hidden for good once closed ("home_demo_shop_dismissed"). The demo shop's address is fixed at
// build time and opened only through the URL launcher; nothing from the server or the
// preferences can change where it leads.
class DemoShopCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
    static inline const QString kDismissedKey = QStringLiteral("home_demo_shop_dismissed");
    static const QUrl &demoShopUrl();

    // The shared preferences and launcher.
    explicit DemoShopCardState(QObject *parent = nullptr);
    // launcher: null means no launcher (opening fails with the error toast).
    DemoShopCardState(Preferences &preferences, UrlLauncher *launcher, QObject *parent);

    // Only once the preference was read and it says the card was never closed.
    bool shown() const { return m_dismissed.has_value() && !*m_dismissed; }

    // The demo shop in the external browser; a refusal or a failure shows the error toast.
    Q_INVOKABLE void open();
    // Hides the card at once, then remembers it; a failed write keeps it hidden for this page.
    Q_INVOKABLE void dismiss();

signals:
    void shownChanged();

private:
    QCoro::Task<void> runOpen();

    Preferences &m_preferences;
    UrlLauncher *m_launcher;
    std::optional<bool> m_dismissed;
};

} // namespace tillora
