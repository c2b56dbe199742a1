/*
 * Feeds ScanSessionState successive row lists and checks which key it takes as the scanned one,
 * how long that key stays highlighted and how typed quantities are parsed. Time comes from
 * ManualTimers, so a highlight ends only when a test advances the clock. A first list just sets
 * the baseline, so a test needs a second update() before it can expect a highlight. The last test
 * loads the real QML page in a window and follows a quantity from tap to typed text to the host's
 * signal.
 */
#include "core/scanning/scan_session_state.h"
#include "fake_camera_scanner.h"
#include "fixtures.h"
#include "manual_timers.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

using Rows = QList<ScanSessionRow>;

// The name is derived from the key, "a" giving "Name of a", so a test can work out the expected
// recentName() from the scanned key alone.
Rows rows(std::initializer_list<std::pair<const char *, double>> items)
{
    Rows list;
    for (const auto &[key, quantity] : items)
        list.append({QString::fromLatin1(key), QStringLiteral("Name of ") + QString::fromLatin1(key), quantity});
    return list;
}

} // namespace

class TestScanSession : public QObject {
    Q_OBJECT

private slots:
    // Which row a rebuild counts as the scanned one.
    void scannedRow_data()
    {
        // Each row gives the list before, the list after, a key marked by hand between the two,
        // and the key that must be reported. An empty key means no mark, or no scan found.
        QTest::addColumn<Rows>("before");
        QTest::addColumn<Rows>("after");
        QTest::addColumn<QString>("byHand");
        QTest::addColumn<QString>("scanned");
        QTest::newRow("new row on top") << rows({{"a", 1}, {"b", 2}}) << rows({{"c", 1}, {"a", 1}, {"b", 2}}) << "" << "c";
        // "a" stays at 1 while "b" goes from 2 to 3, so growth decides here and not the place in
        // the list.
        QTest::newRow("grown row below the top") << rows({{"a", 1}, {"b", 2}}) << rows({{"a", 1}, {"b", 3}}) << "" << "b";
        QTest::newRow("plus by hand") << rows({{"a", 1}}) << rows({{"a", 2}}) << "a" << "";
        // Both rows grow by one. The mark on "a" must not end the search, which has to go on to
        // "b".
        QTest::newRow("by hand skipped, next grown row") << rows({{"a", 1}, {"b", 1}}) << rows({{"a", 2}, {"b", 2}}) << "a"
                                                         << "b";
        // "a" falls from 3 to 2 and "b" stays at 2; neither is a scan, so nothing may light up.
        QTest::newRow("fell or stayed") << rows({{"a", 3}, {"b", 2}}) << rows({{"a", 2}, {"b", 2}}) << "" << "";
        QTest::newRow("removed row") << rows({{"a", 1}, {"b", 1}}) << rows({{"b", 1}}) << "" << "";
    }

    void scannedRow()
    {
        QFETCH(Rows, before);
        QFETCH(Rows, after);
        QFETCH(QString, byHand);
        QFETCH(QString, scanned);
        ManualTimers timers;
        ScanSessionState state(timers);
        QCOMPARE(state.update(before), QString()); // the first list highlights nothing
        QVERIFY(state.highlightedKey().isEmpty());
        // The mark has to go in after the first update and before the second, because a single
        // update uses it up.
        if (!byHand.isEmpty())
            state.markByHand(byHand);
        // Created after the baseline update, so the count below covers the second list only.
        QSignalSpy scroll(&state, &ScanSessionState::scrollRequested);
        QCOMPARE(state.update(after), scanned);
        QCOMPARE(state.highlightedKey(), scanned);
        QCOMPARE(scroll.count(), scanned.isEmpty() ? 0 : 1);
        if (!scanned.isEmpty())
            QCOMPARE(state.recentName(), QStringLiteral("Name of ") + scanned);
        // Removed rows are forgotten.
        for (const ScanSessionRow &row : before)
            QCOMPARE(state.knows(row.key), std::any_of(after.begin(), after.end(), [&](const auto &r) { return r.key == row.key; }));
        // By-hand marks last one update.
        if (!byHand.isEmpty()) {
            // The same row grows once more, this time without a mark. In "plus by hand" the
            // quantity of "a" goes 1, 2, 3: the first step is skipped and the second is reported
            // as a scan. first() needs a non-empty list, so a case with a mark must keep at least
            // one row.
            Rows grown = after;
            grown.first().quantity += 1;
            QCOMPARE(state.update(grown), grown.first().key);
        }
    }

    // 1600 ms of highlight; a second scan restarts it and counts as a new chip.
    void highlightLastsAndRestarts()
    {
        ManualTimers timers;
        ScanSessionState state(timers);
        state.update(rows({{"a", 1}}));
        state.update(rows({{"a", 2}}));
        QCOMPARE(state.highlightCounter(), 1);
        // The second scan comes 1000 ms into the first highlight. Without a restart the highlight
        // would end 600 ms later; with it, the key is still there after 1599 ms more and gone at
        // 1600.
        timers.advance(1000ms);
        state.update(rows({{"a", 3}}));
        // The key is "a" both times, so only the counter shows that a second scan happened.
        QCOMPARE(state.highlightCounter(), 2);
        timers.advance(1599ms);
        QCOMPARE(state.highlightedKey(), QStringLiteral("a"));
        timers.advance(1ms);
        QVERIFY(state.highlightedKey().isEmpty());
        QVERIFY(state.recentName().isEmpty());
    }

    void typedQuantity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // 0: no change
        QTest::newRow("rounded to 3 decimals") << "2.3456" << 2.346;
        // 1.0005 lies midway between 1.000 and 1.001, and the upper one is expected.
        QTest::newRow("half away from zero") << "1.0005" << 1.001;
        QTest::newRow("whole") << "7" << 7.0;
        QTest::newRow("zero") << "0" << 0.0;
        QTest::newRow("negative") << "-2" << 0.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("decimal comma") << "2,5" << 0.0;
        // The text is a positive number, but three decimals leave 0.000, which counts as no
        // change. The check for zero therefore has to hold for the rounded value.
        QTest::newRow("rounds to zero") << "0.0004" << 0.0;
    }

    void typedQuantity()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE compares doubles with a relative tolerance. Against 0.0 that leaves no room, so
        // the rejected texts must give exactly zero.
        QCOMPARE(ScanSessionState::acceptTypedQuantity(text), value);
    }

    void editTextAndPane()
    {
        QCOMPARE(ScanSessionState::quantityEditText(3), QStringLiteral("3"));
        QCOMPARE(ScanSessionState::quantityEditText(1.5), QStringLiteral("1.5"));
        QCOMPARE(ScanSessionState::quantityEditText(0.125), QStringLiteral("0.125"));
        // 34 % of 400 is 136, which is raised to the minimum of 192. 34 % of 800 is 272 and is
        // used as it is. 34 % of 2000 is 680, which is cut to the maximum of 384.
        QCOMPARE(ScanSessionState::paneHeight(400), 192.0);
        QCOMPARE(ScanSessionState::paneHeight(800), 272.0);
        QCOMPARE(ScanSessionState::paneHeight(2000), 384.0);
    }

    // The page as drawn: the camera pane takes its share of the height above the list, a
    // quantity tapped, typed and accepted reaches the host parsed, and taps stay on the page.
    // (The page once called the state's helpers on the type, which QML cannot: the pane had no
    // height and typing failed.)
    void thePageDrawsThePaneAndTakesTypedQuantities()
    {
        // A script error in QML only prints a warning and the page carries on. This turns such a
        // warning into a failure, and must be set before the page loads to catch errors during
        // creation.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("TypeError|ReferenceError")));
        // Declared before the engine and the window, so it is destroyed after both of them.
        FakeCameraScannerFactory cameras;
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // The tap-counting Item is declared before the page and so lies beneath it. The handler
        // assigns a new array made by concat(), with entries such as "a=2.346", so the test can
        // compare key and value in one string.
        component.setData("import QtQuick\n"
                          "import Tillora\n"
                          "Window {\n"
                          "    width: 400; height: 800; visible: true\n"
                          "    id: root\n"
                          "    property var typed: []\n"
                          "    property int belowClicks: 0\n"
                          // The screen below: product tiles take taps as BounceTap does.
                          "    Item { anchors.fill: parent\n"
                          "        TapHandler { gesturePolicy: TapHandler.WithinBounds; onTapped: root.belowClicks++ } }\n"
                          "    ScanSessionPage {\n"
                          "        anchors.fill: parent\n"
                          "        items: [{ key: 'a', name: 'Rice 5 kg', detail: '420', amount: '1260', quantity: 3,\n"
                          "                  quantityText: '3', canIncrease: true, canDecrease: true, typedQuantity: true }]\n"
                          "        onQuantityTyped: (key, quantity) => typed = typed.concat([key + '=' + quantity])\n"
                          "    }\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QQuickItem *pane = findInWindow(*window, QStringLiteral("scanSessionPane"));
        QVERIFY(pane);
        QCOMPARE(pane->height(), 272.0); // 34 % of 800

        QQuickItem *shown = nullptr;
        // The list may create its rows after the window is shown, so the lookup is repeated until
        // it finds the item.
        QTRY_VERIFY((shown = findInWindow(*window, QStringLiteral("scanRowQuantity"))));
        // The click point is computed from the item's size, so the layout must have given it a
        // width first.
        QTRY_VERIFY(shown->isVisible() && shown->width() > 0);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          shown->mapToScene(QPointF(shown->width() / 2, shown->height() / 2)).toPoint());
        QQuickItem *edit = findInWindow(*window, QStringLiteral("scanRowQuantityEdit"));
        QVERIFY(edit);
        QTRY_VERIFY(edit->isVisible());
        QCOMPARE(edit->property("text").toString(), QStringLiteral("3"));
        edit->setProperty("text", QStringLiteral("2.3456"));
        // Emits the field's signal directly, as Enter would, so the test does not depend on
        // keyboard focus. The text 2.3456 must arrive as the rounded 2.346.
        QMetaObject::invokeMethod(edit, "accepted");
        QCOMPARE(root->property("typed").toStringList(), QStringList{QStringLiteral("a=2.346")});
        QVERIFY(!edit->isVisible());

        // Taps on the page, on an empty part of its list or on its camera pane, reach nothing
        // of the screen below it.
        for (const QPoint at : {QPoint(200, 600), QPoint(60, 150)})
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        // With a pane 272 high, y = 600 falls on the list below the single row and y = 150 on the
        // pane. Either tap getting through would raise the count.
        QCOMPARE(root->property("belowClicks").toInt(), 0);
    }
};

QTEST_MAIN(TestScanSession)
#include "test_scan_session.moc"
