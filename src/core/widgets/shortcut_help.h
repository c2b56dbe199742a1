#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// One line of the shortcut help: its label in the current language and its chord string.
struct ShortcutHelpRow {
    QString label;
    QString keys;
    bool operator==(const ShortcutHelpRow &) const = default;
};

struct ShortcutHelpSection {
    QString scope;
    QList<ShortcutHelpRow> rows; // never empty
};

// The heading tile of a section: its glyph, the tile's fill and the glyph's colour. Global
// shortcuts show a command key, navigation a compass, the sale screen's a cart, payment a card;
// any other scope a grey keyboard.
struct ShortcutSectionTile {
    char32_t icon;
    QString fill;
    QString ink;
};
ShortcutSectionTile shortcutSectionTile(const QString &scope);

// The sections the help sheet lists, in order: on the sale screen posSearch, posCart,
// posActions, payment, global, nav; elsewhere global, nav, lists. Quick-tender rows stand for
// the shop's quick-pay tenders (of the market of `country`) and are left out beyond them; their
// label names the tender. A section without rows is left out.
QList<ShortcutHelpSection> shortcutHelpSections(bool forPos, const std::optional<QString> &country);

// What the help sheet shows, for the signed-in user's market, read each time it is asked.
class ShortcutHelpState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool forPos READ forPos WRITE setForPos NOTIFY changed)
    // [{scope, titleKey, countText, icon, tileColor, iconColor, rows: [{label, keys}]}]
    Q_PROPERTY(QVariantList sections READ sections NOTIFY changed)
public:
    static constexpr int kSheetWidth = 448;
    static constexpr int kFullWidthBelow = 640;

    explicit ShortcutHelpState(QObject *parent = nullptr) : QObject(parent) {}
    bool forPos() const { return m_forPos; }
    void setForPos(bool forPos);
    QVariantList sections() const;
    // Builds the sections again (the user or the language may have changed since).
    Q_INVOKABLE void reload() { emit changed(); }
    Q_INVOKABLE static double sheetWidth(double windowWidth)
    {
        return windowWidth >= kFullWidthBelow ? kSheetWidth : windowWidth;
    }

signals:
    void changed();

private:
    bool m_forPos = false;
};

// The key texts of a chord string, for the KeyCaps view: KeyCapTexts.of("mod+k") is
// [["Ctrl", "k"]] (["⌘", "k"] on macOS).
class KeyCapTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit KeyCapTexts(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QVariantList of(const QString &keys) const;
};

} // namespace tillora
