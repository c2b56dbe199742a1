// The cart's discount as the cart views edit it: typed text to an amount (amount or percent
// of the subtotal), the field's pattern, the limit notice, the field following the cart, the
// keyboard hooks (only one's own taken back), the limit loader, and the block in the cart
// panel's summary.
#include "cart_rig.h"
#include "fixtures.h"

#include "core/services/translations.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/discount_draft.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "platform/completer.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

class TestDiscountBlock : public QObject, CartRig {
    Q_OBJECT

    // A subtotal of 200.
    void fillCart()
    {
        m_cart->addItem("a", "A", std::nullopt, 100, std::nullopt, 80.0, 2, 20, "pcs", false, 0);
    }

private slots:
    void initTestCase() { installTexts(); }

    void init()
    {
        QVERIFY(openCart());
    }

    void cleanup() { closeCart(); }

    void typedTextToAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("amount");
        QTest::newRow("amount") << "20" << false << 200.0 << 20.0;
        QTest::newRow("blanks around") << " 15 " << false << 200.0 << 15.0;
        QTest::newRow("empty") << "" << false << 200.0 << 0.0;
        QTest::newRow("a lone point") << "." << true << 200.0 << 0.0;
        QTest::newRow("negative") << "-5" << false << 200.0 << 0.0;
        QTest::newRow("ten percent of 200") << "10" << true << 200.0 << 20.0;
        QTest::newRow("10.1 percent of 200") << "10.1" << true << 200.0 << 20.2;
        QTest::newRow("percent of nothing") << "50" << true << 0.0 << 0.0;
    }

    void typedTextToAmount()
    {
        QFETCH(QString, text);
        QFETCH(bool, percent);
        QFETCH(double, subtotal);
        QFETCH(double, amount);
        QCOMPARE(discountAmountFor(text, percent ? DiscountMode::percent : DiscountMode::flat, subtotal), amount);
    }

    void fieldPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("decimal") << "12.5" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("point first") << ".5" << true;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("a letter") << "1a" << false;
        QTest::newRow("a sign") << "-1" << false;
        QTest::newRow("bengali digits") << QStringLiteral("\u09E7\u09E8") << false;
    }

    void fieldPattern()
    {
        QFETCH(QString, text);
        QTEST(isDiscountFieldText(text), "accepted");
    }

    // A cashier (limit 10) on a subtotal of 200.
    void theLimitOnlyFlags()
    {
        fillCart();
        DiscountDraft draft;
        draft.setCart(m_cart.get());
        draft.setLimitPercent(10);
        QVERIFY(draft.limited());
        QCOMPARE(draft.noticeText(), QStringLiteral("Up to 10% (৳20)"));

        draft.apply("20");
        QCOMPARE(m_cart->discount(), 20.0);
        QVERIFY(!draft.exceeds());
        draft.apply("20.01");
        QCOMPARE(m_cart->discount(), 20.01);
        QVERIFY(draft.exceeds());
        QVERIFY(draft.noticeText().startsWith(QStringLiteral("Above your 10% limit")));

        // Percent: 10 is 20 (within), 10.1 is 20.2 (beyond); the amount line shows it.
        draft.toggleMode();
        draft.apply("10");
        QCOMPARE(m_cart->discount(), 20.0);
        QVERIFY(!draft.exceeds());
        QVERIFY(draft.showComputed());
        QCOMPARE(draft.computedText(), QStringLiteral("\u2212৳20"));
        draft.apply("10.1");
        QCOMPARE(m_cart->discount(), 20.2);
        QVERIFY(draft.exceeds());

        // No limit, no notice, never beyond.
        draft.setLimitPercent(100);
        QVERIFY(!draft.limited());
        QVERIFY(!draft.exceeds());
        QCOMPARE(draft.noticeText(), QString());
    }

    void modeAndBadEdits()
    {
        fillCart();
        DiscountDraft draft;
        draft.setCart(m_cart.get());
        draft.apply("10");
        QCOMPARE(m_cart->discount(), 10.0);
        QVERIFY(!draft.showComputed());
        draft.toggleMode();
        QCOMPARE(m_cart->discount(), 20.0);
        draft.toggleMode();
        QCOMPARE(m_cart->discount(), 10.0);

        // A percentage is converted when typed: later lines do not change it.
        draft.toggleMode();
        m_cart->addItem("b", "B", std::nullopt, 100, std::nullopt, 80.0, 1, 20, "pcs", false, 0);
        QCOMPARE(m_cart->discount(), 20.0);

        // A letter empties the field and the discount.
        QSignalSpy text(&draft, &DiscountDraft::textChanged);
        draft.apply("10x");
        QCOMPARE(draft.text(), QString());
        QCOMPARE(m_cart->discount(), 0.0);
        QVERIFY(!text.isEmpty());
    }

    void theFieldFollowsTheCart()
    {
        fillCart();
        DiscountDraft draft;
        draft.setCart(m_cart.get());
        draft.toggleMode();
        draft.apply("15");
        QCOMPARE(m_cart->discount(), 30.0);

        // Cleared elsewhere (the cart closed): the field empties, the mode stays.
        m_cart->closeCart(m_cart->activeCartId());
        QCOMPARE(draft.text(), QString());
        QVERIFY(draft.percentMode());

        // "0" and an empty field stay as they are.
        fillCart();
        draft.apply("0");
        m_cart->updateQuantity("a", 3);
        QCOMPARE(draft.text(), QStringLiteral("0"));

        // Every switch shows the active cart's discount, as an amount: a cart without one
        // empties the field, one with a discount fills it (a percentage reads as its amount).
        draft.apply("");
        const QString first = m_cart->activeCartId();
        m_cart->setDiscount(25);
        m_cart->newCart();
        QCOMPARE(draft.text(), QString());
        fillCart();
        QVERIFY(draft.percentMode()); // no discount to show: the chosen mode stays
        draft.apply("5");
        QCOMPARE(m_cart->discount(), 10.0);
        const QString second = m_cart->activeCartId();
        m_cart->switchCart(first);
        QCOMPARE(m_cart->discount(), 25.0);
        QCOMPARE(draft.text(), QStringLiteral("25"));
        QVERIFY(!draft.percentMode());
        m_cart->switchCart(second);
        QCOMPARE(draft.text(), QStringLiteral("10"));
        // Edited on from there, it is the amount it shows; the discount stays as it was.
        QCOMPARE(m_cart->discount(), 10.0);
        draft.apply("12.5");
        QCOMPARE(m_cart->discount(), 12.5);
        m_cart->switchCart(first);
        m_cart->switchCart(second);
        QCOMPARE(draft.text(), QStringLiteral("12.5"));

        // The listener moves with the cart.
        Preferences otherPrefs;
        CartProvider other(otherPrefs);
        QTRY_VERIFY(other.isDraftRestored());
        other.addItem("a", "A", std::nullopt, 100, std::nullopt, 80.0, 1, 20, "pcs", false, 0);
        draft.setCart(&other);
        draft.apply("7");
        m_cart->setDiscount(0);
        QCOMPARE(draft.text(), QStringLiteral("7"));
        other.closeCart(other.activeCartId());
        QCOMPARE(draft.text(), QString());
    }

    void fieldTextForADiscount_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0.0 << "";
        QTest::newRow("whole") << 43.0 << "43";
        QTest::newRow("one decimal") << 12.5 << "12.5";
        QTest::newRow("two decimals") << 33.33 << "33.33";
        QTest::newRow("noise from a percentage") << 0.1 * 3 * 100 << "30";
        QTest::newRow("no grouping") << 12500.0 << "12500";
        QTest::newRow("not a number") << qQNaN() << "";
    }

    // What a cart's discount puts in the field: always text the field itself accepts.
    void fieldTextForADiscount()
    {
        QFETCH(double, discount);
        QFETCH(QString, text);
        QCOMPARE(discountFieldTextFor(discount), text);
        QVERIFY(isDiscountFieldText(discountFieldTextFor(discount)));
    }

    void hooksAreTakenBackOnlyByTheirOwner()
    {
        PosKeyboard keyboard;
        auto older = std::make_unique<DiscountDraft>();
        older->setKeyboard(&keyboard);
        QVERIFY(keyboard.hasDiscountHooks());
        auto newer = std::make_unique<DiscountDraft>();
        QSignalSpy focus(newer.get(), &DiscountDraft::focusRequested);
        newer->setKeyboard(&keyboard);
        older.reset();
        QVERIFY(keyboard.hasDiscountHooks());
        QVERIFY(keyboard.focusDiscount());
        QCOMPARE(focus.size(), 1);
        QVERIFY(keyboard.toggleDiscountMode());
        QVERIFY(newer->percentMode());
        newer.reset();
        QVERIFY(!keyboard.hasDiscountHooks());

        // A draft without a keyboard (dock, cart-first panel) lends nothing.
        DiscountDraft dock;
        dock.setCart(m_cart.get());
        QVERIFY(!keyboard.hasDiscountHooks());
    }

    void theLimitLoader()
    {
        // The server's figure replaces the role default.
        Completer<int> server;
        const auto answerOf = [](Completer<int> answer) {
            return [answer]() -> QCoro::Task<int> {
                const Completer<int> waiting = answer; // the closure may go before the answer
                co_return co_await waiting;
            };
        };
        DiscountLimitLoader cashier(answerOf(server), false);
        QCOMPARE(cashier.limitPercent(), 10);
        server.complete(25);
        QTRY_COMPARE(cashier.limitPercent(), 25);

        // A failure keeps it, for a cashier and an owner alike.
        auto failing = []() -> QCoro::Task<int> {
            throw std::runtime_error("offline");
            co_return 0;
        };
        DiscountLimitLoader offlineCashier(failing, false);
        DiscountLimitLoader offlineOwner(failing, true);
        QTest::qWait(20);
        QCOMPARE(offlineCashier.limitPercent(), 10);
        QCOMPARE(offlineOwner.limitPercent(), 100);

        // An answer after the loader is gone is dropped.
        Completer<int> answer;
        auto pending = std::make_unique<DiscountLimitLoader>(answerOf(answer), false);
        pending.reset();
        answer.complete(40);
        QTest::qWait(20);
    }

    void theBlockInTheCartPanel()
    {
        PosKeyboard keyboard;
        QStringList errors;
        auto view = loadModuleView("features/pos/widgets/CartPanel.qml", &errors,
                                   {{"cart", QVariant::fromValue(m_cart.get())},
                                    {"keyboard", QVariant::fromValue(&keyboard)}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(420, 700);
        view->show();
        QVERIFY(!keyboard.hasDiscountHooks());

        fillCart();
        QTRY_VERIFY(findInWindow(*view, "discountField"));
        QVERIFY(keyboard.hasDiscountHooks());
        QQuickItem *field = findInWindow(*view, "discountField");
        QVERIFY(keyboard.focusDiscount());
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(view.get(), '1');
        QTest::keyClick(view.get(), '5');
        QCOMPARE(m_cart->discount(), 15.0);
        QCOMPARE(findInWindow(*view, "subtotalText")->property("text").toString(), QStringLiteral("৳200"));
        QCOMPARE(findInWindow(*view, "totalText")->property("text").toString(), QStringLiteral("৳185"));

        // Paid and emptied: the block goes with its hooks; lines again: a fresh block.
        m_cart->closeCart(m_cart->activeCartId());
        QTRY_VERIFY(!findInWindow(*view, "discountField"));
        QVERIFY(!keyboard.hasDiscountHooks());
        fillCart();
        QTRY_VERIFY(findInWindow(*view, "discountField"));
        QCOMPARE(findInWindow(*view, "discountField")->property("text").toString(), QString());

        // 43 off cart #1; cart #2 opened, filled and left: back on #1 the field reads 43 again,
        // beside the total it makes.
        QVERIFY(keyboard.focusDiscount());
        QTRY_VERIFY(findInWindow(*view, "discountField")->hasActiveFocus());
        QTest::keyClick(view.get(), '4');
        QTest::keyClick(view.get(), '3');
        QCOMPARE(m_cart->discount(), 43.0);
        const auto fieldText = [&view] {
            QQuickItem *shown = findInWindow(*view, "discountField");
            return shown ? shown->property("text").toString() : QStringLiteral("<no field>");
        };
        const QString first = m_cart->activeCartId();
        m_cart->newCart();
        fillCart();
        QTRY_COMPARE(fieldText(), QString());
        m_cart->switchCart(first);
        QTRY_COMPARE(fieldText(), QStringLiteral("43"));
        QCOMPARE(findInWindow(*view, "totalText")->property("text").toString(), QStringLiteral("৳157"));
    }
};

QTEST_MAIN(TestDiscountBlock)
#include "test_discount_block.moc"
