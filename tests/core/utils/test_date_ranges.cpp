// The calendar helpers behind the sales, report and expense bounds, and the lenient figures of
// report answers.
#include "core/utils/date_ranges.h"
#include "domain/lenient_number.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace tillora;

// Qt Test calls a slot ending in "_data" first, then runs the slot of the same name once per row.
// A column's name and type must therefore agree with the QFETCH that reads it, and a renamed
// column has to be renamed in both places.
class TestDateRanges : public QObject {
    Q_OBJECT

private slots:
    // A Sunday, a Saturday, the 1st of a month and a year end.
    void calendarSteps_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("sunday");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("january");
        // The day is itself a Sunday, so it must come back unchanged: "on or before" includes the
        // day given.
        QTest::newRow("sunday") << QDate(2025, 3, 9) << QDate(2025, 3, 9) << QDate(2025, 3, 1) << QDate(2025, 1, 1);
        // Saturday is the longest way back, six days from the 15th to the 9th.
        QTest::newRow("saturday") << QDate(2025, 3, 15) << QDate(2025, 3, 9) << QDate(2025, 3, 1) << QDate(2025, 1, 1);
        QTest::newRow("wednesday") << QDate(2025, 3, 12) << QDate(2025, 3, 9) << QDate(2025, 3, 1) << QDate(2025, 1, 1);
        // 1 April 2025 is a Tuesday, so its Sunday lies two days back in March while the first of
        // the month stays in April. The two helpers must not be derived from each other.
        QTest::newRow("1st of a month") << QDate(2025, 4, 1) << QDate(2025, 3, 30) << QDate(2025, 4, 1)
                                        << QDate(2025, 1, 1);
        // 2 January 2025 is a Thursday; four days back gives 29 December 2024, yet the start of
        // the year stays in 2025.
        QTest::newRow("across a year end")
            << QDate(2025, 1, 2) << QDate(2024, 12, 29) << QDate(2025, 1, 1) << QDate(2025, 1, 1);
    }

    void calendarSteps()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, sunday);
        QFETCH(QDate, first);
        QFETCH(QDate, january);
        QCOMPARE(sundayOnOrBefore(day), sunday);
        QCOMPARE(firstOfMonth(day), first);
        QCOMPARE(firstOfYear(day), january);
        // Wall-clock bounds, written with "Z" and never shifted.
        QCOMPARE(shopBound(startOfShopDay(day)), day.toString(Qt::ISODate) + "T00:00:00.000Z");
        // The upper bound is the last millisecond of the same day, not midnight of the next, so it
        // suits a comparison that includes its end.
        QCOMPARE(shopBound(endOfShopDay(day)), day.toString(Qt::ISODate) + "T23:59:59.999Z");
    }

    void parseYmd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day"); // invalid: nothing
        QTest::newRow("padded") << "2025-01-05" << QDate(2025, 1, 5);
        QTest::newRow("unpadded") << "2025-1-5" << QDate(2025, 1, 5);
        // Month 13 counts as one month past December 2025, hence January 2026 and not a refusal.
        QTest::newRow("month 13 rolls into the next year") << "2025-13-01" << QDate(2026, 1, 1);
        QTest::newRow("day 32 rolls into the next month") << "2025-01-32" << QDate(2025, 2, 1);
        // February 2025 has 28 days, so day 30 lies two days beyond its end and lands on 2 March.
        QTest::newRow("30 February") << "2025-02-30" << QDate(2025, 3, 2);
        QTest::newRow("day 0 is the day before the 1st") << "2025-03-0" << QDate(2025, 2, 28);
        QTest::newRow("slashes") << "05/01/2025" << QDate();
        QTest::newRow("two parts") << "2025-01" << QDate();
        QTest::newRow("four parts") << "2025-01-05-1" << QDate();
        QTest::newRow("not a number") << "2025-Jan-05" << QDate();
        QTest::newRow("a fraction") << "2025-01-5.5" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // An empty part is refused and not read as 0; under the rolling rule a month 0 would give
        // a date in December 2024.
        QTest::newRow("empty part") << "2025--05" << QDate();
        // The day does not fit in 32 bits. It must give nothing, not a date computed from a
        // wrapped number.
        QTest::newRow("too large") << "2025-1-99999999999" << QDate();
    }

    void parseYmd()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        // The namespace is spelled out because inside the class the plain name finds this test
        // slot first.
        const std::optional<QDate> parsed = tillora::parseYmd(text);
        // An invalid date in the table stands for "nothing", so this comparison fails both when
        // bad text is accepted and when good text is refused. It also comes before the value is
        // read.
        QCOMPARE(parsed.has_value(), day.isValid());
        if (parsed)
            QCOMPARE(*parsed, day);
    }

    void lenientNumbers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<double>("asDouble");
        QTest::addColumn<qint64>("asInt");
        QTest::newRow("number") << QJsonValue(12.5) << 12.5 << qint64(12);
        QTest::newRow("integer") << QJsonValue(7) << 7.0 << qint64(7);
        // Rounding down would give -4; cutting off the fraction gives -3.
        QTest::newRow("negative truncates toward zero") << QJsonValue(-3.7) << -3.7 << qint64(-3);
        QTest::newRow("text") << QJsonValue("12.9") << 12.9 << qint64(12);
        QTest::newRow("text with blanks") << QJsonValue(" 80.25 ") << 80.25 << qint64(80);
        QTest::newRow("exponent text") << QJsonValue("1e3") << 1000.0 << qint64(1000);
        QTest::newRow("not a number") << QJsonValue("abc") << 0.0 << qint64(0);
        QTest::newRow("empty text") << QJsonValue("") << 0.0 << qint64(0);
        QTest::newRow("null") << QJsonValue() << 0.0 << qint64(0);
        // Undefined is what QJsonObject returns for an absent key, so a missing field reads as
        // zero just like a null one.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0.0 << qint64(0);
        // A boolean is not converted: true gives 0, not 1.
        QTest::newRow("true") << QJsonValue(true) << 0.0 << qint64(0);
        QTest::newRow("object") << QJsonValue(QJsonObject{{"a", 1}}) << 0.0 << qint64(0);
        QTest::newRow("array") << QJsonValue(QJsonArray{1}) << 0.0 << qint64(0);
        // The double keeps its third decimal, so any rounding to cents is left to the caller.
        QTest::newRow("unrounded money") << QJsonValue(1250.555) << 1250.555 << qint64(1250);
    }

    void lenientNumbers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(double, asDouble);
        QFETCH(qint64, asInt);
        // The qualified name is needed because the fetched local variable hides the function.
        QCOMPARE(tillora::asDouble(value), asDouble);
        QCOMPARE(tillora::asInt(value), asInt);
    }
};

QTEST_GUILESS_MAIN(TestDateRanges)
#include "test_date_ranges.moc"
