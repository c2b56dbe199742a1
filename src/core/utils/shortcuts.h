#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

namespace tillora {

// One keyboard shortcut of the application: its id (its label's translation key is
// "shortcuts." followed by the id), its chord string (see key_matcher.h; alternatives are
// written " | ", key sequences with spaces) and the group it is listed under.
struct ShortcutSpec {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString keys MEMBER keys CONSTANT)
    Q_PROPERTY(QString scope MEMBER scope CONSTANT)
public:
    QString id;
    QString keys;
    // "global", "nav", "posSearch", "posCart", "posActions", "payment" or "lists".
    QString scope;

    bool operator==(const ShortcutSpec &) const = default;
};

// Every shortcut, in table order.
const QList<ShortcutSpec> &shortcutTable();

// The rows by id, built once at first use.
const QHash<QString, ShortcutSpec> &kShortcuts();

// The chord string of a shortcut. An id the table lacks is a programming error: throws
// std::invalid_argument "unknown shortcut: <id>".
QString shortcutKeys(const QString &id);

// The rows of one scope in table order; empty for a scope no row has.
QList<ShortcutSpec> shortcutsIn(const QString &scope);

} // namespace tillora

Q_DECLARE_METATYPE(tillora::ShortcutSpec)
