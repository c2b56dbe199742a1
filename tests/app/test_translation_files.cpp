// Every interface language beside English carries the same texts: each key of en.json, none more, with the same
// placeholders, so no screen falls back to English or shows a raw "{{name}}" in another language.
#include "core/services/translations.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

using namespace tillora;

namespace {

const QString kSourceDir = QStringLiteral(TILLORA_SOURCE_DIR "/assets/translations");

QJsonObject readObject(const QString &path, QString *problem)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be read");
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        *problem = QStringLiteral("is not valid JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset);
    else if (!doc.isObject())
        *problem = QStringLiteral("is not a JSON object");
    return doc.object();
}

// How often each named placeholder occurs, as trParams fills them: "{{count}} of {{total}}".
QMap<QString, int> placeholders(const QString &text)
{
    static const QRegularExpression token(QStringLiteral("\\{\\{([A-Za-z_][A-Za-z0-9_]*)\\}\\}"));
    QMap<QString, int> found;
    for (auto m = token.globalMatch(text); m.hasNext();)
        ++found[m.next().captured(1)];
    return found;
}

// Braces left over once the well-formed placeholders are taken out: "{count}" or "{{count}" that trParams would
// never fill.
int strayBraces(QString text)
{
    static const QRegularExpression token(QStringLiteral("\\{\\{[A-Za-z_][A-Za-z0-9_]*\\}\\}"));
    text.remove(token);
    return int(text.count(QLatin1Char('{')) + text.count(QLatin1Char('}')));
}

QString describe(const QMap<QString, int> &counts)
{
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts.append(QStringLiteral("%1×%2").arg(it.key()).arg(it.value()));
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QLatin1Char(' '));
}

} // namespace

class TestTranslationFiles : public QObject {
    Q_OBJECT

    QJsonObject m_english;

private slots:
    void initTestCase()
    {
        QString problem;
        m_english = readObject(kSourceDir + QStringLiteral("/en.json"), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("en.json ") + problem));
        QVERIFY(!m_english.isEmpty());
    }

    // Only the files that exist are checked, so a language can land before the others.
    void everyFileHasTheEnglishKeysAndPlaceholders_data()
    {
        QTest::addColumn<QString>("code");
        const QStringList files = QDir(kSourceDir).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            const QString code = file.chopped(5);
            if (code != QLatin1String("en"))
                QTest::newRow(qPrintable(code)) << code;
        }
    }

    void everyFileHasTheEnglishKeysAndPlaceholders()
    {
        QFETCH(QString, code);
        QVERIFY2(Translations::isSupported(code), qPrintable(code + QStringLiteral(".json is no interface language")));
        QString problem;
        const QJsonObject texts = readObject(kSourceDir + QLatin1Char('/') + code + QStringLiteral(".json"), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(code + QStringLiteral(".json ") + problem));

        QStringList faults;
        for (auto it = m_english.begin(); it != m_english.end(); ++it) {
            if (!texts.contains(it.key())) {
                faults.append(QStringLiteral("missing: ") + it.key());
                continue;
            }
            const QJsonValue value = texts.value(it.key());
            if (!value.isString() || value.toString().trimmed().isEmpty()) {
                faults.append(QStringLiteral("not a text: ") + it.key());
                continue;
            }
            const QString english = it.value().toString();
            const QString text = value.toString();
            if (placeholders(text) != placeholders(english))
                faults.append(QStringLiteral("placeholders of %1: %2, English has %3")
                                  .arg(it.key(), describe(placeholders(text)), describe(placeholders(english))));
            else if (strayBraces(text) != strayBraces(english))
                faults.append(QStringLiteral("malformed placeholder in ") + it.key());
        }
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (!m_english.contains(it.key()))
                faults.append(QStringLiteral("not in English: ") + it.key());
        }
        // Every fault is listed (a failure message alone is cut short), then counted.
        for (const QString &fault : std::as_const(faults))
            qWarning().noquote() << code + QStringLiteral(".json: ") + fault;
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("%1.json has %2 faults, listed above").arg(code).arg(faults.size())));
    }

    // The shipped resource, not the source tree, is what the app reads: every file there loads and answers its own
    // texts rather than the English fallback.
    void everyFileIsShippedAndRead_data() { everyFileHasTheEnglishKeysAndPlaceholders_data(); }

    void everyFileIsShippedAndRead()
    {
        QFETCH(QString, code);
        QString problem;
        const QJsonObject texts = readObject(kSourceDir + QLatin1Char('/') + code + QStringLiteral(".json"), &problem);
        QVERIFY(problem.isEmpty());
        JsonTranslator translator;
        translator.loadLanguage(code, Translations::kDefaultDirectory);
        QCOMPARE(translator.language(), code);
        int own = 0;
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            QCOMPARE(translator.text(it.key()), it.value().toString());
            if (it.value().toString() != m_english.value(it.key()).toString())
                ++own;
        }
        // Names, signs and codes may read the same in every language; most texts may not.
        QVERIFY2(own > texts.size() / 2,
                 qPrintable(QStringLiteral("%1 of %2 texts differ from English").arg(own).arg(texts.size())));
    }
};

QTEST_MAIN(TestTranslationFiles)
#include "test_translation_files.moc"
