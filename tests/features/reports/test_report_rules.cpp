// The reports views' rules by tables: the period toggle's labels, weights, prefill and pick,
// the trend bars, the tax rates, the reports page's period caption, figure layout and the two
// locations it builds.
#include "fixtures.h"
#include "view_rig.h"

#include "core/router/route.h"
#include "core/services/translations.h"
#include "features/reports/screens/reports_screen_state.h"
#include "features/reports/widgets/report_rules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Gives each revenue its own ISO day, counting up from 2025-03-01, so list order is date order and
// a date tells which revenue it came from: {10, 20} becomes 2025-03-01 with 10 and 2025-03-02 with
// 20. An empty list gives no days.
QList<DailyTrendDay> trend(const QList<double> &revenues)
{
    QList<DailyTrendDay> days;
    QDate day(2025, 3, 1);
    for (double revenue : revenues) {
        days.append({day.toString(Qt::ISODate), revenue});
        day = day.addDays(1);
    }
    return days;
}

} // namespace

// Qt Test pairs the slots by name: a slot ending in "_data" fills a table, and the slot without
// the suffix runs once per row. The name and type in a QFETCH must match those in addColumn, or
// the run aborts. The rules are called directly, with no screen or server behind them.
class TestReportRules : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;

    // Looks the key up when called, so it needs the translator from initTestCase; without one, Qt
    // hands back the key itself. A test that fetches a column named "text" hides this function in
    // its own body.
    static QString text(const char *key) { return QCoreApplication::translate("tillora", key); }

private slots:
    void initTestCase()
    {
        // Held in a member so that the translator outlives this method: the tables below expect
        // English words such as "This week".
        m_translator = installEnglish();
        // Fixes the default locale, so text formatted through a default QLocale does not change
        // with the machine's settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void strictDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("full") << "2025-01-05" << QDate(2025, 1, 5);
        QTest::newRow("one-digit month") << "2025-1-05" << QDate();
        QTest::newRow("one-digit day") << "2025-01-5" << QDate();
        // The shape is right, but February 2025 ends on the 28th, so the calendar is checked as
        // well.
        QTest::newRow("no such day") << "2025-02-30" << QDate();
        QTest::newRow("time attached") << "2025-01-05T00:00:00Z" << QDate();
        // Ten characters with both dashes in place: a check of length and dashes alone would
        // accept it.
        QTest::newRow("signed") << "+025-01-05" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void strictDays()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        // A refused text has no value and is turned into an invalid QDate, which is what the
        // table's QDate() rows hold; two invalid dates compare equal.
        QCOMPARE(reports::strictDay(text).value_or(QDate()), day);
    }

    void toggleButtons_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("customLabel");
        QTest::newRow("today") << "today" << "" << "" << "today" << "Custom";
        QTest::newRow("custom range") << "custom" << "2025-01-05" << "2025-01-20" << "custom" << "Jan 05 - Jan 20";
        // One missing end is enough to fall back to the plain label; half a range is not shown.
        QTest::newRow("custom without days") << "custom" << "" << "2025-01-20" << "custom" << "Custom";
        QTest::newRow("custom, one-digit day") << "custom" << "2025-01-5" << "2025-01-20" << "custom" << "Custom";
        // A fixed period never shows days, whatever the state holds.
        QTest::newRow("week with old days") << "week" << "2025-01-05" << "2025-01-20" << "week" << "Custom";
    }
    void toggleButtons()
    {
        QFETCH(QString, period);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, selected);
        QFETCH(QString, customLabel);
        const QVariantList buttons = ReportRules::periodButtons(period, from, to);
        QStringList keys, chosen;
        for (const QVariant &b : buttons) {
            keys.append(b.toMap().value("key").toString());
            if (b.toMap().value("selected").toBool())
                chosen.append(b.toMap().value("key").toString());
        }
        // The order matters as well as the set: custom must come last, because the checks below
        // take it with last(). A mismatch returns here, before an empty list could be read.
        QCOMPARE(keys, QStringList({"today", "week", "month", "custom"}));
        // Comparing with a list of one proves that exactly one button is selected, not just that
        // the right one is.
        QCOMPARE(chosen, QStringList{selected});
        const QVariantMap custom = buttons.last().toMap();
        QCOMPARE(custom.value("label").toString(), customLabel);
        QVERIFY(custom.value("icon").toBool());
        QVERIFY(!buttons.first().toMap().value("icon").toBool());
        // The weight follows the plain label, also while the button shows days.
        QCOMPARE(custom.value("weight").toInt(), reports::periodWeight(text("common.custom"), true));
    }

    // The rows fit length plus 2, with a floor of 7, and 3 more for the custom button: "This week"
    // gives 9 + 2 = 11, "Custom" gives 6 + 2 + 3 = 11, and "Own" gives 7 + 3 = 10.
    void weights_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<int>("weight");
        QTest::newRow("3 characters") << "Day" << false << 7;
        QTest::newRow("9 characters") << "This week" << false << 11;
        QTest::newRow("custom, 6 characters") << "Custom" << true << 11;
        QTest::newRow("custom, short") << "Own" << true << 10;
        QTest::newRow("empty") << "" << false << 7;
    }
    void weights()
    {
        QFETCH(QString, label);
        QFETCH(bool, custom);
        QFETCH(int, weight);
        QCOMPARE(reports::periodWeight(label, custom), weight);
    }

    void prefillAndPick()
    {
        QCOMPARE(ReportRules::customPrefill("2025-01-05", "2025-01-20").toMap(),
                 QVariantMap({{"start", "2025-01-05"}, {"end", "2025-01-20"}}));
        // One end that is not a strict day makes the whole prefill null, so a caller gets both
        // days or nothing.
        QVERIFY(ReportRules::customPrefill("2025-1-05", "2025-01-20").isNull());
        QVERIFY(ReportRules::customPrefill("2025-01-05", "").isNull());
        // The picker answers local midnights; the days go out zero-padded.
        const QVariant start = QDateTime(QDate(2025, 2, 3), QTime(0, 0));
        const QVariant end = QDateTime(QDate(2025, 2, 9), QTime(0, 0));
        // The keys differ by direction: the prefill uses "start" and "end", the picked range
        // "from" and "to".
        QCOMPARE(ReportRules::pickedRange(start, end).toMap(),
                 QVariantMap({{"from", "2025-02-03"}, {"to", "2025-02-09"}}));
        QVERIFY(ReportRules::pickedRange(QVariant(), QVariant()).isNull());
    }

    void trendBars_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QList<double>>("revenues");
        QTest::addColumn<QList<double>>("fractions");
        // The last 14 of 30 days start at index 16, so the peak at index 3 has no bar but still
        // sets the scale: 10 / 100 = 0.1 for each bar drawn.
        QList<double> month(30, 10);
        month[3] = 100; // an early peak, not drawn
        QTest::newRow("month of 30: last 14, scaled to the early peak")
            << "month" << month << QList<double>(14, 0.1);
        // Revenues run from 10 to 200 and the last seven are 140 to 200, so the fractions go from
        // 140 / 200 = 0.7 up to 1.0.
        QList<double> custom;
        for (int i = 1; i <= 20; ++i)
            custom.append(i * 10);
        QTest::newRow("custom of 20: last 7") << "custom" << custom
                                              << QList<double>{0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0};
        QTest::newRow("all zero: stubs") << "week" << QList<double>{0, 0, 0} << QList<double>{0.04, 0.04, 0.04};
        // The 2 is raised as well: 2 / 100 = 0.02 lies under the smallest fraction, 0.04.
        QTest::newRow("negative: a stub") << "today" << QList<double>{-50, 100, 2}
                                          << QList<double>{0.04, 1.0, 0.04};
        // Dividing by the plain maximum would give -5 / -5 = 1, a full bar for a negative day.
        QTest::newRow("all negative") << "today" << QList<double>{-5, -10} << QList<double>{0.04, 0.04};
        QTest::newRow("empty") << "today" << QList<double>{} << QList<double>{};
    }
    void trendBars()
    {
        QFETCH(QString, period);
        QFETCH(QList<double>, revenues);
        QFETCH(QList<double>, fractions);
        const QList<DailyTrendDay> days = trend(revenues);
        const QList<reports::TrendBar> bars = reports::trendBars(days, period, "en");
        // Sizes come first, since the loop indexes fractions by the bar's position.
        QCOMPARE(bars.size(), fractions.size());
        // Bars match the tail of the days: with 20 days and 7 bars, bar 0 belongs to day 13.
        // Fractions are compared with a tolerance because values such as 0.7 have no exact binary
        // form; a failure prints the bar's index.
        for (qsizetype i = 0; i < bars.size(); ++i) {
            QVERIFY2(qAbs(bars[i].fraction - fractions[i]) < 1e-9, qPrintable(QString::number(i)));
            // In list order: the last bar is the last day.
            QCOMPARE(bars[i].date, days[days.size() - bars.size() + i].date);
        }
        // With no days the scale is 1.0 rather than 0, so dividing by it stays defined.
        if (days.isEmpty())
            QCOMPARE(reports::trendScaleMax(days), 1.0);
    }

    void trendTexts_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("weekday");
        QTest::newRow("plain day") << "2025-03-10" << "en" << "MON";
        // The written date counts. Moved to a zone ahead of UTC by half an hour or more, this
        // moment would fall on Tuesday the 11th.
        QTest::newRow("Z time keeps its date") << "2025-03-10T23:30:00.000Z" << "en" << "MON";
        // In UTC this is 19:00 on Sunday the 9th, so a conversion would show SUN.
        QTest::newRow("offset keeps its date") << "2025-03-10T01:00:00+06:00" << "en" << "MON";
        // The expected text comes from QLocale itself, so the row follows the locale data of the
        // Qt in use.
        QTest::newRow("Bengali") << "2025-03-10" << "bn" << QLocale("bn").toString(QDate(2025, 3, 10), "ddd");
        QTest::newRow("other language writes English") << "2025-03-10" << "es" << "MON";
        QTest::newRow("one-digit day") << "2025-03-1" << "en" << "";
        QTest::newRow("not a date") << "yesterday" << "en" << "";
        // A valid date before the "T" is not enough: a time that does not parse leaves the weekday
        // empty.
        QTest::newRow("broken time") << "2025-03-10Tnoon" << "en" << "";
        QTest::newRow("empty") << "" << "en" << "";
    }
    void trendTexts()
    {
        QFETCH(QString, day);
        QFETCH(QString, language);
        QFETCH(QString, weekday);
        QCOMPARE(reports::trendWeekday(day, language), weekday);
    }

    // A bar's value keeps the real amount, sign included, even where its height is only a stub.
    // The minus must be the very first character, ahead of any currency sign; the rest of the
    // money format is left open.
    void trendValues()
    {
        const QList<reports::TrendBar> bars = reports::trendBars(trend({-12.5, 0}), "today", "en");
        QVERIFY(bars[0].value.contains("12.5"));
        QVERIFY(bars[0].value.startsWith('-'));
        QVERIFY(bars[1].value.contains('0'));
    }

    // Rates are already percentages, 7.5 and not 0.075, and a whole rate is written without
    // decimals.
    void taxRates_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("7.5") << 7.5 << "7.5%";
        QTest::newRow("5") << 5.0 << "5%";
        QTest::newRow("0") << 0.0 << "0%";
    }
    void taxRates()
    {
        QFETCH(double, rate);
        QFETCH(QString, text);
        QCOMPARE(reports::taxRateText(rate, "en"), text);
    }

    void taxCard()
    {
        TaxReport report;
        // The two rows add up to 1200 taxable and 85 tax, far from the totals set below, so a
        // total computed from the rows would show.
        report.breakdown = {{7.5, 1000, 75}, {5, 200, 10}};
        // Totals that do not add up stay the server's.
        report.totalTaxable = 999;
        report.totalTax = 1;
        const QVariantList rows = ReportRules::taxRows(QVariant::fromValue(report));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].toMap().value("rate").toString(), "7.5%");
        QCOMPARE(rows[1].toMap().value("rate").toString(), "5%");
        const QVariantMap totals = ReportRules::taxTotals(QVariant::fromValue(report));
        QVERIFY(totals.value("taxable").toString().contains("999"));
        QVERIFY(totals.value("tax").toString().contains('1'));
        // 85 is 75 + 10, the sum of the rows; finding it here would mean that the total had been
        // recomputed.
        QVERIFY(!totals.value("tax").toString().contains("85"));
        // A variant that holds no report gives no rows instead of failing.
        QVERIFY(ReportRules::taxRows(QVariant()).isEmpty());
        const QVariantMap texts = ReportRules::taxTexts("VAT");
        QCOMPARE(texts.value("title").toString(), "VAT breakdown");
        QCOMPARE(texts.value("tax").toString(), "VAT collected");
    }

    void periodLabels_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        // The day is not padded here, unlike the toggle button, which writes "Jan 05" for the same
        // date.
        QTest::newRow("custom") << "custom" << "2025-01-05" << "2025-01-20" << "en" << "Jan 5 - Jan 20";
        QTest::newRow("custom, Bengali")
            << "custom" << "2025-01-05" << "2025-01-20" << "bn"
            << QLocale("bn").toString(QDate(2025, 1, 5), "d MMM") + " - " +
                   QLocale("bn").toString(QDate(2025, 1, 20), "d MMM");
        // Texts that are not strict days are shown as they stand, where the toggle button falls
        // back to "Custom".
        QTest::newRow("custom, hand-made texts") << "custom" << "2025-1-5" << "soon" << "en" << "2025-1-5 - soon";
        QTest::newRow("custom without texts") << "custom" << "" << "" << "en" << "Custom";
        QTest::newRow("week") << "week" << "" << "" << "en" << "This week";
        QTest::newRow("month") << "month" << "" << "" << "en" << "This month";
        // An unknown period reads as today, so a hand-made location still gets a caption.
        QTest::newRow("anything else") << "year" << "" << "" << "en" << "Today";
    }
    void periodLabels()
    {
        QFETCH(QString, period);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, language);
        QFETCH(QString, label);
        QCOMPARE(reports::periodLabel(period, from, to, language), label);
    }

    // Both limits belong to the wider layout: 1152 is already "row" and 768 already "side". The
    // rows at 1151.9 and 767.9 show that fractional widths are not rounded up.
    void figureLayouts_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("layout");
        QTest::newRow("1152") << 1152.0 << "row";
        QTest::newRow("1151.9") << 1151.9 << "side";
        QTest::newRow("768") << 768.0 << "side";
        QTest::newRow("767.9") << 767.9 << "stacked";
    }
    void figureLayouts()
    {
        QFETCH(double, width);
        QFETCH(QString, layout);
        QCOMPARE(reports::figureLayout(width), layout);
        // The gap has its own limit at 640, apart from the layout's. These two checks do not use
        // the row's width and simply repeat for each row.
        QCOMPARE(reports::figureGap(640), 16);
        QCOMPARE(reports::figureGap(639.9), 12);
    }

    void locations()
    {
        // Every key and value encoded on its own: a hand-made text stays one value.
        QCOMPARE(reports::productSalesLocation("2025-01-05T00:00:00.000Z", "2025-01-20T23:59:59.999Z", "custom",
                                               "&period=x", "C++"),
                 "/reports/product-sales?from=2025-01-05T00%3A00%3A00.000Z&to=2025-01-20T23%3A59%3A59.999Z"
                 "&period=custom&customFrom=%26period%3Dx&customTo=C%2B%2B");
        // Empty days keep their keys in the query, with nothing after the "=".
        QCOMPARE(reports::reportsLocation("week", "", ""), "/reports?period=week&customFrom=&customTo=");
        // The round trip shows why the encoding matters: a raw "&period=x" would end customFrom
        // early and add a second "period" to the query.
        const Location back = Location::parse(reports::reportsLocation("custom", "&period=x", "2025-01-20"));
        QCOMPARE(back.queryValue("period"), std::optional<QString>("custom"));
        QCOMPARE(back.queryValue("customFrom"), std::optional<QString>("&period=x"));
    }
};

// Q_OBJECT in a .cpp needs the generated .moc included after the class; without it the link fails
// for want of the meta-object.
QTEST_MAIN(TestReportRules)
#include "test_report_rules.moc"
