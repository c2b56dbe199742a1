// The dashboard's pure rules as tables: the attention rows, the seven-day fill and the mini
// chart, the takings card's figures and layout, the quick-action tiles, and where the border
// light is drawn.
#include "core/services/translations.h"
#include "features/home/utils/attention.h"
#include "features/home/utils/trend.h"
#include "features/home/widgets/border_sweep.h"
#include "features/home/widgets/quick_actions.h"
#include "features/home/widgets/today_hero.h"

#include "fixtures.h"
#include "view_rig.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QFile>
#include <QTest>
#include <QtMath>

using namespace tillora;
using namespace tillora::testing;

// Feeds fixed inputs to the functions that work out the dashboard's content, and compares what
// they return with figures worked out by hand. Most checks run as Qt Test tables: a slot ending in
// _data fills named columns, and the slot of the same name runs once per row, fetching them by
// those names. The small builders in the unnamed namespace keep the rows short and turn results
// into lists that compare easily. Two checks go further down: one looks up icon codes in the
// bundled font, the other paints the border light into an image and reads its pixels.
Q_DECLARE_METATYPE(AttentionInput)
Q_DECLARE_METATYPE(QList<AttentionRow>)

namespace {

// Sets the date text exactly as given, so a row can pass a key with a time part or a badly formed
// one.
DailyTrendDay day(const QString &date, double revenue)
{
    DailyTrendDay d;
    d.date = date;
    d.totalRevenue = revenue;
    return d;
}

// The result is dereferenced without a check, so pass only fields that form a real date and time.
// Noon is the default; the rows about midnight give their own hour and minute.
DateTime shopAt(int y, int m, int d, int h = 12, int min = 0)
{
    return *DateTime::fromUtcFields(y, m, d, h, min);
}

// Dates and values are split into two lists so that a failed comparison shows whether the days or
// the amounts are wrong.
QStringList keys(const QList<TrendDay> &week)
{
    QStringList out;
    for (const TrendDay &d : week)
        out << d.date;
    return out;
}

QList<double> values(const QList<TrendDay> &week)
{
    QList<double> out;
    for (const TrendDay &d : week)
        out << d.value;
    return out;
}

// Expenses are 40 in every summary made here. That gives the profit rows their meaning: with a
// total profit of 80 and no net profit the expected figure is 80, not 80 - 40.
ReportSummary summary(double revenue, qint64 count, std::optional<double> net, double totalProfit = 0,
                      double untracked = 0)
{
    ReportSummary s;
    s.totalRevenue = revenue;
    s.saleCount = count;
    s.netProfit = net;
    s.totalProfit = totalProfit;
    s.totalExpenses = 40;
    s.untrackedRevenue = untracked;
    return s;
}

} // namespace

class TestHomeRules : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;

private slots:
    // The translator is held by the class because it must stay alive while the tests run; texts
    // such as YESTERDAY are compared in English.
    void initTestCase()
    {
        m_translator = installEnglish();
    }

    void attentionRows_data()
    {
        QTest::addColumn<AttentionInput>("input");
        QTest::addColumn<QList<AttentionRow>>("rows");
        using K = AttentionKind;
        QTest::newRow("nothing") << AttentionInput{} << QList<AttentionRow>{};
        // The input gives low stock before out of stock, {4, 1}, while the rows come the other way
        // round: outOfStock with 1, then lowStock with 4. A row is kind, count, amount, and a part
        // that does not apply stays empty.
        QTest::newRow("all six in order")
            << AttentionInput{2, true, AttentionDue{3, 1250.5}, AttentionStock{4, 1}, 99.0}
            << QList<AttentionRow>{{K::unsynced, 2, {}}, {K::closeDay, {}, {}}, {K::customersDue, 3, 1250.5},
                                   {K::outOfStock, 1, {}}, {K::lowStock, 4, {}}, {K::supplierDue, {}, 99.0}};
        // The amount decides whether the customers row appears, not the number of customers: 0
        // customers with 150.0 due still give a row.
        QTest::newRow("due carried by queued credit alone keeps a count of 0")
            << AttentionInput{0, false, AttentionDue{0, 150.0}, std::nullopt, std::nullopt}
            << QList<AttentionRow>{{K::customersDue, 0, 150.0}};
        // The reverse case: 5 customers with 0.0 due give no row, and neither does a supplier due
        // of 0.0.
        QTest::newRow("no due amount, no row")
            << AttentionInput{0, false, AttentionDue{5, 0.0}, std::nullopt, 0.0} << QList<AttentionRow>{};
        QTest::newRow("low 3, out 0: low only")
            << AttentionInput{0, false, std::nullopt, AttentionStock{3, 0}, std::nullopt}
            << QList<AttentionRow>{{K::lowStock, 3, {}}};
        QTest::newRow("close day after unsynced")
            << AttentionInput{1, true, std::nullopt, std::nullopt, std::nullopt}
            << QList<AttentionRow>{{K::unsynced, 1, {}}, {K::closeDay, {}, {}}};
    }
    void attentionRows()
    {
        QFETCH(AttentionInput, input);
        QFETCH(QList<AttentionRow>, rows);
        // Rows are compared as text and in order, so a failure prints readable rows. A field that
        // toString leaves out would not be compared.
        const QList<AttentionRow> got = buildAttention(input);
        QStringList a, b;
        for (const AttentionRow &r : got)
            a << r.toString();
        for (const AttentionRow &r : rows)
            b << r.toString();
        QCOMPARE(a, b);
    }

    void fillWeek_data()
    {
        QTest::addColumn<QList<DailyTrendDay>>("trend");
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<double>>("values");
        const QStringList march{"2025-03-01", "2025-03-02", "2025-03-03", "2025-03-04",
                                "2025-03-05", "2025-03-06", "2025-03-07"};
        QTest::newRow("empty: seven zeros") << QList<DailyTrendDay>{} << shopAt(2025, 3, 7) << march
                                            << QList<double>{0, 0, 0, 0, 0, 0, 0};
        // Two entries fall on 7 March, 5 and then 7, and the later one replaces the earlier rather
        // than adding to it. The 9 under 2025-3-6 is lost because the key has no leading zeros, so
        // 6 March stays at 0.
        QTest::newRow("time part cut, later row wins, outside ignored, odd date matches nothing")
            << QList<DailyTrendDay>{day("2025-03-07T18:00:00Z", 5), day("2025-03-07", 7), day("2025-02-20", 100),
                                    day("2025-3-6", 9), day("2025-03-01", 1)}
            << shopAt(2025, 3, 7) << march << QList<double>{1, 0, 0, 0, 0, 0, 7};
        // The week ends on the day of now and reaches back six days: from 3 March 2025 to 25
        // February, with 28 February fourth in the list.
        QTest::newRow("month boundary") << QList<DailyTrendDay>{day("2025-02-28", 3)} << shopAt(2025, 3, 3, 0, 5)
                                        << QStringList{"2025-02-25", "2025-02-26", "2025-02-27", "2025-02-28",
                                                       "2025-03-01", "2025-03-02", "2025-03-03"}
                                        << QList<double>{0, 0, 0, 3, 0, 0, 0};
        // One minute into the new year the last bar is already 1 January, and the 8 sold on 31
        // December sits just before it.
        QTest::newRow("year boundary, just after midnight")
            << QList<DailyTrendDay>{day("2025-12-31", 8)} << shopAt(2026, 1, 1, 0, 1)
            << QStringList{"2025-12-26", "2025-12-27", "2025-12-28", "2025-12-29", "2025-12-30", "2025-12-31",
                           "2026-01-01"}
            << QList<double>{0, 0, 0, 0, 0, 8, 0};
    }
    void fillWeek()
    {
        QFETCH(QList<DailyTrendDay>, trend);
        QFETCH(DateTime, now);
        QFETCH(QStringList, keys);
        QFETCH(QList<double>, values);
        // The qualifiers are needed: this slot hides the free function fillWeek, and the fetched
        // locals keys and values hide the helpers of the same names.
        const QList<TrendDay> week = tillora::fillWeek(trend, now);
        QCOMPARE(::keys(week), keys);
        QCOMPARE(::values(week), values);
    }

    void miniTrendScalesClampsAndLabels()
    {
        // miniTrend takes no clock, yet an unreadable date falls back to the current weekday, so
        // this clock has to live as long as the calls below.
        ManualClock clock(QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC)); // a Friday
        // Ten days, 1 to 10 March, of which the chart keeps the last seven. Bar i is therefore
        // days[i + 3]: the 25, 250 and 0 set below land on bars 4, 5 and 6, and the unreadable
        // date on bar 1.
        QList<TrendDay> days;
        for (int i = 0; i < 10; ++i)
            days.append({QStringLiteral("2025-03-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 0});
        days[7].value = 25;
        days[8].value = 250;
        days[9].value = 0;
        days[4].date = QStringLiteral("not a date");
        const MiniTrendModel full = miniTrend(days, "en", false);
        QCOMPARE(full.bars.size(), 7); // the last seven
        QCOMPARE(full.bars.at(4).fraction, 0.1); // 25 / 250, floored
        QCOMPARE(full.bars.at(5).fraction, 1.0);
        QCOMPARE(full.bars.at(6).fraction, 0.1); // today at 0: a highlighted stub
        // The last bar counts as today by its position: its date is 10 March although the clock
        // stands at 7 March.
        QVERIFY(full.bars.at(6).today);
        QVERIFY(!full.bars.at(5).today);
        // 2025-03-10 is a Monday; the unreadable key takes the current weekday (Friday).
        QCOMPARE(full.bars.at(6).label, QLocale(QStringLiteral("en")).dayName(1, QLocale::NarrowFormat));
        // Qt numbers weekdays from Monday as 1, so 5 is Friday.
        QCOMPARE(full.bars.at(1).label, QLocale(QStringLiteral("en")).dayName(5, QLocale::NarrowFormat));
        QVERIFY(full.showsYesterday);
        QCOMPARE(full.yesterdayCaption, QStringLiteral("YESTERDAY"));
        // Yesterday is the bar before the last, days[8] with 250.
        QVERIFY(full.yesterdayValue.contains(QStringLiteral("250")));

        // The third argument asks for the compact form, which drops the yesterday figure even
        // though the days for it are there.
        const MiniTrendModel compact = miniTrend(days, "en", true);
        QVERIFY(!compact.showsYesterday);
        QVERIFY(miniTrend({}, "en", false).bars.isEmpty());
        // A single day has no day before it, so there is no yesterday to show.
        QVERIFY(!miniTrend({{QStringLiteral("2025-03-01"), 5}}, "en", false).showsYesterday);

        // Small values keep the scale at 1.
        const MiniTrendModel small = miniTrend({{"2025-03-06", 0.5}, {"2025-03-07", 1}}, "en", false);
        QCOMPARE(small.bars.at(0).fraction, 0.5);
        QCOMPARE(small.bars.at(1).fraction, 1.0);

        // Bengali: the money in Bengali digits; the weekday letters are the interface language's.
        const MiniTrendModel bn = miniTrend(days, "bn", false);
        QVERIFY(bn.yesterdayValue.contains(QChar(0x09E8))); // Bengali digit two
        // Urdu, whose locale has only Latin narrow weekday names, writes Urdu letters.
        JsonTranslator urdu;
        urdu.loadLanguage(QStringLiteral("ur"), Translations::kDefaultDirectory);
        // Qt asks the translator installed last first, so Urdu wins for this one call. It is taken
        // out again before the comparisons, because a failed one leaves the function at once.
        QCoreApplication::installTranslator(&urdu);
        const MiniTrendModel ur = miniTrend(days, "ur", false);
        QCoreApplication::removeTranslator(&urdu);
        QCOMPARE(ur.bars.at(6).label, QString::fromUtf8("پ")); // Monday
        QCOMPARE(ur.bars.at(1).label, QString::fromUtf8("ج")); // Friday
    }

    void heroValues_data()
    {
        QTest::addColumn<std::optional<ReportSummary>>("summary");
        QTest::addColumn<int>("queuedCount");
        QTest::addColumn<double>("queuedTotal");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<std::optional<double>>("takings");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<std::optional<double>>("profit");
        QTest::addColumn<bool>("noSales");
        QTest::addColumn<bool>("figuresLoading");
        // With no summary yet, takings and profit are empty rather than 0, and noSales stays
        // false: nothing is known until the first answer.
        QTest::newRow("first load") << std::optional<ReportSummary>() << 0 << 0.0 << true << std::optional<double>()
                                    << qint64(0) << std::optional<double>() << false << true;
        // Queued sales add to the server's figures: 0 + 300 taken and 0 + 2 sales. Having them is
        // enough to clear the no-sales state.
        QTest::newRow("two queued, none on the server")
            << std::optional<ReportSummary>(summary(0, 0, 0.0)) << 2 << 300.0 << false
            << std::optional<double>(300.0) << qint64(2) << std::optional<double>(0.0) << false << false;
        // An untracked revenue of 50 changes neither the takings nor the profit, and the missing
        // net profit falls back to a total profit of 0.
        QTest::newRow("no sales yet") << std::optional<ReportSummary>(summary(0, 0, std::nullopt, 0, 50)) << 0 << 0.0
                                      << false << std::optional<double>(0.0) << qint64(0)
                                      << std::optional<double>(0.0) << true << false;
        // A net profit that is present is used even when negative: -20, not the total of 80.
        QTest::newRow("net profit wins") << std::optional<ReportSummary>(summary(500, 3, -20.0, 80)) << 0 << 0.0
                                         << false << std::optional<double>(500.0) << qint64(3)
                                         << std::optional<double>(-20.0) << false << false;
        // The queued sale lifts takings to 500 + 10 and the count to 3 + 1, while profit stays at
        // the summary's 80.
        QTest::newRow("total profit without net") << std::optional<ReportSummary>(summary(500, 3, std::nullopt, 80))
                                                  << 1 << 10.0 << false << std::optional<double>(510.0) << qint64(4)
                                                  << std::optional<double>(80.0) << false << false;
    }
    void heroValues()
    {
        QFETCH(std::optional<ReportSummary>, summary);
        QFETCH(int, queuedCount);
        QFETCH(double, queuedTotal);
        QFETCH(bool, loading);
        TodayHeroInput in;
        in.summary = summary;
        in.queued = {queuedCount, queuedTotal, 0};
        in.loading = loading;
        in.now = shopAt(2025, 3, 7);
        in.windowWidth = 1000;
        const TodayHeroValues v = todayHeroValues(in);
        // QTEST compares with the column of that name in the current row, so these strings must
        // match the ones in heroValues_data.
        QTEST(v.takings, "takings");
        QTEST(v.saleCount, "count");
        QTEST(v.profit, "profit");
        QTEST(v.noSalesYet, "noSales");
        QTEST(v.figuresLoading, "figuresLoading");
        QCOMPARE(v.trendLoading, loading);
    }

    // One input is changed step by step, so each check builds on the settings above it.
    void heroLayoutAndWeek()
    {
        TodayHeroInput in;
        in.now = shopAt(2025, 3, 7);
        in.trend = QList<DailyTrendDay>{day("2025-03-06", 42)};
        in.windowWidth = 767;
        QCOMPARE(todayHeroValues(in).layout, TodayHeroLayout::compact);
        in.windowWidth = 768;
        QCOMPARE(todayHeroValues(in).layout, TodayHeroLayout::wide);
        // The width is still 768 here, so this shows that an error takes precedence over the wide
        // layout.
        in.hasSummaryError = true;
        QCOMPARE(todayHeroValues(in).layout, TodayHeroLayout::error);
        // Once a trend is held the yesterday figure is always there, 0 for a day not reported.
        QCOMPARE(todayHeroValues(in).yesterday, std::optional<double>(42));
        // An empty list still counts as a held trend: the week is filled with seven zero days, and
        // yesterday reads 0 instead of being absent.
        in.trend = QList<DailyTrendDay>{};
        QCOMPARE(todayHeroValues(in).yesterday, std::optional<double>(0));
        QCOMPARE(todayHeroValues(in).week->size(), 7);
    }

    // A star after a key marks a tile that carries the sweep; the order of the keys is checked
    // too.
    void quickActionTiles_data()
    {
        QTest::addColumn<bool>("canPos");
        QTest::addColumn<bool>("canProducts");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("owner") << true << true << true
                               << QStringList{"sell*", "receiveDue", "expense", "purchase", "product", "closeDay*"};
        QTest::newRow("cashier") << true << false << false << QStringList{"sell*", "receiveDue"};
        QTest::newRow("admin without pos") << false << true << true
                                           << QStringList{"expense", "purchase", "product", "closeDay*"};
        QTest::newRow("none") << false << false << false << QStringList{};
    }
    void quickActionTiles()
    {
        QFETCH(bool, canPos);
        QFETCH(bool, canProducts);
        QFETCH(bool, owner);
        QStringList got;
        for (const QuickActionTile &t : tillora::quickActionTiles(canPos, canProducts, owner))
            got << t.key + (t.sweep ? "*" : "");
        QTEST(got, "tiles");
    }

    void everyHomeGlyphIsInTheIconFont()
    {
        QFile file(QStringLiteral(":/assets/fonts/lucide/lucide.ttf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QRawFont font(file.readAll(), 16);
        // These codes are listed by hand, so an icon used elsewhere on the page must be added here
        // to be checked. The tiles' own icons are read from the code below, with every permission
        // on so that none is left out.
        QList<int> used{0xE06F, 0xE052, 0xE15C, 0xE191, 0xE190, 0xE063, 0xE1B2, 0xE0B9, 0xE193, 0xE226,
                        0xE145, 0xE1A4, 0xE26A, 0xE129, 0xE15B, 0xE2A3, 0xE3E4};
        for (const QuickActionTile &t : tillora::quickActionTiles(true, true, true))
            used << t.icon;
        for (int code : used)
            QVERIFY2(font.supportsCharacter(uint(code)), qPrintable(QString::number(code, 16)));
    }

    // The arc's bright part sits 82 % of the way round clockwise from 3 o'clock at lap 0, and a
    // quarter lap moves it a quarter turn clockwise.
    void borderSweepPaintsTheArcWhereTheTurnSays()
    {
        const QSize size(200, 200);
        // Paints one frame on a fresh transparent image, so the alpha found comes from this lap
        // alone. Image y grows downwards, which makes a growing angle run clockwise.
        auto brightAt = [&](qreal lap, qreal clockwiseDegrees) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            HomeBorderSweepPainter::paintSweep(painter, size, QColor(Qt::red), lap);
            // Painting must be finished before the pixels are read.
            painter.end();
            // Walk out from the centre along the ray and take the strongest alpha on the ring.
            const qreal a = qDegreesToRadians(clockwiseDegrees);
            int best = 0;
            // From the centre, the edge is 100 pixels away straight across and about 141 at a
            // corner, so 80 to 145 covers the border at any angle. Points that fall outside the
            // image are skipped.
            for (qreal r = 80; r < 145; r += 0.5) {
                const QPoint p(qRound(100 + r * qCos(a)), qRound(100 + r * qSin(a)));
                if (QRect(QPoint(0, 0), size).contains(p))
                    best = std::max(best, qAlpha(image.pixel(p)));
            }
            return best;
        };
        // 0.80 of a turn is 288 degrees, just short of the bright part at about 295; 0.30 is 108
        // degrees, far from it, and must be nearly clear.
        QVERIFY(brightAt(0, 0.80 * 360) > 150);
        QVERIFY(brightAt(0, 0.30 * 360) < 20);
        // A quarter lap on, the same spot has moved to 288 + 90 - 360 = 18 degrees. Its old place
        // must have dimmed, since it now shows what lay at 198 degrees at lap 0.
        QVERIFY(brightAt(0.25, 0.80 * 360 + 90 - 360) > 150);
        QVERIFY(brightAt(0.25, 0.80 * 360) < 120);
    }
};

// The class is declared in a .cpp file, so the generated moc file has to be included after it or
// the program will not link.
QTEST_MAIN(TestHomeRules)
#include "test_home_rules.moc"
