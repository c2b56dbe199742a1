/*
 * Loads interface texts from JSON and serves them to Qt through an installed translator.
 * Translations picks the language, has JsonTranslator load it, then installs the translator and
 * tells the QML engine and its listeners about a switch. Lookups may come from other threads, so
 * the text tables are guarded by a read-write lock. initialize is meant to run before views ask
 * for texts; setLocale handles later changes.
 */
#include "translations.h"

#include "core/utils/money.h"
#include "core/utils/rtl_language.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"
#include "platform/shared_instance_impl.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>

namespace tillora {

const QStringList Translations::kSupportedLocales = {
    QStringLiteral("en"), QStringLiteral("bn"), QStringLiteral("hi"), QStringLiteral("ne"), QStringLiteral("ar"),
    QStringLiteral("ur"), QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("pt"),
};

JsonTranslator::JsonTranslator(QObject *parent) : QTranslator(parent) {}

JsonTranslator::~JsonTranslator()
{
    // Qt's translator list belongs to the application object, so there is nothing to leave once
    // that is gone.
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(this);
}

QString JsonTranslator::language() const
{
    QReadLocker lock(&m_lock);
    return m_language;
}

QHash<QString, QString> JsonTranslator::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TranslationLoadError(QStringLiteral("cannot read %1").arg(path).toStdString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw TranslationLoadError(QStringLiteral("%1 is not a JSON object").arg(path).toStdString());
    QHash<QString, QString> texts;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Values that are not strings, nested objects included, are skipped without an error; keys
        // must therefore be flat, such as "payment.title".
        if (it.value().isString())
            texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

void JsonTranslator::loadLanguage(const QString &language, const QString &directory)
{
    // Both files are read into locals before the lock is taken. A throw leaves the current texts
    // untouched, and readers wait only for the moves below.
    QHash<QString, QString> english = readFile(directory + QStringLiteral("/en.json"));
    QHash<QString, QString> texts;
    const QString path = directory + QLatin1Char('/') + language + QStringLiteral(".json");
    // For English the second table stays empty and lookups go straight to m_english.
    if (language != QLatin1String("en") && QFile::exists(path))
        texts = readFile(path);
    QWriteLocker lock(&m_lock);
    m_english = std::move(english);
    m_texts = std::move(texts);
    m_language = language;
}

// Qt asks this while installing and sends no LanguageChange for an empty translator, so the
// English table has to count: it is the only filled one when the language is English.
bool JsonTranslator::isEmpty() const
{
    QReadLocker lock(&m_lock);
    return m_english.isEmpty() && m_texts.isEmpty();
}

QString JsonTranslator::text(const QString &key) const
{
    QReadLocker lock(&m_lock);
    const auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd())
        return *it;
    // A missing key gives a null string, which Qt takes as not translated and so shows the key
    // itself.
    return m_english.value(key);
}

QString JsonTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText)
        return {};
    return text(QString::fromUtf8(sourceText));
}

Translations::Translations(Preferences &preferences, QString directory, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_directory(std::move(directory))
{
}

Translations::~Translations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

void Translations::initialize(const QString &startLocale)
{
    // With "fr" stored and "bn" as startLocale the result is "bn"; with "de" as startLocale it is
    // "en". The fallback is not written to the preferences.
    QString language = m_preferences.getString(kLocaleKey).value_or(QString());
    if (!isSupported(language))
        language = isSupported(startLocale) ? startLocale : QStringLiteral("en");
    // Loading comes before installing, so a throw here leaves no translator installed by this
    // call.
    m_translator.loadLanguage(language, m_directory);
    if (!m_installed) {
        QCoreApplication::installTranslator(&m_translator);
        m_installed = true;
    }
}

void Translations::attachEngine(QQmlEngine *engine) { m_engine = engine; }

bool Translations::rightToLeft() const { return isRtlLanguage(locale()); }

QString Translations::currentLocale()
{
    const Translations *translations = shared();
    return translations ? translations->locale() : QStringLiteral("en");
}

QString Translations::figuresLanguage()
{
    return figuresLanguageOf(currentLocale());
}

bool Translations::setLocale(const QString &language)
{
    if (!isSupported(language))
        return false;
    // The current language skips the reload and the signals, but is still saved below: it may have
    // come from startLocale and never been stored.
    if (language != m_translator.language()) {
        try {
            m_translator.loadLanguage(language, m_directory);
        } catch (const std::exception &e) {
            // The previous language stays in place.
            ErrorReporter::report(e, QStringLiteral("Translations.setLocale"));
            return false;
        }
        // Installing again sends LanguageChange, so C++ texts are re-read too.
        QCoreApplication::removeTranslator(&m_translator);
        QCoreApplication::installTranslator(&m_translator);
        m_installed = true;
        // The engine is held by a QPointer, so one that was never attached or is already destroyed
        // is skipped.
        if (m_engine)
            m_engine->retranslate();
        // Emitted last, when the new texts are loaded and installed, so that receivers can
        // translate again at once.
        emit localeChanged();
    }
    // The write's result is not passed on: true means the language is in use, not that it reached
    // the disk.
    m_preferences.setString(kLocaleKey, language);
    return true;
}

template class SharedInstance<Translations>;

QString interfaceLanguage()
{
    const Translations *translations = Translations::shared();
    const QString language = translations ? translations->locale() : QString();
    // A facility that exists but has not loaded a language yet reports an empty code, which also
    // becomes "en".
    return language.isEmpty() ? QStringLiteral("en") : language;
}

} // namespace tillora
