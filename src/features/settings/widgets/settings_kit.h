#pragma once

#include "domain/user_info.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// The label of a role: the translation of "staff." + its wire value in lower case; where the translations have no
// text for it, the wire value with spaces for underscores. None gives "".
QString roleLabel(const std::optional<Role> &role);
// The labels of the roles in order, joined by " · "; none or an empty list gives "".
QString rolesLabel(const std::optional<QList<Role>> &roles);
// The footer line: "settings.copyright" with the local calendar year of the shared clock, upper-cased.
QString settingsCopyrightText();
// The cells of a row of a segmented control: `columns` when given and smaller than the number of options (grid mode,
// a short last row filled with empty cells), else every option in one row. At least one.
int segmentedColumns(int optionCount, std::optional<int> columns);

// Spacing of the settings cards: the wide flag selects the roomy values; it never changes content.
struct SettingsSpacing {
    static constexpr int contentInset(bool wide) { return wide ? 20 : 16; }
    static constexpr int headerGap(bool wide) { return wide ? 16 : 12; }
    static constexpr int surfaceInset(bool wide) { return wide ? 24 : 16; }
    // From this window width, hosts pass wide.
    static constexpr int kWideFrom = 768;
};

// What the settings card kit's views read from C++: spacing, role labels, the language options, the footer line.
// The views hold layout only.
class SettingsKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int wideFrom READ wideFrom CONSTANT)

public:
    explicit SettingsKit(QObject *parent = nullptr);

    int wideFrom() const { return SettingsSpacing::kWideFrom; }
    Q_INVOKABLE int contentInset(bool wide) const { return SettingsSpacing::contentInset(wide); }
    Q_INVOKABLE int headerGap(bool wide) const { return SettingsSpacing::headerGap(wide); }
    Q_INVOKABLE int surfaceInset(bool wide) const { return SettingsSpacing::surfaceInset(wide); }
    Q_INVOKABLE int segmentedColumns(int optionCount, int columns) const;

    // Wire values ("OWNER", …) of a UserInfo value in the user's order; [] for anything else.
    Q_INVOKABLE QStringList userRoles(const QVariant &user) const;
    Q_INVOKABLE QString roleLabel(const QString &wire) const;
    Q_INVOKABLE QString rolesLabel(const QStringList &wires) const;
    // [{ code, label }] of the interface languages in the picker's order, labelled by their native names.
    Q_INVOKABLE QVariantList languageOptions() const;
    // The language code of the interface locale ("bn_BD" → "bn").
    Q_INVOKABLE QString currentLanguage() const;
    // Switches the interface language (again on the current one: the choice is stored anew).
    Q_INVOKABLE void selectLanguage(const QString &code) const;
    Q_INVOKABLE QString copyrightText() const { return settingsCopyrightText(); }
    // The translation of key with its "{{name}}" placeholders filled from params. Views call it inside a binding
    // that also reads qsTr, so a language switch fills it anew.
    Q_INVOKABLE QString trParams(const QString &key, const QVariantMap &params) const;
};

} // namespace tillora
