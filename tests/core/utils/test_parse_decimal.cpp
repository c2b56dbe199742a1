/*
 * Checks which typed texts parseDecimal takes as a number and which it refuses. Plain ASCII digits
 * with at most one point are accepted, and a minus only where the caller allows it, so forms that
 * a general number parser would take, such as 1e3 or inf, give no value.
 */
#include "core/utils/parse_decimal.h"

#include <QTest>

using namespace tillora;

class TestParseDecimal : public QObject {
    Q_OBJECT

private slots:
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowSign");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("value");
        QTest::newRow("digits") << "42" << false << true << 42.0;
        QTest::newRow("fraction") << "19.50" << false << true << 19.5;
        QTest::newRow("leading point") << ".5" << false << true << 0.5;
        QTest::newRow("trailing point") << "3." << false << true << 3.0;
        QTest::newRow("signed where allowed") << "-2.5" << true << true << -2.5;
        QTest::newRow("signed where not") << "-2.5" << false << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << false << 0.0;
        QTest::newRow("inf") << "inf" << false << false << 0.0;
        QTest::newRow("nan") << "nan" << false << false << 0.0;
        QTest::newRow("comma") << "1,5" << false << false << 0.0;
        QTest::newRow("leading blank") << " 1" << false << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << false << 0.0;
        QTest::newRow("empty") << "" << false << false << 0.0;
        QTest::newRow("point alone") << "." << false << false << 0.0;
        QTest::newRow("sign alone") << "-" << true << false << 0.0;
        QTest::newRow("Bengali digits") << QString::fromUtf8("\u09E7\u09E8") << false << false << 0.0;
        // 400 nines lie beyond the largest double, about 1.8e308, so the text is refused rather
        // than turned into infinity.
        QTest::newRow("overflow") << QString(400, QLatin1Char('9')) << false << false << 0.0;
    }

    void typedNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowSign);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        const auto parsed = parseDecimal(text, allowSign);
        QCOMPARE(parsed.has_value(), accepted);
        // The value is read only when there is one; the 0.0 in the refused rows just fills the
        // column.
        if (accepted)
            QCOMPARE(*parsed, value);
    }
};

QTEST_GUILESS_MAIN(TestParseDecimal)
#include "test_parse_decimal.moc"
