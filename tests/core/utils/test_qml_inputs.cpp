/*
 * Checks that a value coming from QML turns into optional text: nothing for undefined or null, and
 * otherwise the value as a string, even an empty one.
 */
#include "core/utils/qml_inputs.h"

#include <QTest>

using namespace tillora;

Q_DECLARE_METATYPE(std::optional<QString>)

class TestQmlInputs : public QObject {
    Q_OBJECT

private slots:
    void optionalTexts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("undefined") << QVariant() << std::optional<QString>();
        // This variant is valid and holds a null pointer, unlike the empty one above, so testing
        // isValid alone would miss it.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << std::optional<QString>();
        QTest::newRow("empty text stays") << QVariant(QString()) << std::optional<QString>(QString());
        QTest::newRow("date text") << QVariant(QStringLiteral("2026-01-05")) << std::optional<QString>("2026-01-05");
        QTest::newRow("number as text") << QVariant(7) << std::optional<QString>("7");
    }

    void optionalTexts()
    {
        QFETCH(QVariant, value);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(optionalText(value), text);
    }
};

QTEST_GUILESS_MAIN(TestQmlInputs)
#include "test_qml_inputs.moc"
