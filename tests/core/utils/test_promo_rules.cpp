/*
 * Checks how a promotion's status follows from its price and its time window. The price is judged
 * first: one that is missing or gives no real discount leads to None whatever the dates are. Then
 * now is compared with the start and after that with the end, which gives Scheduled, Expired or
 * Active. The rows run against one fixed now, so the results do not depend on the machine's clock.
 */
#include "core/utils/promo_rules.h"

#include <QTest>

#include <limits>

using namespace tillora;

// Lets QVariant, and so a test data column, carry the status. The macro specialises a template, so
// it stands at global scope with the qualified name.
Q_DECLARE_METATYPE(tillora::PromoStatus)

namespace {

using Price = std::optional<double>;
using Day = std::optional<DateTime>;

// The result is dereferenced unchecked, so the text must be one that parseIso accepts.
DateTime shopTime(const char *iso)
{
    return *DateTime::parseIso(QString::fromLatin1(iso));
}

} // namespace

class TestPromoRules : public QObject {
    Q_OBJECT

private slots:
    void status_data()
    {
        QTest::addColumn<Price>("promoPrice");
        QTest::addColumn<double>("sellingPrice");
        QTest::addColumn<Day>("startsAt");
        QTest::addColumn<Day>("endsAt");
        QTest::addColumn<PromoStatus>("status");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const Day start = shopTime("2025-03-01T00:00:00.000Z");
        const Day end = shopTime("2025-03-31T23:59:59.999Z");
        const Day late = shopTime("2025-04-30T23:59:59.999Z");
        // now is 2025-03-15T12:00 throughout.
        QTest::newRow("no promotion price") << Price() << 100.0 << start << end << PromoStatus::None;
        // The promotion must be strictly below the selling price; 90 against 90 is no discount.
        QTest::newRow("same as selling price") << Price(90) << 90.0 << Day() << Day() << PromoStatus::None;
        QTest::newRow("above selling price") << Price(95) << 90.0 << Day() << Day() << PromoStatus::None;
        QTest::newRow("zero") << Price(0) << 90.0 << Day() << Day() << PromoStatus::None;
        QTest::newRow("negative") << Price(-5) << 90.0 << Day() << Day() << PromoStatus::None;
        QTest::newRow("NaN price") << Price(nan) << 90.0 << Day() << Day() << PromoStatus::None;
        // 80 is less than infinity, so comparing the prices alone would make this Active. The
        // selling price must be finite as well.
        QTest::newRow("infinite selling price") << Price(80) << inf << Day() << Day() << PromoStatus::None;
        QTest::newRow("NaN selling price") << Price(80) << nan << Day() << Day() << PromoStatus::None;
        QTest::newRow("open window") << Price(80) << 90.0 << Day() << Day() << PromoStatus::Active;
        QTest::newRow("inside window") << Price(80) << 90.0 << start << end << PromoStatus::Active;
        // A date built in place is wrapped in Day because the row must carry the column's exact
        // type.
        QTest::newRow("before start") << Price(80) << 90.0 << Day(shopTime("2025-03-16T00:00:00.000Z")) << end
                                      << PromoStatus::Scheduled;
        QTest::newRow("after end") << Price(80) << 90.0 << start << Day(shopTime("2025-03-14T23:59:59.999Z"))
                                   << PromoStatus::Expired;
        QTest::newRow("only an end, passed")
            << Price(80) << 90.0 << Day() << Day(shopTime("2025-03-15T11:59:59.999Z")) << PromoStatus::Expired;
        // Both ends belong to the window: a start or an end equal to now still gives Active.
        QTest::newRow("starts exactly now")
            << Price(80) << 90.0 << Day(shopTime("2025-03-15T12:00:00.000Z")) << Day() << PromoStatus::Active;
        QTest::newRow("ends exactly now")
            << Price(80) << 90.0 << Day() << Day(shopTime("2025-03-15T12:00:00.000Z")) << PromoStatus::Active;
        // Rounded to milliseconds this end would equal now and count as Active, so the comparison
        // has to keep microseconds.
        QTest::newRow("a microsecond past the end")
            << Price(80) << 90.0 << Day() << Day(shopTime("2025-03-15T11:59:59.999999Z")) << PromoStatus::Expired;
        // An end before its start: the start is judged first.
        QTest::newRow("reversed window, before its start")
            << Price(80) << 90.0 << Day(shopTime("2025-03-20T00:00:00.000Z")) << end << PromoStatus::Scheduled;
        QTest::newRow("reversed window, after its start")
            << Price(80) << 90.0 << Day(shopTime("2025-03-10T00:00:00.000Z"))
            << Day(shopTime("2025-03-05T23:59:59.999Z")) << PromoStatus::Expired;
        QTest::newRow("scheduled later") << Price(80) << 90.0 << Day(shopTime("2025-04-01T00:00:00.000Z")) << late
                                         << PromoStatus::Scheduled;
    }

    void status()
    {
        QFETCH(Price, promoPrice);
        QFETCH(double, sellingPrice);
        QFETCH(Day, startsAt);
        QFETCH(Day, endsAt);
        QFETCH(PromoStatus, status);
        const DateTime now = shopTime("2025-03-15T12:00:00.000Z");
        // The arguments are not in column order. Both dates have the same type, so swapping them
        // would still compile.
        QCOMPARE(promoStatus(now, endsAt, promoPrice, startsAt, sellingPrice), status);
    }
};

QTEST_GUILESS_MAIN(TestPromoRules)
#include "test_promo_rules.moc"
