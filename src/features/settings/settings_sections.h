#pragma once

#include "domain/user_info.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tillora {

// One section of the settings area as its navigation shows it; the texts are translated when the record is made.
struct SettingsSectionDef {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(int icon MEMBER icon)
public:
    QString id;
    QString title;
    QString description;
    int icon = 0; // a code point of the icon font

    friend bool operator==(const SettingsSectionDef &, const SettingsSectionDef &) = default;
};

namespace settings_sections {
inline const QString kWorkspace = QStringLiteral("workspace");
inline const QString kPreferences = QStringLiteral("preferences");
inline const QString kRules = QStringLiteral("rules");
inline const QString kAccount = QStringLiteral("account");
} // namespace settings_sections

// The sections a user is offered, in catalogue order: workspace (owner or admin), preferences, rules (owner),
// account. No user counts as neither. Titles follow the language of the moment of the call.
QList<SettingsSectionDef> settingsSectionsFor(const std::optional<UserInfo> &user);

// The tax settings' title with the organisation's own word for tax ("" without a user, tax settings or label).
QString trParamsTax(const std::optional<UserInfo> &user);

} // namespace tillora
