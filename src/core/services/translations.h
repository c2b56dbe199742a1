#pragma once

#include "platform/shared_instance.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtQml/qqmlregistration.h>

#include <stdexcept>

class QQmlEngine;

namespace tillora {

class Preferences;

// The interface language code the formatters take ("bn", "en", ...); "en" before start-up chose one.
QString interfaceLanguage();

// A translation asset is missing or is not a JSON object of texts.
class TranslationLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Texts by dotted key ("payment.title") from the JSON assets. QML writes qsTr("common.cancel"),
// C++ tr("common.cancel"); the context is ignored. A key the language lacks falls back to the
// English text; a key English lacks too is shown as the key itself.
class JsonTranslator final : public QTranslator {
    Q_OBJECT
public:
    explicit JsonTranslator(QObject *parent = nullptr);
    // Leaves the application first: Qt's own threads (the network's, for its error texts)
    // translate through every installed translator, and the texts go before QTranslator's
    // destructor would take it out.
    ~JsonTranslator() override;

    // Loads "<dir>/en.json" and, for another language, "<dir>/<language>.json" when it
    // exists. Throws TranslationLoadError when English cannot be read, or when a language
    // file exists but is unreadable.
    void loadLanguage(const QString &language, const QString &directory);

    QString language() const;
    // The text for a key, or an empty text when neither the language nor English has it.
    QString text(const QString &key) const;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

    static QHash<QString, QString> readFile(const QString &path);

private:
    // A language switch replaces the texts while other threads may be reading them.
    mutable QReadWriteLock m_lock;
    QString m_language;
    QHash<QString, QString> m_texts;
    QHash<QString, QString> m_english;
};

// The app's translation facility: the current interface language, remembered across runs
// under the preference "locale", and a live switch that retranslates every view.
class Translations final : public QObject, public SharedInstance<Translations> {
    Q_OBJECT
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    // Whether the interface language writes right to left (isRtlLanguage): what the root view mirrors by.
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localeChanged)
    QML_ELEMENT
    QML_SINGLETON
public:
    // Interface languages in the order the language picker shows them.
    static const QStringList kSupportedLocales;
    static inline const QString kDefaultDirectory = QStringLiteral(":/assets/translations");
    static inline const QString kLocaleKey = QStringLiteral("locale");

    explicit Translations(Preferences &preferences, QString directory = kDefaultDirectory,
                          QObject *parent = nullptr);
    ~Translations() override;

    // Installs the translator with the remembered language, or startLocale when none was
    // chosen (or the stored one is not supported). Throws TranslationLoadError.
    void initialize(const QString &startLocale);

    // The engine whose bindings are re-evaluated on a switch.
    void attachEngine(QQmlEngine *engine);

    QString locale() const { return m_translator.language(); }
    bool rightToLeft() const;
    // Switches the language and remembers the choice; unsupported codes are ignored.
    Q_INVOKABLE bool setLocale(const QString &language);

    const JsonTranslator &translator() const { return m_translator; }

    static bool isSupported(const QString &language) { return kSupportedLocales.contains(language); }

    // The shared facility's interface language; "en" where there is none (before start-up, in
    // a test).
    static QString currentLocale();
    // The language figures (money, counts, dates) are written in: Bengali digits in Bengali,
    // Latin digits in every other language, so "bn" or "en".
    static QString figuresLanguage();

signals:
    void localeChanged();

private:
    Preferences &m_preferences;
    QString m_directory;
    JsonTranslator m_translator;
    QPointer<QQmlEngine> m_engine;
    bool m_installed = false;
};

} // namespace tillora
