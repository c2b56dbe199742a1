#pragma once

#include "app_key_filter.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QKeyEvent;

namespace tillora {

class LocationNavigator;

// The app-wide keys of a signed-in page: the command palette and the shortcut help, the "g"
// jumps, the page's registered actions and the back key. One lives in the signed-in frame; it
// listens while it exists.
class GlobalShortcuts : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The page's path without query ("/pos").
    Q_PROPERTY(QString location MEMBER m_location NOTIFY locationChanged)

public:
    static constexpr qint64 kPrefixMicros = 1'500'000;

    using Clock = std::function<qint64()>; // microseconds, steady
    using RolesSource = std::function<QStringList()>;

    explicit GlobalShortcuts(QObject *parent = nullptr);
    ~GlobalShortcuts() override;

    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setRolesSource(RolesSource roles) { m_roles = std::move(roles); }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setLocation(const QString &location) { m_location = location; }

    // Registers with the app key filter (QML does it when the view is complete).
    void attach();
    // The decision list for one event; true means handled (and claimed).
    bool handle(const QKeyEvent &event);
    // The jump target of the second key of a "g" sequence, among the pages the user may see.
    std::optional<QString> navPathFor(const QString &key) const;

    void classBegin() override {}
    void componentComplete() override { attach(); }

signals:
    void locationChanged();
    void paletteRequested();
    // posVariant: the sale screen's variant of the help sheet.
    void helpRequested(bool posVariant);
    // The back key with no page back action: the shell's back chain.
    void backRequested();

private:
    void showHelp();
    QStringList roles() const;
    LocationNavigator *navigator() const;

    QString m_location;
    KeyHandlerRegistration m_registration;
    std::optional<qint64> m_gPressedAt;
    Clock m_clock;
    RolesSource m_roles;
    LocationNavigator *m_navigator = nullptr;
};

} // namespace tillora
