// The invoice cart, the full bill and the cart dock: the widths at which lines and foot change
// their layout, the room the foot leaves the lines, the tax lines, remove and clear acting at
// once, the full bill closing once (itself on an empty cart, first when paying), and the dock's
// tape and menu.
#include "cart_rig.h"
#include "fixtures.h"

#include "core/keyboard/modal_tracker.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/cart_lines_model.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Clicks through the window, not on the item directly, so an open popup above the item gets the
// press. theDockMenu relies on this when it clicks a button behind the menu.
void click(QQuickView &view, QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
}

// Counts a signal and how many popups were open when it came.
class Probe : public QObject {
    Q_OBJECT
public:
    int hits = 0;
    // -1 means that no hit has come yet, which a count of 0 open popups could not tell apart.
    int openAtHit = -1;
public slots:
    // Sender and probe live in the same thread, so the slot runs inside the emission and reads the
    // popup count of that very moment, not of a later one.
    void hit()
    {
        ++hits;
        openAtHit = ModalTracker::instance().openCount();
    }
};

} // namespace

// QObject has to be the first base for moc. The cart and its preferences come from CartRig, and
// the view that load() returns uses that cart through a plain pointer.
class TestCartFirstPanel : public QObject, CartRig {
    Q_OBJECT

    void addPiece(const QString &id, double taxRate = 0)
    {
        m_cart->addItem(id, "Name " + id, std::nullopt, 100, std::nullopt, 80.0, 1, 20, "pcs", false, taxRate);
    }

    // Needs the cart that init() opened. Tests hold the view in a local variable, so it is
    // destroyed before cleanup() closes the cart. Null means a load error or a window that was not
    // exposed in time.
    std::unique_ptr<QQuickView> load(const QString &file, QSize size)
    {
        QStringList errors;
        auto view = loadModuleView(file, &errors, {{"cart", QVariant::fromValue(m_cart.get())}});
        if (!view)
            qWarning() << errors;
        if (view) {
            view->resize(size);
            view->show();
            if (!QTest::qWaitForWindowExposed(view.get()))
                return nullptr;
        }
        return view;
    }

private slots:
    void initTestCase() { installTexts(); }

    // A cart that is not ready within the rig's 5 seconds fails here, and QTest then skips the
    // test function itself, so the tests can use m_cart without checking it.
    void init()
    {
        QVERIFY(openCart());
        holdToasts(this);
    }

    // The cart goes before the toasts, the order the rig asks for.
    void cleanup()
    {
        closeCart();
        dropToasts();
    }

    // A line's list inset is 12 on each side, so a panel of 624 has lines of 600.
    void linesAndFootSwitchByTheirOwnWidth_data()
    {
        QTest::addColumn<int>("panelWidth");
        QTest::addColumn<bool>("lineWide");
        QTest::addColumn<bool>("footWide");
        // 623 - 24 = 599 and 624 - 24 = 600, one pixel to either side of the line's switch. The
        // foot goes by the panel's full width, so at 679 the lines are wide while the foot is
        // still narrow.
        QTest::newRow("line 599") << 623 << false << false;
        QTest::newRow("line 600") << 624 << true << false;
        QTest::newRow("foot 679") << 679 << true << false;
        QTest::newRow("foot 680") << 680 << true << true;
    }

    void linesAndFootSwitchByTheirOwnWidth()
    {
        QFETCH(int, panelWidth);
        QFETCH(bool, lineWide);
        QFETCH(bool, footWide);
        addPiece("a");
        auto view = load("features/pos/widgets/CartFirstPanel.qml", QSize(panelWidth, 700));
        QVERIFY(view);
        QQuickItem *line = findInWindow(*view, "invoiceLine_a");
        QVERIFY(line);
        QTRY_COMPARE(line->property("wide").toBool(), lineWide);
        // The thumbnail and the price column belong to the wide line; the detail text replaces
        // them in the narrow one, so it must show exactly when they do not.
        QCOMPARE(findInWindow(*view, "invoiceThumb")->isVisible(), lineWide);
        QCOMPARE(findInWindow(*view, "invoicePriceColumn")->isVisible(), lineWide);
        QCOMPARE(findInWindow(*view, "invoiceDetail")->isVisible(), !lineWide);
        QCOMPARE(findInWindow(*view, "invoiceFoot")->property("wide").toBool(), footWide);
        // Wide, money, clear and total share one row; narrow, the total sits below the money.
        QQuickItem *money = findInWindow(*view, "invoiceMoney");
        QQuickItem *total = findInWindow(*view, "invoiceTotal");
        QTRY_VERIFY(total->height() > 0);
        // The 1 taken off allows for rounding. With money at y 0 and 60 high, a total at y 60
        // counts as below (60 > 59), while one in the same row does not.
        QCOMPARE(total->y() > money->y() + money->height() - 1, !footWide);
    }

    void theFootLeavesTheLines88_data()
    {
        QTest::addColumn<int>("panelHeight");
        // The lines keep 88 first: 60 - 88 is negative, so the foot gets 0, as it does at exactly
        // 88. At 200 it gets 112, and at 900 its full content height.
        QTest::newRow("no room: 60") << 60;
        QTest::newRow("exactly 88") << 88;
        QTest::newRow("room for part of the foot") << 200;
        QTest::newRow("room for all of it") << 900;
    }

    void theFootLeavesTheLines88()
    {
        QFETCH(int, panelHeight);
        addPiece("a");
        auto view = load("features/pos/widgets/CartFirstPanel.qml", QSize(700, panelHeight));
        QVERIFY(view);
        QQuickItem *foot = findInWindow(*view, "invoiceFoot");
        const double content = foot->property("contentHeight").toDouble();
        // Keeps the 200 row meaningful: the foot gets 112 there, so content above 150 is sure to
        // be cut. With shorter content that row could pass without any limit at work.
        QVERIFY(content > 150);
        QTRY_COMPARE(foot->height(), std::min(content, std::max(0.0, panelHeight - 88.0)));
    }

    void taxLines_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("exclusiveRow");
        QTest::addColumn<bool>("inclusiveNote");
        QTest::newRow("exclusive with tax") << "exclusive" << 10.0 << true << false;
        QTest::newRow("inclusive with tax") << "inclusive" << 10.0 << false << true;
        // In exclusive mode a tax of 0 hides the row, so the mode alone is not enough. The next
        // row is the opposite case: a rate without a tax mode shows nothing either.
        QTest::newRow("exclusive, tax 0") << "exclusive" << 0.0 << false << false;
        QTest::newRow("no tax mode") << "none" << 10.0 << false << false;
    }

    void taxLines()
    {
        QFETCH(QString, mode);
        QFETCH(double, rate);
        QFETCH(bool, exclusiveRow);
        QFETCH(bool, inclusiveNote);
        // Set before the line is added and the panel loaded. Any text but the two named modes
        // means no tax, which is how the "none" row gets there.
        m_cart->setTaxMode(mode == "exclusive" ? TaxMode::exclusive : mode == "inclusive" ? TaxMode::inclusive : TaxMode::none);
        addPiece("a", rate);
        auto view = load("features/pos/widgets/CartFirstPanel.qml", QSize(800, 700));
        QVERIFY(view);
        QTRY_COMPARE(findInWindow(*view, "invoiceExclusiveTax")->isVisible(), exclusiveRow);
        QCOMPARE(findInWindow(*view, "invoiceInclusiveTax")->isVisible(), inclusiveNote);
    }

    // Remove and clear ask nothing; the hidden remove button still takes a tap.
    void removeAndClearActAtOnce()
    {
        addPiece("a");
        // A second line keeps the cart filled once "a" is removed, and it is the mark by which the
        // first cart is recognised further down.
        addPiece("b");
        auto view = load("features/pos/widgets/CartFirstPanel.qml", QSize(800, 700));
        QVERIFY(view);
        // Looked up under the line of "a", because the line of "b" has a remove button with the
        // same name.
        QQuickItem *remove = findInWindow(*view, "invoiceLine_a")->findChild<QQuickItem *>("invoiceRemove");
        QTRY_VERIFY(remove && remove->height() > 0);
        // An item with opacity 0 still takes input in Qt Quick, unlike one with visible set to
        // false. The click below depends on that difference.
        QCOMPARE(remove->opacity(), 0.0);
        click(*view, remove);
        QTRY_VERIFY(!m_cart->itemFor("a"));
        // A confirmation would be counted as an open popup, so 0 shows that the removal asked
        // nothing.
        QCOMPARE(ModalTracker::instance().openCount(), 0);

        // Two carts: clear removes the active one and the first comes back.
        m_cart->newCart();
        addPiece("c");
        QCOMPARE(m_cart->cartCount(), 2);
        // With two carts open the active one, holding "c", goes as a whole: the count falls to 1
        // and "b" is back in the active cart.
        click(*view, findInWindow(*view, "invoiceClear"));
        QTRY_COMPARE(m_cart->cartCount(), 1);
        QVERIFY(m_cart->itemFor("b"));
        // One cart: clear empties it; the empty state shows and the pay buttons go dim.
        click(*view, findInWindow(*view, "invoiceClear"));
        QTRY_VERIFY(m_cart->isEmpty());
        // The last cart is emptied but kept, so the count stays at 1 and does not reach 0.
        QCOMPARE(m_cart->cartCount(), 1);
        QTRY_VERIFY(findInWindow(*view, "invoiceEmpty")->isVisible());
        QVERIFY(!findInWindow(*view, "invoiceClear")->isVisible());
        QVERIFY(!findInWindow(*view, "bigQuickCash")->isEnabled());
        QCOMPARE(findInWindow(*view, "bigQuickCash")->opacity(), 0.4);
        QCOMPARE(ModalTracker::instance().openCount(), 0);
    }

    // How the full bill ends: once, and paying runs after it has closed.
    void theFullBillClosesOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("pays");
        QTest::addColumn<int>("quickCashes");
        // The first column picks the way of closing, the other two say how often the dock must
        // emit pay() and quickCash(). The last three rows close the bill without paying, so both
        // stay 0.
        QTest::newRow("pay") << "pay" << 1 << 0;
        QTest::newRow("quick cash") << "quickCash" << 0 << 1;
        QTest::newRow("close pressed twice") << "closeTwice" << 0 << 0;
        QTest::newRow("last line removed") << "removeLast" << 0 << 0;
        QTest::newRow("cleared from the foot") << "clear" << 0 << 0;
    }

    void theFullBillClosesOnce()
    {
        QFETCH(QString, how);
        QFETCH(int, pays);
        QFETCH(int, quickCashes);
        addPiece("a");
        auto view = load("features/pos/widgets/CartDock.qml", QSize(1000, 500));
        QVERIFY(view);
        QObject *dock = view->rootObject();
        Probe paid;
        Probe quick;
        // These signals are declared in QML and have no C++ member pointer, so the connection goes
        // by name.
        QObject::connect(dock, SIGNAL(pay()), &paid, SLOT(hit()));
        QObject::connect(dock, SIGNAL(quickCash()), &quick, SLOT(hit()));
        // Taken before the bill opens, so the checks compare with this base and not with a fixed
        // 0.
        const int before = ModalTracker::instance().openCount();

        click(*view, findInWindow(*view, "dockViewOrder"));
        auto *bill = dock->property("fullBill").value<QObject *>();
        QVERIFY(bill);
        QTRY_VERIFY(bill->property("opened").toBool());
        QCOMPARE(ModalTracker::instance().openCount(), before + 1);
        // The bill is 40 smaller than the window each way: 1000 - 40 = 960 and 500 - 40 = 460.
        QCOMPARE(bill->property("width").toDouble(), 960.0);
        QCOMPARE(bill->property("height").toDouble(), 460.0);
        QSignalSpy closed(bill, SIGNAL(closed()));

        if (how == "pay" || how == "quickCash") {
            // The bill's own buttons (the dock's have other names).
            click(*view, findInWindow(*view, how == "pay" ? "bigContinue" : "bigQuickCash"));
        } else if (how == "closeTwice") {
            QQuickItem *close = findInWindow(*view, "fullBillClose");
            click(*view, close);
            // The second press arrives when closing has already been asked for, and it must not
            // lead to a second closed().
            click(*view, close);
        } else if (how == "removeLast") {
            // Removed through the cart and not by a click, so the bill has to notice by itself
            // that nothing is left.
            m_cart->removeItem("a");
        } else {
            click(*view, findInWindow(*view, "invoiceClear"));
        }
        QTRY_COMPARE(closed.size(), 1);
        // The dock lets go of the bill after closing, so its property is null again and a later
        // opening starts from there.
        QTRY_VERIFY(dock->property("fullBill").value<QObject *>() == nullptr);
        QCOMPARE(ModalTracker::instance().openCount(), before);
        QCOMPARE(paid.hits, pays);
        QCOMPARE(quick.hits, quickCashes);
        // Paying ran once the bill no longer counted as open.
        if (pays + quickCashes > 0)
            QCOMPARE((pays ? paid : quick).openAtHit, before);
    }

    // The stock fix and a loose line's numpad open over the bill, which stays; its discount is
    // its own.
    void theFullBillStaysUnderTheStockFix()
    {
        addPiece("a");
        // A stock of 0 lies below the line's quantity. Together with canFixStock this makes the
        // bill offer the link that is clicked further down.
        m_cart->syncLineStock("a", 0);
        auto view = load("features/pos/widgets/CartDock.qml", QSize(1000, 500));
        QVERIFY(view);
        QObject *dock = view->rootObject();
        dock->setProperty("canFixStock", true);
        QSignalSpy fix(dock, SIGNAL(fixStock(QString)));
        QMetaObject::invokeMethod(dock, "openFullBill");
        auto *bill = dock->property("fullBill").value<QObject *>();
        QTRY_VERIFY(bill && bill->property("opened").toBool());
        auto *panel = bill->property("panel").value<QObject *>();
        // Compares the two objects themselves: bill and dock must not share one discount state, or
        // editing it in one would show in the other.
        QVERIFY(panel->property("discount").value<QObject *>() != dock->property("discount").value<QObject *>());
        QQuickItem *link = findInWindow(*view, "fixStockLink");
        QTRY_VERIFY(link && link->isVisible());
        click(*view, link);
        QTRY_COMPARE(fix.size(), 1);
        QCOMPARE(fix.first().first().toString(), QStringLiteral("a"));
        QVERIFY(bill->property("opened").toBool());
        // "opened" could still be true just before a close takes effect; closedOnce being false
        // shows that none has been asked for.
        QVERIFY(!bill->property("closedOnce").toBool());
    }

    // The tape lists the newest line first; only a new or removed newest line brings it back
    // to its start, and a quantity change keeps it where it is (one row changed, no reset).
    void theTapeFollowsOnlyTheNewestLine()
    {
        // Twelve tickets are wider than the 1100 window, which is checked below; without that
        // overflow the tape could not be scrolled away from its start.
        for (int i = 0; i < 12; ++i)
            addPiece(QStringLiteral("p%1").arg(i));
        auto view = load("features/pos/widgets/CartDock.qml", QSize(1100, 120));
        QVERIFY(view);
        auto *tape = qobject_cast<QQuickItem *>(view->rootObject()->property("tape").value<QObject *>());
        QVERIFY(tape);
        QTRY_VERIFY(tape->property("contentWidth").toDouble() > tape->width());
        QCOMPARE(findInWindow(*view, "tapeTicket_p11")->x(), 0.0);

        // Read afresh on each call, because a ListView may move its originX when rows come or go.
        // A remembered start could be wrong after an insert or a removal.
        const auto start = [&] { return tape->property("originX").toDouble(); };
        const auto scrollAway = [&] {
            tape->setProperty("contentX", start() + 400);
            QCOMPARE(tape->property("contentX").toDouble(), start() + 400);
        };
        scrollAway();
        m_cart->updateQuantity("p3", 5);
        // A fixed wait, since the test is that nothing moves: a polling check would pass at once,
        // before a late scroll could begin.
        QTest::qWait(350);
        QCOMPARE(tape->property("contentX").toDouble(), start() + 400);
        m_cart->removeItem("p2"); // an older line
        QTest::qWait(350);
        QCOMPARE(tape->property("contentX").toDouble(), start() + 400);

        addPiece("new");
        // "new" is now the newest line and stands first, so the tape has to return from 400 to its
        // start. Removing it below changes the newest line again and must do the same.
        QTRY_COMPARE(tape->property("contentX").toDouble(), start());
        scrollAway();
        m_cart->removeItem("new");
        QTRY_COMPARE(tape->property("contentX").toDouble(), start());
    }

    void theDockMenu()
    {
        // Loaded without adding a line, so the first checks see the dock of an empty cart.
        auto view = load("features/pos/widgets/CartDock.qml", QSize(1100, 600));
        QVERIFY(view);
        QObject *dock = view->rootObject();
        auto *menu = dock->property("menu").value<QObject *>();
        // Empty: no view-order button, dim pay buttons; the menu offers a new cart, no clear.
        QVERIFY(!findInWindow(*view, "dockViewOrder")->isVisible());
        QVERIFY(!findInWindow(*view, "dockQuickCash")->isEnabled());
        click(*view, findInWindow(*view, "dockQuickActions"));
        QTRY_VERIFY(menu->property("opened").toBool());
        QCOMPARE(menu->property("width").toDouble(), 288.0);
        QVERIFY(findInWindow(*view, "menuNewCart")->isEnabled());
        QVERIFY(!findInWindow(*view, "menuClearCart")->isEnabled());
        // 8 above the tower.
        QQuickItem *tower = findInWindow(*view, "dockTower");
        QCOMPARE(menu->property("y").toDouble() + menu->property("height").toDouble(),
                 tower->mapToScene(QPointF(0, 0)).y() - 8);

        click(*view, findInWindow(*view, "menuNewCart"));
        QTRY_VERIFY(!menu->property("opened").toBool());
        QCOMPARE(m_cart->cartCount(), 2);
        // The third cart, made directly, reaches the limit that the tip below names. The line
        // added next goes into it, so there is something to clear at the end.
        m_cart->newCart();
        addPiece("a");
        QMetaObject::invokeMethod(dock, "toggleMenu");
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(!findInWindow(*view, "menuNewCart")->isEnabled());
        // The exact wording comes from the shipped English texts, so it depends on installTexts()
        // having run in initTestCase().
        QCOMPARE(findInWindow(*view, "menuNewCart")->property("tip").toString(),
                 QStringLiteral("At most 3 carts can be open"));

        // A tap beside the menu closes it and reaches nothing under it.
        QSignalSpy paid(dock, SIGNAL(pay()));
        // The line added above matters here: an empty cart dims the pay buttons, and then a
        // missing pay() would not prove that the menu had held the click back.
        click(*view, findInWindow(*view, "dockContinue"));
        QTRY_VERIFY(!menu->property("opened").toBool());
        QCOMPARE(paid.size(), 0);

        QMetaObject::invokeMethod(dock, "toggleMenu");
        QTRY_VERIFY(menu->property("opened").toBool());
        click(*view, findInWindow(*view, "menuClearCart"));
        QTRY_VERIFY(!menu->property("opened").toBool());
        // Clearing removes the active third cart together with its line "a", so three carts become
        // two.
        QCOMPARE(m_cart->cartCount(), 2);
        QVERIFY(!m_cart->itemFor("a"));
    }
};

// The .moc include below covers both Q_OBJECT classes defined here, the probe as well as the test.
QTEST_MAIN(TestCartFirstPanel)
#include "test_cart_first_panel.moc"
