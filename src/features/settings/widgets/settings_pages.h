#pragma once

#include "domain/store_info.h"
#include "domain/user_info.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// The interface sounds switch of the settings and profile screens ("sound_enabled"). Read when the screen is made:
// missing is on, and any stored value but true is off (the sound player then stays silent too).
class SoundSetting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    explicit SoundSetting(QObject *parent = nullptr);
    bool enabled() const { return m_enabled; }
    // Shown at once, then written; a failed write shows nothing (the store keeps it in memory and reports).
    Q_INVOKABLE void setEnabled(bool enabled);

    static bool readStored();

signals:
    void changed();

private:
    bool m_enabled = true;
};

// The first store of the list whose id is the active one; none when nothing matches.
std::optional<StoreInfo> activeStoreOf(const QList<StoreInfo> &stores, const std::optional<QString> &activeStoreId);

// Page margins of the settings and profile pages, in three steps (below 768, from 768, from 1024).
int settingsPageMargin(double windowWidth);

// The single-section pages by their id (compared exactly): the title and which body the page shows.
namespace settings_pages {
inline const QString kPreferences = QStringLiteral("preferences");
inline const QString kShopClock = QStringLiteral("shop-clock");
inline const QString kDiscountLimit = QStringLiteral("discount-limit");
inline const QString kTax = QStringLiteral("tax");
inline const QString kDevices = QStringLiteral("devices");
inline const QString kProfile = QStringLiteral("profile");
} // namespace settings_pages
// The page's body: one of the ids above, or "" for an id no page knows (an empty page).
QString sectionPageBody(const QString &id);
// The translated page title; "settings.title" for an unknown id.
QString sectionPageTitle(const QString &id, const std::optional<UserInfo> &user);

// The page rules for views, as the QML singleton "SettingsPages".
class SettingsPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SettingsPages(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QString body(const QString &id) const { return sectionPageBody(id); }
    // Titled for the signed-in user (the tax page carries the organisation's word for tax).
    Q_INVOKABLE QString title(const QString &id) const;
    Q_INVOKABLE int pageMargin(double windowWidth) const { return settingsPageMargin(windowWidth); }
};

// One row of the narrow settings list.
struct SettingsListRowDef {
    QString key;   // names the row ("activeStore", "printers", …)
    QString title; // translated
    int icon = 0;
    QRgb accent = 0;
    QString value; // "" shows none
    QString path;  // where a tap leads; empty for the security row, which opens the PIN dialog
    bool opensSecurityPin = false;
};

struct SettingsListGroupDef {
    QString key;
    QString title; // translated
    QList<SettingsListRowDef> rows;
};

// The narrow settings list for a user: workspace (owner or admin), preferences, rules (owner), account, each row with
// its value. `printers`: whether a printer is stored, none before the first read. `language`: the interface locale.
QList<SettingsListGroupDef> settingsListGroups(const std::optional<UserInfo> &user,
                                               const std::optional<StoreInfo> &activeStore,
                                               std::optional<bool> printers, const QString &language);

// What the narrow settings list shows, rebuilt whenever the session, the interface language or the printer profiles
// change. It follows the printer profiles for as long as it lives.
class SettingsListState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // [{ key, title, rows: [{ key, title, icon, accent, value, path, opensSecurityPin }] }]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // Whether a printer is stored; undefined before the first read.
    Q_PROPERTY(QVariant printersSet READ printersSet NOTIFY changed)

public:
    explicit SettingsListState(QObject *parent = nullptr);
    QVariantList groups() const;
    QVariant printersSet() const { return m_printers ? QVariant(*m_printers) : QVariant(); }
    int printerLoads() const { return m_loads; }

signals:
    void changed();

private:
    void loadPrinters();

    std::optional<bool> m_printers;
    int m_loads = 0;
};

} // namespace tillora
