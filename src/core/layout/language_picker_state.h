#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <functional>
#include <QtQml/qqmlregistration.h>

namespace tillora {

struct LanguageOption {
    QString code;
    QString shortLabel;
    QString nativeName;
    QString englishName;
};

// The nine interface languages, in menu order.
const QList<LanguageOption> &languageOptions();
// The language code of a locale in its canonical form ("bn_BD" → "bn", "iw" → "he").
QString canonicalLanguageCode(const QString &locale);
// The option shown on the trigger: the code's row, else English.
const LanguageOption &currentLanguageOption(const QString &code);

// What the language picker shows, and the switch. Follows the translation layer's locale.
class LanguagePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentCode READ currentCode NOTIFY changed)
    Q_PROPERTY(QString shortLabel READ shortLabel NOTIFY changed)
    // [{ code, shortLabel, nativeName, englishName, nameFamily, selected }]; nameFamily: the face the names are
    // drawn in (the language's own script face, empty for the body face)
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(bool menuOpen READ menuOpen WRITE setMenuOpen NOTIFY menuOpenChanged)

public:
    using LocaleSource = std::function<QString()>;
    using LocaleSwitch = std::function<void(const QString &code)>;

    // Defaults: the app's Translations.
    explicit LanguagePickerState(QObject *parent = nullptr);
    void setLocaleAccess(LocaleSource current, LocaleSwitch switchTo);

    QString currentCode() const;
    QString shortLabel() const { return currentLanguageOption(currentCode()).shortLabel; }
    QVariantList options() const;
    bool menuOpen() const { return m_menuOpen; }
    void setMenuOpen(bool open);

    // Closes the menu; switches only to another language.
    Q_INVOKABLE void select(const QString &code);

signals:
    void changed();
    void menuOpenChanged();

private:
    LocaleSource m_current;
    LocaleSwitch m_switch;
    bool m_menuOpen = false;
};

} // namespace tillora
