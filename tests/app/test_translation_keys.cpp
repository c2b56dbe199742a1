// Every translation key the code uses has its English text.
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

class TestTranslationKeys : public QObject {
    Q_OBJECT

private slots:
    void everyKeyInTheCodeHasAnEnglishText()
    {
        const QString root = QStringLiteral(TILLORA_SOURCE_DIR);
        QFile file(root + QStringLiteral("/assets/translations/en.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonObject english = QJsonDocument::fromJson(file.readAll(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);

        // qsTr("a.b") and tr("a.b") in views and C++; trKey("a.b") marks a key kept for later use.
        static const QRegularExpression call(QStringLiteral(
            "(?:\\bqsTr|\\btr|\\btrKey|\\btrParams|\\btrCount|QT_TR_NOOP)\\(\\s*(?:QStringLiteral\\()?\"([^\"]+)\""));
        QStringList missing;
        int seen = 0;
        QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.qml"), QStringLiteral("*.cpp"),
                                                        QStringLiteral("*.h"), QStringLiteral("*.js")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile source(path);
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(source.readAll());
            for (auto m = call.globalMatch(text); m.hasNext();) {
                const QString key = m.next().captured(1);
                ++seen;
                if (!english.contains(key))
                    missing.append(QDir(root).relativeFilePath(path) + QStringLiteral(": ") + key);
            }
        }
        QVERIFY(seen > 0);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("keys without English text:\n") + missing.join('\n')));
    }

    // "<key>.one" is the singular form of key that trCount picks for a count of one: it has its key beside it, with the
    // same placeholders, so the two read alike but for the number.
    void everySingularFormHasItsKey()
    {
        QFile file(QStringLiteral(TILLORA_SOURCE_DIR "/assets/translations/en.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject english = QJsonDocument::fromJson(file.readAll()).object();
        static const QRegularExpression token(QStringLiteral("\\{\\{[A-Za-z_][A-Za-z0-9_]*\\}\\}"));
        const auto names = [](const QString &text) {
            QStringList found;
            for (auto m = token.globalMatch(text); m.hasNext();)
                found.append(m.next().captured());
            found.sort();
            return found;
        };
        int forms = 0;
        for (auto it = english.begin(); it != english.end(); ++it) {
            if (!it.key().endsWith(QLatin1String(".one")))
                continue;
            ++forms;
            const QString base = it.key().chopped(4);
            QVERIFY2(english.contains(base), qPrintable(it.key() + QStringLiteral(" has no ") + base));
            QCOMPARE(names(it.value().toString()), names(english.value(base).toString()));
        }
        QVERIFY(forms > 0);
    }

    void everyEnglishTextIsText()
    {
        QFile file(QStringLiteral(TILLORA_SOURCE_DIR "/assets/translations/en.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject english = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = english.begin(); it != english.end(); ++it)
            QVERIFY2(it.value().isString() && !it.value().toString().isEmpty(), qPrintable(it.key()));
    }
};

QTEST_GUILESS_MAIN(TestTranslationKeys)
#include "test_translation_keys.moc"
