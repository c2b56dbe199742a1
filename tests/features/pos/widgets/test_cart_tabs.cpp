// The cart side of the sale screen: the cart tabs (titles, the limit of three, closing with its
// question), the held-carts rail, the keyboard hints of the cart column and the resize handle's
// widths for drags and keys, left to right and right to left.
#include "await_task.h"
#include "cart_rig.h"
#include "fixtures.h"

#include "core/services/translations.h"
#include "core/utils/pos_layout.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/cart_resize_handle_state.h"
#include "features/pos/widgets/cart_tabs_state.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// CartRig supplies m_cart as a private base, while QObject stays first for moc. The close tests
// work through two shared members: answer() records each question in m_asked and replies with
// m_answer, both put back by init().
class TestCartTabs : public QObject, CartRig {
    Q_OBJECT

    QStringList m_asked;
    // The reply to give to a close question. It has to be set before close() is called, since
    // answer() reads it when it runs.
    bool m_answer = false;

    QCoro::Task<bool> answer(QString message)
    {
        // The message is taken by value because a coroutine copies such a parameter into its
        // frame, where a reference could dangle across a suspension. Recording comes before the
        // reply, so dismissed questions are counted too.
        m_asked.append(message);
        co_return m_answer;
    }

    void addPiece(const QString &id, double quantity, bool loose = false)
    {
        // As every unit costs 100, a quantity of 2 shows as ৳200 on its tab. `loose` also picks
        // the unit, kg in place of pcs.
        m_cart->addItem(id, "Name " + id, std::nullopt, 100, std::nullopt, 80.0, quantity, 50, loose ? "kg" : "pcs",
                        loose, 0);
    }

    std::unique_ptr<CartTabsState> tabs()
    {
        auto state = std::make_unique<CartTabsState>();
        state->setCart(m_cart.get());
        // The callback holds `this`, so the state must not outlive the test object. Each test
        // keeps it in a local.
        state->setConfirm([this](QString message) { return answer(std::move(message)); });
        return state;
    }

private slots:
    void initTestCase() { installTexts(); }

    void init()
    {
        QVERIFY(openCart());
        // Qt Test uses the same object for every function and data row, so a question left over
        // here would break the size checks of the next row.
        m_asked.clear();
        m_answer = false;
    }

    void cleanup() { closeCart(); }

    void countText_data()
    {
        // Whole counts print without decimals or grouping, and others with exactly two decimals.
        QTest::addColumn<double>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3";
        QTest::newRow("loose") << 2.5 << "2.50";
        // 1.125 is exact in binary, a true tie between 1.12 and 1.13, so this row fixes that ties
        // round up.
        QTest::newRow("three decimals") << 1.125 << "1.13";
        QTest::newRow("large whole") << 1200.0 << "1200";
    }

    void countText()
    {
        QFETCH(double, count);
        QFETCH(QString, text);
        QCOMPARE(cartCountText(count), text);
    }

    void tabsFollowTheCarts()
    {
        auto state = tabs();
        // An opened rig starts with one cart, which is why one newCart() below makes two.
        QVERIFY(state->isSingle());
        QVERIFY(!state->isAtLimit());
        QCOMPARE(state->newCartTooltip(), QStringLiteral("New cart"));

        addPiece("a", 2);
        QSignalSpy opened(state.get(), &CartTabsState::newCartOpened);
        state->newCart();
        QCOMPARE(opened.size(), 1);
        QVERIFY(!state->isSingle());
        // A copy of the list at this moment: the third cart opened below does not change it.
        const QVariantList two = state->tabs();
        QCOMPARE(two.size(), 2);
        QCOMPARE(two[0].toMap()["title"].toString(), QStringLiteral("#1"));
        // The first cart keeps its two pieces at 100 while the new, empty cart is the active one.
        QCOMPARE(two[0].toMap()["totalText"].toString(), QStringLiteral("৳200"));
        QCOMPARE(two[1].toMap()["title"].toString(), QStringLiteral("#2"));
        QVERIFY(two[1].toMap()["totalText"].toString().isEmpty()); // no lines, no amount
        QVERIFY(two[1].toMap()["isActive"].toBool());

        state->newCart();
        // Reaching three carts is already the limit. The tooltip gives the reason before a fourth
        // is tried.
        QVERIFY(state->isAtLimit());
        QCOMPARE(state->newCartTooltip(), QStringLiteral("At most 3 carts can be open"));
        // A fourth is refused and the sheet is not told a cart was opened.
        state->newCart();
        QCOMPARE(m_cart->cartCount(), 3);
        // newCart() ran three times but the signal came twice, once for each cart really opened.
        QCOMPARE(opened.size(), 2);
    }

    void heldChips_data()
    {
        // The chips stand for the carts that are not active. They appear only when there is more
        // than one cart and some cart holds lines.
        QTest::addColumn<int>("carts");
        QTest::addColumn<bool>("activeHasLines");
        QTest::addColumn<int>("chips");
        QTest::newRow("one cart") << 1 << true << 0;
        QTest::newRow("held empty, active with lines") << 2 << true << 1;
        // Two carts are held here, yet no chip shows, because there are no goods in any of the
        // three.
        QTest::newRow("every cart empty") << 3 << false << 0;
        QTest::newRow("two held") << 3 << true << 2;
    }

    void heldChips()
    {
        QFETCH(int, carts);
        QFETCH(bool, activeHasLines);
        QFETCH(int, chips);
        // Counting starts at 1 because init() has opened the first cart. Each new cart becomes the
        // active one, so the goods added next go into the last.
        for (int i = 1; i < carts; ++i)
            m_cart->newCart();
        if (activeHasLines)
            addPiece("a", 1);
        auto state = tabs();
        const QVariantList held = state->heldChips();
        QCOMPARE(held.size(), chips);
        for (const QVariant &chip : held) {
            QVERIFY(!chip.toMap()["isActive"].toBool());
            QVERIFY(chip.toMap()["title"].toString().startsWith('#'));
            QVERIFY(chip.toMap()["totalText"].toString().isEmpty()); // the held carts are empty
        }
    }

    void closeAsksWhileTheCartHoldsGoods_data()
    {
        // A quantity of 0 stands for an empty cart. "asked" is the count the question must name,
        // and "cartsAfter" is 2 when the cart stays and 1 when it closes.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("loose");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<int>("cartsAfter");
        QTest::newRow("empty: no question") << 0.0 << false << false << QString() << 1;
        QTest::newRow("three pieces, dismissed") << 3.0 << false << false << "3" << 2;
        QTest::newRow("three pieces, confirmed") << 3.0 << false << true << "3" << 1;
        // The question writes the count as cartCountText() does, so 2.5 reads "2.50".
        QTest::newRow("2.5 kg, confirmed") << 2.5 << true << true << "2.50" << 1;
    }

    void closeAsksWhileTheCartHoldsGoods()
    {
        QFETCH(double, quantity);
        QFETCH(bool, loose);
        QFETCH(bool, confirm);
        QFETCH(QString, asked);
        QFETCH(int, cartsAfter);
        // The other cart holds goods as well, so the row for the empty cart shows that only the
        // cart being closed decides whether to ask.
        addPiece("first", 1);
        m_cart->newCart();
        if (quantity > 0)
            addPiece("b", quantity, loose);
        // Taken before the close, as a successful one makes another cart active.
        const QString closing = m_cart->activeCartId();
        m_answer = confirm;
        auto state = tabs();
        // close() returns a task because it may wait for the reply. It is awaited to its end here,
        // so the checks below see the settled state.
        const bool closed = awaitTask(state->close(closing));
        QCOMPARE(closed, cartsAfter == 1);
        QCOMPARE(m_cart->cartCount(), cartsAfter);
        if (asked.isEmpty()) {
            QVERIFY(m_asked.isEmpty());
        } else {
            QCOMPARE(m_asked.size(), 1);
            // The spaces on both sides keep "3" from matching inside a longer number such as 13 or
            // 3.00.
            QVERIFY2(m_asked[0].contains(" " + asked + " "), qPrintable(m_asked[0]));
        }
        // A dismissal keeps the cart with its goods, still active.
        if (cartsAfter == 2) {
            QCOMPARE(m_cart->activeCartId(), closing);
            QCOMPARE(m_cart->itemCount(), quantity);
        }
    }

    void hints_data()
    {
        // The labels are translation keys, not shown texts, so the rows do not depend on a
        // language.
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("tenders");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("labels");
        const QStringList three{"CASH", "BKASH", "CARD"};
        // Search comes first, then the tenders take f1, f2, f3 by their position in the list, and
        // "?" closes the row.
        QTest::newRow("full") << "full" << three << QStringList{"f4", "f1", "f2", "f3", "?"}
                              << QStringList{"pos.searchShort", "payment.cash", "payment.bkash", "payment.card",
                                             "shortcuts.more"};
        // The compact style stops after two tenders and leaves out "?", so CARD gets no hint
        // although it was passed in.
        QTest::newRow("compact: two tenders, no more") << "compact" << three << QStringList{"f4", "f1", "f2"}
                                                       << QStringList{"pos.searchShort", "payment.cash", "payment.bkash"};
        QTest::newRow("one tender") << "full" << QStringList{"CASH"} << QStringList{"f4", "f1", "?"}
                                    << QStringList{"pos.searchShort", "payment.cash", "shortcuts.more"};
        QTest::newRow("unknown code reads as cash") << "compact" << QStringList{"NOPE"} << QStringList{"f4", "f1"}
                                                    << QStringList{"pos.searchShort", "payment.cash"};
        // The style alone decides here: three tenders are given and still nothing is listed.
        QTest::newRow("none") << "none" << three << QStringList{} << QStringList{};
    }

    void hints()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, tenders);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, labels);
        QStringList gotKeys;
        QStringList gotLabels;
        // Keys and labels are collected apart, so a failure tells which of the two is wrong.
        for (const CartShortcutHint &hint : cartShortcutHints(style, tenders)) {
            gotKeys << hint.keys;
            gotLabels << hint.labelKey;
        }
        QCOMPARE(gotKeys, keys);
        QCOMPARE(gotLabels, labels);
    }

    // The handle's widths for the "counter" cart over bodies of different widths.
    void keyWidths_data()
    {
        // The maximum follows from the body, half its width in these rows (1024 gives 512, 1600
        // gives 800), while the minimum is 480. An arrow key moves the width by 24.
        QTest::addColumn<double>("body");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<double>("expected");
        // 500 + 24 = 524 passes the maximum and is cut to 512.
        QTest::newRow("1024: left widens, capped at 512") << 1024.0 << 500.0 << int(Qt::Key_Left) << false << 512.0;
        // 490 − 24 = 466 falls below the minimum and is raised to 480.
        QTest::newRow("1024: right narrows to the minimum") << 1024.0 << 490.0 << int(Qt::Key_Right) << false << 480.0;
        QTest::newRow("1600: left widens by 24") << 1600.0 << 600.0 << int(Qt::Key_Left) << false << 624.0;
        // 600.4 less 24 is 576.4, reported as 576.
        QTest::newRow("1600: a fractional width is rounded") << 1600.0 << 600.4 << int(Qt::Key_Right) << false << 576.0;
        QTest::newRow("1600: home") << 1600.0 << 700.0 << int(Qt::Key_Home) << false << 480.0;
        QTest::newRow("1600: end") << 1600.0 << 700.0 << int(Qt::Key_End) << false << 800.0;
        // Right to left swaps the arrows: the left key takes 24 off 600 where it would otherwise
        // add it.
        QTest::newRow("rtl: left narrows") << 1600.0 << 600.0 << int(Qt::Key_Left) << true << 576.0;
        QTest::newRow("rtl: right widens") << 1600.0 << 600.0 << int(Qt::Key_Right) << true << 624.0;
        // Half of 800 is 400, below the minimum. The minimum wins, so even End cannot go past 480.
        QTest::newRow("800: no room, the minimum") << 800.0 << 480.0 << int(Qt::Key_End) << false << 480.0;
    }

    void keyWidths()
    {
        QFETCH(double, body);
        QFETCH(double, width);
        QFETCH(int, key);
        QFETCH(bool, rtl);
        QFETCH(double, expected);
        const CartWidthBounds bounds = resizableCartBounds("counter", body);
        QCOMPARE(cartKeyWidth(key, width, bounds.minimum, bounds.maximum, rtl), std::optional<double>(expected));
        // A key that does not resize gives no value at all, which a caller can tell apart from a
        // width that stayed the same.
        QCOMPARE(cartKeyWidth(Qt::Key_Up, width, bounds.minimum, bounds.maximum, rtl), std::nullopt);
    }

    void dragReportsWholeWidthsAndCommitsOnce_data()
    {
        // "moves" are steps from the previous position, not offsets from the start. "resized"
        // lists the widths reported, and "committed" the one sent at the end.
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<QList<double>>("moves");
        QTest::addColumn<QList<double>>("resized");
        // The running width is kept unclamped, and only the reported one is held to the range.
        // Moves of 10, 30 and 20 take 500 to 440, and −5 brings it to 445, still under 480, so
        // nothing new is reported.
        QTest::addColumn<double>("committed");
        // Start at 500 in [480, 800]. Left to right, moving left (negative) widens.
        QTest::newRow("past the minimum stays there")
            << false << QList<double>{10, 30, 20, -5} << QList<double>{490, 480} << 480.0;
        // 500 + 400 + 50 = 950 is shown as 800. Moving 160 back gives 790, so the handle leaves
        // the edge only once the pointer is back inside the range.
        QTest::newRow("past the maximum, then back inside")
            << false << QList<double>{-400, -50, 160} << QList<double>{800, 790} << 790.0;
        // The width runs 500.3, 500.6, 500.9, which rounds to 500, 501, 501. A value is reported
        // only when it differs from the last one, hence a single 501.
        QTest::newRow("sub-pixel moves report whole widths")
            << false << QList<double>{-0.3, -0.3, -0.3} << QList<double>{501} << 501.0;
        // The end commits whether or not the width differs from the one the drag began with.
        QTest::newRow("back to the start still commits it")
            << false << QList<double>{-40, 40} << QList<double>{540, 500} << 500.0;
        QTest::newRow("right to left: moving right widens")
            << true << QList<double>{40} << QList<double>{540} << 540.0;
    }

    void dragReportsWholeWidthsAndCommitsOnce()
    {
        QFETCH(bool, rtl);
        QFETCH(QList<double>, moves);
        QFETCH(QList<double>, resized);
        QFETCH(double, committed);
        CartResizeHandleState handle;
        handle.setMinimum(480);
        handle.setMaximum(800);
        handle.setWidth(500);
        handle.setRightToLeft(rtl);
        QSignalSpy resizes(&handle, &CartResizeHandleState::resizeRequested);
        QSignalSpy commits(&handle, &CartResizeHandleState::commitRequested);
        // The test never writes the reported widths back to the handle, so the drag has to keep
        // its own running width from here on.
        handle.beginDrag();
        for (double move : moves)
            handle.updateDrag(move);
        QList<double> got;
        for (const QList<QVariant> &args : resizes)
            got << args[0].toDouble();
        QCOMPARE(got, resized);
        // Moving only asks for resizes; nothing is committed before the drag ends.
        QCOMPARE(commits.size(), 0);
        handle.endDrag();
        handle.endDrag(); // a second end (release after cancel) commits nothing more
        QCOMPARE(commits.size(), 1);
        QCOMPARE(commits[0][0].toDouble(), committed);
    }

    void keysResizeAndCommitEachPress()
    {
        CartResizeHandleState handle;
        handle.setMinimum(480);
        handle.setMaximum(800);
        handle.setWidth(600);
        QSignalSpy resizes(&handle, &CartResizeHandleState::resizeRequested);
        QSignalSpy commits(&handle, &CartResizeHandleState::commitRequested);
        // A key press has no later release to wait for, so each one sends both a resize and a
        // commit.
        QVERIFY(handle.handleKey(Qt::Key_Home));
        QVERIFY(handle.handleKey(Qt::Key_End));
        QVERIFY(!handle.handleKey(Qt::Key_A)); // passed on
        QCOMPARE(resizes.size(), 2);
        QCOMPARE(commits.size(), 2);
        QCOMPARE(commits[0][0].toDouble(), 480.0);
        QCOMPARE(commits[1][0].toDouble(), 800.0);
        // A press without a drag reports nothing.
        handle.endDrag();
        QCOMPARE(commits.size(), 2);
    }

    // The views over a real window: the dimmed new-cart button, the rail, the sidebar's strip.
    void viewsShowTheCarts()
    {
        // The goods go into the first cart, and the two opened after it are empty. This gives
        // three carts, the limit, with the last one active.
        addPiece("a", 1);
        m_cart->newCart();
        m_cart->newCart();
        QStringList errors;
        auto tabsView = loadModuleView("features/pos/widgets/CartTabs.qml", &errors,
                                       {{"cart", QVariant::fromValue(m_cart.get())}});
        QVERIFY2(tabsView, qPrintable(errors.join('\n')));
        tabsView->resize(420, 64);
        tabsView->show();
        QQuickItem *button = findItem(tabsView->rootObject(), "newCartButton");
        QVERIFY(button);
        // At three carts the button is disabled as well as dimmed, so it takes no click.
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->opacity(), 0.4);
        QVERIFY(findItem(tabsView->rootObject(), "cartTabStrip")->isVisible());

        auto rail = loadModuleView("features/pos/widgets/HeldCartsRail.qml", &errors,
                                   {{"cart", QVariant::fromValue(m_cart.get())}});
        QVERIFY2(rail, qPrintable(errors.join('\n')));
        // The active cart is itself empty, but the first one holds a line, so both held carts get
        // their chip.
        QCOMPARE(rail->rootObject()->property("chipCount").toInt(), 2);
        QVERIFY(rail->rootObject()->isVisible());
        m_cart->resetAllCarts();
        // Read without waiting: the rail must follow the cart in the same call.
        QCOMPARE(rail->rootObject()->property("chipCount").toInt(), 0);

        const QVariantList hints = cartShortcutHintList("compact", {"CASH", "CARD", "BKASH"});
        auto sidebar = loadModuleView("features/pos/widgets/DesktopCartSidebar.qml", &errors,
                                      {{"cart", QVariant::fromValue(m_cart.get())},
                                       {"layoutId", "grid"},
                                       {"hints", hints}});
        QVERIFY2(sidebar, qPrintable(errors.join('\n')));
        // With no givenWidth the sidebar uses its own width for the "grid" layout.
        QCOMPARE(sidebar->rootObject()->implicitWidth(), 420.0);
        QVERIFY(findItem(sidebar->rootObject(), "cartShortcutsBar")->isVisible());
        sidebar->rootObject()->setProperty("layoutId", "big");
        // The hints are still set, so it is the "big" layout that hides the bar. Changing layoutId
        // after loading takes effect at once.
        QVERIFY(!findItem(sidebar->rootObject(), "cartShortcutsBar")->isVisible());
        sidebar->rootObject()->setProperty("givenWidth", 512.0);
        // A given width replaces the layout's own.
        QCOMPARE(sidebar->rootObject()->implicitWidth(), 512.0);
    }
};

// The include below brings in the moc output that the Q_OBJECT class in this source file needs.
QTEST_MAIN(TestCartTabs)
#include "test_cart_tabs.moc"
