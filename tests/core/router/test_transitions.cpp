/*
 * Checks which way a navigation counts as going, and which page motion and scroll behaviour follow
 * from that. Arrivals are recorded in Journey, which is shared static state: each arrival is
 * compared with the one before to give lateral, deeper or back. shellMotion and fadeMotion turn a
 * direction into numbers, and the page builders do both steps, since building a page also records
 * the arrival. The order of calls within a test is therefore part of the test.
 */
#include "core/router/transitions.h"
#include "core/theme/app_motion.h"
#include "platform/motion_settings.h"

#include <QTest>

using namespace tillora;

namespace {

RouteState stateFor(const QString &location)
{
    return RouteState{Location::parse(location), QString(), {}};
}

// The tests look at the page around the screen and not at the screen, so a placeholder will do.
ScreenBuilder screen()
{
    return placeholderScreen(QStringLiteral("AnyScreen"), QStringLiteral("nav.home"));
}

} // namespace

class TestTransitions : public QObject {
    Q_OBJECT

private slots:
    // A location left over from an earlier test would act as the page we come from and change the
    // first move.
    void init() { Journey::reset(); }
    // Runs after a failed test too, so reduced motion set up by one test does not reach the next.
    void cleanup() { AppMotion::instance().attach(nullptr); }

    void movesFollowTheParentPages_data()
    {
        QTest::addColumn<QStringList>("locations");
        QTest::addColumn<QString>("move");
        QTest::newRow("first page") << QStringList{"/products"} << "lateral";
        QTest::newRow("list to form") << QStringList{"/products", "/products/new"} << "deeper";
        QTest::newRow("form to list") << QStringList{"/products/new", "/products"} << "back";
        QTest::newRow("sideways") << QStringList{"/products", "/sales"} << "lateral";
        // Only the paths are compared: /products is the parent of /products/new whatever the
        // queries say.
        QTest::newRow("queries do not count")
            << QStringList{"/products?status=low", "/products/new?barcode=1"} << "deeper";
        QTest::newRow("payment to purchase") << QStringList{"/purchases/7/pay", "/purchases/7"} << "back";
        QTest::newRow("purchase to payment") << QStringList{"/purchases/7", "/purchases/7/pay"} << "deeper";
        // returnTo decodes to /reports?period=week, so the report that opened the sale counts as
        // its parent and going there is a step back.
        QTest::newRow("back along returnTo")
            << QStringList{"/sales/1?returnTo=%2Freports%3Fperiod%3Dweek", "/reports?period=week"} << "back";
        QTest::newRow("deeper from the opener")
            << QStringList{"/reports?period=week", "/sales/1?returnTo=%2Freports%3Fperiod%3Dweek"} << "deeper";
        // Neither sale is the parent of the other, so the move is sideways.
        QTest::newRow("sibling details") << QStringList{"/sales/1", "/sales/2"} << "lateral";
        // The third arrival repeats the second and must not be judged anew, or "deeper" would turn
        // into "lateral".
        QTest::newRow("same location again keeps the move")
            << QStringList{"/products", "/products/new", "/products/new"} << "deeper";
        // The second arrival is a step back; changing only the query afterwards is a new move, and
        // it is lateral.
        QTest::newRow("query change of the same page")
            << QStringList{"/products/new", "/products?status=all", "/products?status=low"} << "lateral";
    }

    void movesFollowTheParentPages()
    {
        QFETCH(QStringList, locations);
        QFETCH(QString, move);
        // Only the move of the last arrival is checked; the earlier ones set the scene.
        for (const QString &location : locations)
            Journey::arriveAt(location);
        QCOMPARE(moveName(Journey::move()), move);
        QVERIFY(Journey::isArriving(locations.last()));
    }

    void shellMotions_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<bool>("arriving");
        QTest::addColumn<double>("fromScale");
        QTest::addColumn<double>("toScale");
        QTest::addColumn<double>("fromOpacity");
        QTest::addColumn<int>("opacityMs");
        // Expected scales mirror each other: a deeper page grows from 0.94 and shrinks to 0.94
        // when left by going back, while the page beneath goes to 0.96 and returns from there.
        // When the scale changes, the fade-in is done after 224 of the 320 ms; a lateral arrival
        // fades over all 320.
        QTest::newRow("lateral arriving") << "lateral" << true << 1.0 << 1.0 << 0.0 << 320;
        QTest::newRow("lateral leaving") << "lateral" << false << 1.0 << 1.0 << 1.0 << 0;
        QTest::newRow("deeper arriving") << "deeper" << true << 0.94 << 1.0 << 0.0 << 224;
        QTest::newRow("deeper leaving") << "deeper" << false << 1.0 << 0.96 << 1.0 << 0;
        QTest::newRow("back arriving") << "back" << true << 0.96 << 1.0 << 0.0 << 224;
        QTest::newRow("back leaving") << "back" << false << 1.0 << 0.94 << 1.0 << 0;
    }

    void shellMotions()
    {
        QFETCH(QString, move);
        QFETCH(bool, arriving);
        QFETCH(double, fromScale);
        QFETCH(double, toScale);
        QFETCH(double, fromOpacity);
        QFETCH(int, opacityMs);
        const Move m = move == QStringLiteral("deeper") ? Move::deeper
                       : move == QStringLiteral("back") ? Move::back
                                                        : Move::lateral;
        const PageMotion motion = shellMotion(m, arriving);
        QCOMPARE(motion.durationMs, 320);
        QCOMPARE(motion.fromScale, fromScale);
        QCOMPARE(motion.toScale, toScale);
        QCOMPARE(motion.fromOpacity, fromOpacity);
        // Holds for leaving pages as well: they stay opaque, with an opacity time of 0, and do not
        // fade out.
        QCOMPARE(motion.toOpacity, 1.0);
        QCOMPARE(motion.opacityMs, opacityMs);
        // The curve is compared only where the scale changes. The extra parentheses keep the
        // commas of the list from splitting the macro's arguments.
        if (m != Move::lateral)
            QCOMPARE(motion.scaleCurve, (QList<double>{0.215, 0.61, 0.355, 1.0}));
        if (arriving)
            QCOMPARE(motion.opacityCurve, (QList<double>{0.0, 0.0, 0.58, 1.0}));
    }

    // Unlike a shell page, a fading page also goes to opacity 0 when it leaves.
    void fadeMotionsFadeBothWays()
    {
        const PageMotion in = fadeMotion(true);
        const PageMotion out = fadeMotion(false);
        QCOMPARE(in.durationMs, 300);
        QCOMPARE(in.fromOpacity, 0.0);
        QCOMPARE(in.toOpacity, 1.0);
        QCOMPARE(out.durationMs, 300);
        QCOMPARE(out.fromOpacity, 1.0);
        QCOMPARE(out.toOpacity, 0.0);
        QCOMPARE(in.fromScale, 1.0);
    }

    void shellPagesRestoreOnlyOnABackArrival()
    {
        // Each call of the same builder is a new arrival. The path here is list, form, list,
        // sales, list: only the third arrival is a step back, so only that one restores its scroll
        // offset.
        const PageBuilder page = shellPage(screen());
        PageSpec list = page(stateFor(QStringLiteral("/products")));
        QCOMPARE(list.kind, PageKind::shell);
        QVERIFY(list.arriving);
        QVERIFY(!list.restoreScroll);
        const PageSpec form = page(stateFor(QStringLiteral("/products/new")));
        QCOMPARE(form.move, Move::deeper);
        QCOMPARE(form.enter, shellMotion(Move::deeper, true));
        QVERIFY(!form.restoreScroll);
        list = page(stateFor(QStringLiteral("/products")));
        QCOMPARE(list.move, Move::back);
        QVERIFY(list.restoreScroll);
        QCOMPARE(list.enter.fromScale, 0.96);
        // Sideways to a page seen before: it starts at the top.
        QVERIFY(!page(stateFor(QStringLiteral("/sales"))).restoreScroll);
        // /products has been visited twice by now, but it is reached sideways from /sales, so
        // having been seen is not enough to restore.
        QVERIFY(!page(stateFor(QStringLiteral("/products"))).restoreScroll);
    }

    void fadePagesRecordTheirArrivalToo()
    {
        const PageSpec splash = fadePage(screen())(stateFor(QStringLiteral("/splash")));
        QCOMPARE(splash.kind, PageKind::fade);
        QCOMPARE(splash.enter, fadeMotion(true));
        // Building the page is enough to record the arrival; the test never calls
        // Journey::arriveAt itself.
        QCOMPARE(Journey::current(), QStringLiteral("/splash"));
        QVERIFY(!splash.restoreScroll);
    }

    void reducedMotionMakesEveryChangeInstant()
    {
        MotionSettings settings;
        settings.setReducedMotion(true);
        AppMotion::instance().attach(&settings);
        for (Move move : {Move::lateral, Move::deeper, Move::back}) {
            QVERIFY(!shellMotion(move, true).animated());
            QVERIFY(!shellMotion(move, false).animated());
        }
        QVERIFY(!fadeMotion(true).animated());
        // The builders are checked besides the plain motion functions, since the enter motion in
        // the page spec is what a page is given.
        QVERIFY(!fadePage(screen())(stateFor(QStringLiteral("/login"))).enter.animated());
        QVERIFY(!shellPage(screen())(stateFor(QStringLiteral("/home"))).enter.animated());
        // The settings stay attached while the switch is flipped back, so the next motion must
        // follow their present value and not the one at attach time.
        settings.setReducedMotion(false);
        QVERIFY(shellMotion(Move::lateral, true).animated());
    }
};

QTEST_GUILESS_MAIN(TestTransitions)
#include "test_transitions.moc"
