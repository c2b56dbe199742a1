// The sale screen's keyboard state: typed drafts, cart mode and its notifications, and what
// the cart views and frames read of it.
#include "features/pos/widgets/pos_keyboard.h"

#include <QSignalSpy>
#include <QTest>

using namespace tillora;

// Each test builds its own PosKeyboard, so they share nothing and can run in any order. nextDraft
// is static and is tested on plain values, without a keyboard object.
class TestPosKeyboard : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a start draft, the keys pressed and the draft expected after each key. A
    // refused key leaves the draft as it was, so its entry repeats the one before. "-" stands for
    // no draft at all, which is distinct from an empty one.
    void nextDraft_data()
    {
        QTest::addColumn<QString>("start"); // "-": no draft
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("drafts"); // after each key
        QTest::newRow("three decimals, a fourth refused")
            << "-" << QStringList{"1", ".", "2", "5", "5", "5"}
            << QStringList{"1", "1.", "1.2", "1.25", "1.255", "1.255"};
        // The key would make 10001.
        QTest::newRow("above 10000 refused") << "1000" << QStringList{"1"} << QStringList{"1000"};
        // The first zero reaches the limit exactly; the second would make 100000 and is refused.
        QTest::newRow("10000 itself allowed") << "1000" << QStringList{"0", "0"} << QStringList{"10000", "10000"};
        QTest::newRow("the point alone") << "-" << QStringList{"."} << QStringList{"."};
        QTest::newRow("a second point refused") << "-" << QStringList{"1", ".", "."} << QStringList{"1", "1.", "1."};
        QTest::newRow("from the empty draft") << "" << QStringList{"7"} << QStringList{"7"};
        QTest::newRow("leading zeros kept as typed") << "-" << QStringList{"0", "0", "5"} << QStringList{"0", "00", "005"};
        // The last key is a digit outside ASCII, so a check for any Unicode digit would wrongly
        // let it in.
        QTest::newRow("no letters or signs") << "2" << QStringList{"a", "-", "e", "٣"} << QStringList{"2", "2", "2", "2"};
        // The limit applies to the value, not to the length: 10000.0 still equals 10000, while the
        // last key would make 10000.01.
        QTest::newRow("10000.0 stays, 10000.1 refused")
            << "10000" << QStringList{".", "0", "1"} << QStringList{"10000.", "10000.0", "10000.0"};
    }

    void nextDraft()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, drafts);
        std::optional<QString> draft = start == QLatin1String("-") ? std::nullopt : std::optional<QString>(start);
        QStringList seen;
        // Each result is the start of the next key, as in real typing.
        for (const QString &key : keys) {
            draft = PosKeyboard::nextDraft(draft, key);
            seen.append(*draft);
        }
        QCOMPARE(seen, drafts);
    }

    void modeChangesAndTheirNotifications()
    {
        PosKeyboard keyboard;
        QSignalSpy changed(&keyboard, &PosKeyboard::changed);

        keyboard.leaveCart(); // idle already: nobody hears of it
        QCOMPARE(changed.size(), 0);
        // Taking when nothing is pending gives nothing and sends no signal.
        QCOMPARE(keyboard.takePendingQty(), std::nullopt);
        QCOMPARE(changed.size(), 0);

        keyboard.enterCart("p1");
        keyboard.setDraft(QStringLiteral("2"));
        // One signal for entering the cart and one for the draft.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(keyboard.draftFor("p1"), std::optional<QString>("2"));
        QCOMPARE(keyboard.draftFor("p2"), std::nullopt);
        keyboard.setDraft(QStringLiteral("2")); // the same value
        QCOMPARE(changed.size(), 2);

        keyboard.selectLine("p2"); // drops the draft
        QCOMPARE(keyboard.draft(), std::nullopt);
        QVERIFY(keyboard.isLineSelected("p2"));

        keyboard.setHighlightProductId(QStringLiteral("p9"));
        keyboard.leaveCart();
        QVERIFY(!keyboard.inCart());
        QCOMPARE(keyboard.lineId(), std::nullopt);
        QCOMPARE(keyboard.draftFor("p2"), std::nullopt);
        // The highlight is independent of the mode.
        QVERIFY(keyboard.isResultHighlighted("p9"));
        QVERIFY(!keyboard.isLineSelected("p2"));

        // A draft needs a selected line.
        const int before = changed.size();
        // leaveCart() cleared the line, so the draft is refused without a signal.
        keyboard.setDraft(QStringLiteral("5"));
        QCOMPARE(keyboard.draft(), std::nullopt);
        QCOMPARE(changed.size(), before);

        keyboard.setPendingQty(3);
        QCOMPARE(keyboard.takePendingQty(), std::optional<double>(3));
        QCOMPARE(keyboard.takePendingQty(), std::nullopt); // answered once
        // Setting the quantity and first taking it send one signal each; the second take finds
        // nothing and stays silent.
        QCOMPARE(changed.size(), before + 2);
    }

    // The return value tells whether a hook was there to call. After clearing, the call answers
    // false and the counter stays at 1.
    void discountHooksReachTheDiscountField()
    {
        PosKeyboard keyboard;
        QVERIFY(!keyboard.focusDiscount());
        int focused = 0, toggled = 0;
        keyboard.setDiscountHooks([&] { ++focused; }, [&] { ++toggled; });
        QVERIFY(keyboard.focusDiscount());
        QVERIFY(keyboard.toggleDiscountMode());
        keyboard.clearDiscountHooks();
        QVERIFY(!keyboard.focusDiscount());
        QCOMPARE(focused, 1);
        QCOMPARE(toggled, 1);
    }
};

// The state needs no window, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPosKeyboard)
#include "test_pos_keyboard.moc"
