// The sale screen's arrangements: which one each layout gets at the width the frame leaves
// the screen, the cart-first card's width, the "big" bar's height, and on narrow windows the
// floating cart button (its chip, its count, its bounce) and the cart sheet.
#include "fixtures.h"

#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/theme/app_motion.h"
#include "core/widgets/app_toast.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/screens/pos_body_layout.h"
#include "features/pos/screens/pos_screen_controller.h"
#include "features/pos/screens/pos_screen_presenter.h"
#include "platform/motion_settings.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Records the checkout; every other sheet answers at once.
class RecordingPresenter final : public PosScreenPresenter {
public:
    // One entry per payment opened, in order. The presenter outlives the single test, so init()
    // empties the list to let theCartSheet count from zero.
    QList<PaymentModalState::Options> payments;

    // The sheets below co_return without awaiting anything, so their task is already finished when
    // the caller gets it and no test has to dismiss a sheet. An empty optional stands for a sheet
    // that gave no result.
    QCoro::Task<std::optional<double>> showNumpad(NumpadRequest) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QuickSaleResult>> showQuickSale() override { co_return std::nullopt; }
    QCoro::Task<std::optional<bool>> showQuickExpense() override { co_return std::nullopt; }
    QCoro::Task<void> showReceivePayment() override { co_return; }
    QCoro::Task<AdjustInventoryResult> showAdjustInventory(Product) override { co_return AdjustInventoryResult{}; }
    // Keeps a copy of the options and leaves the cart alone, so a test can look at what the screen
    // asked for after the task has ended.
    QCoro::Task<void> showPayment(CartProvider *, PaymentModalState::Options options) override
    {
        payments.append(options);
        co_return;
    }
};

// The click goes to the window at the item's centre in scene coordinates, so whatever lies on top
// there receives it. QVERIFY returns from this helper only: a null item marks the test as failed,
// but the caller runs on.
void click(QQuickView &view, QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace

class TestPosScreenLayouts : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // The controller's services hold plain pointers to these prefs and to the presenter, so both
    // have to stay alive for as long as m_pos does.
    std::unique_ptr<PosLayoutPrefs> m_layout;
    std::unique_ptr<PosScreenController> m_pos;
    RecordingPresenter m_presenter;
    MotionSettings m_motion;

    // The screen's body at that width (what the frame leaves it) and layout.
    std::unique_ptr<QQuickView> open(const QString &layout, int width, int height = 768)
    {
        // Chosen before the controller exists, so the screen starts in this layout and does not
        // switch to it later.
        m_layout->setLayout(layout);
        PosScreenServices services;
        services.layoutPrefs = m_layout.get();
        services.preferences = &Preferences::shared();
        services.presenter = &m_presenter;
        services.playSound = [](const QString &) {};
        services.addedToCart = [] {};
        m_pos = std::make_unique<PosScreenController>(services);
        m_pos->start();
        // The draft is restored asynchronously. Waiting here means that the lines a test adds go
        // into a cart whose restore is over; a timeout gives null, which the callers catch with
        // QVERIFY(view).
        if (!QTest::qWaitFor([&] { return m_pos->cartProvider()->isDraftRestored(); }))
            return nullptr;
        QStringList errors;
        // The view gets the controller as a plain pointer. Tests keep the view in a local
        // variable, so it is gone before cleanup() deletes the controller.
        auto view = loadModuleView("features/pos/screens/PosScreenBody.qml", &errors,
                                   {{"controller", QVariant::fromValue(m_pos.get())}});
        if (!view) {
            qWarning() << errors;
            return nullptr;
        }
        // Sized before it is shown, so the first exposed layout already has the width under test
        // and does not pass through another arrangement.
        view->resize(width, height);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return nullptr;
        return view;
    }

    // Valid only after open() has made the controller; before that m_pos is null.
    CartProvider &cart() { return *m_pos->cartProvider(); }
    // The figures are the same for every piece; just the id and the name built from it differ, so
    // tests address a line by its id.
    void addPiece(const QString &id)
    {
        cart().addItem(id, "Name " + id, std::nullopt, 100, std::nullopt, 80.0, 1, 20, "pcs", false, 0);
    }

private slots:
    // installTranslator() does not take ownership, which is why the translator is a member.
    // AppMotion is shared by the whole process and reads m_motion from here on, so a test switches
    // reduced motion by setting it there.
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        AppMotion::instance().attach(&m_motion);
    }

    // m_motion dies with the test object while the AppMotion instance lives on, so it must not
    // stay attached.
    void cleanupTestCase() { AppMotion::instance().attach(nullptr); }

    // Runs before every data row too, not just once per test function. The shared preferences are
    // cleared before PosLayoutPrefs is built on them, so no layout or cart width saved by an
    // earlier row is read back.
    void init()
    {
        Preferences::shared().clear();
        m_layout = std::make_unique<PosLayoutPrefs>(Preferences::shared());
        m_presenter.payments.clear();
        m_motion.setReducedMotion(false);
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
    }

    // The controller goes first because it was given a pointer to the layout prefs. Resetting it
    // is harmless for tests that never call open(), such as cartFirstCardWidth, where it is null
    // already.
    void cleanup()
    {
        m_pos.reset();
        m_layout.reset();
        Preferences::shared().clear();
        AppToast::instance().resetForTests();
    }

    // The widths are the window's less the frame's navigation: sidebar 250 for "grid" and
    // "shop", rail 72 for "cart", none for "counter" and "big".
    void eachLayoutAtTheWidthItIsGiven_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QStringList>("cartViews"); // what holds the cart, none when narrow
        // The width column is what remains for the body: 1366 - 250 = 1116 here and 1366 - 72 =
        // 1294 for "cart"; at 1024 the same sums give 774 and 952. "counter" and "big" keep the
        // full window.
        QTest::newRow("grid at 1366") << "grid" << 1116 << "sidebar" << QStringList{"desktopCartSidebar"};
        QTest::newRow("shop at 1366") << "shop" << 1116 << "sidebar" << QStringList{"desktopCartSidebar"};
        QTest::newRow("cart at 1366") << "cart" << 1294 << "cartFirst" << QStringList{"posCartFirstCard"};
        QTest::newRow("counter at 1366") << "counter" << 1366 << "resizable" << QStringList{"cartResizeHandle", "desktopCartSidebar"};
        QTest::newRow("big at 1366") << "big" << 1366 << "bottomBar" << QStringList{"posBigButtonsDock"};
        QTest::newRow("grid at 1024") << "grid" << 774 << "narrow" << QStringList();
        QTest::newRow("shop at 1024") << "shop" << 774 << "narrow" << QStringList();
        QTest::newRow("cart at 1024") << "cart" << 952 << "narrow" << QStringList();
        QTest::newRow("counter at 1024") << "counter" << 1024 << "resizable" << QStringList{"cartResizeHandle", "desktopCartSidebar"};
        QTest::newRow("big at 1024") << "big" << 1024 << "bottomBar" << QStringList{"posBigButtonsDock"};
        // One pixel under the 1024 of the row above, which pins the edge: "counter" is resizable
        // at 1024 and narrow at 1023.
        QTest::newRow("counter at 1023") << "counter" << 1023 << "narrow" << QStringList();
        QTest::newRow("big at 400") << "big" << 400 << "narrow" << QStringList();
    }

    void eachLayoutAtTheWidthItIsGiven()
    {
        QFETCH(QString, layout);
        QFETCH(int, width);
        QFETCH(QString, arrangement);
        QFETCH(QStringList, cartViews);
        auto view = open(layout, width);
        QVERIFY(view);
        QQuickItem *body = view->rootObject();
        QCOMPARE(body->property("arrangement").toString(), arrangement);
        // Checks both directions: the views listed in the row must show and the others must be
        // hidden. All four are looked up in every arrangement, so they have to exist even while
        // hidden.
        for (const char *name : {"desktopCartSidebar", "posCartFirstCard", "cartResizeHandle", "posBigButtonsDock"})
            QCOMPARE(findInWindow(*view, name)->isVisible(), cartViews.contains(QLatin1String(name)));
        // The products never run under the cart: the pane ends where the cart begins.
        QQuickItem *pane = findInWindow(*view, "posProductArea");
        if (arrangement == "sidebar" || arrangement == "resizable") {
            QQuickItem *sidebar = findInWindow(*view, "desktopCartSidebar");
            QVERIFY(sidebar->isVisible());
            // The resize handle takes 8 between the pane and the sidebar; the plain sidebar
            // touches the pane. With the next check this leaves no gap or overlap up to the
            // window's right edge.
            QCOMPARE(pane->x() + pane->width() + (arrangement == "resizable" ? 8 : 0), sidebar->x());
            QCOMPARE(sidebar->x() + sidebar->width(), double(width));
            // The refresh button stands after the field and inside the pane, not over either.
            QQuickItem *field = findInWindow(*view, "posSearch");
            QQuickItem *refresh = findInWindow(*view, "appRefreshAction");
            QVERIFY(field && refresh);
            // Field and button may have different parents, so their edges are compared in scene
            // coordinates. It polls because the search bar may settle after the first frame; the
            // message gives both positions if it never does.
            QTRY_VERIFY2(refresh->mapToScene(QPointF(0, 0)).x() >= field->mapToScene(QPointF(field->width(), 0)).x(),
                         qPrintable(QStringLiteral("refresh at %1, field ends at %2")
                                        .arg(refresh->mapToScene(QPointF(0, 0)).x())
                                        .arg(field->mapToScene(QPointF(field->width(), 0)).x())));
            QVERIFY(refresh->mapToScene(QPointF(refresh->width(), 0)).x() <= pane->x() + pane->width());
        } else if (arrangement == "narrow") {
            QCOMPARE(pane->width(), double(width));
            // No cart with lines yet: no floating button.
            QVERIFY(!findInWindow(*view, "posFloatingCartButton")->isVisible());
        }
    }

    // A window that grows past the desktop width rearranges the search bar too.
    void growingIntoTheDesktop()
    {
        // 800 is under the 1024 that "counter" needs for its resizable column, so the screen
        // begins narrow.
        auto view = open("counter", 800);
        QVERIFY(view);
        // Lets the narrow search bar settle first, so that the resize has to move items that were
        // already placed.
        QTest::qWait(100);
        view->resize(1366, 768);
        QTRY_COMPARE(view->rootObject()->property("arrangement").toString(), QStringLiteral("resizable"));
        QQuickItem *field = findInWindow(*view, "posSearch");
        QQuickItem *refresh = findInWindow(*view, "appRefreshAction");
        // Visibility is part of the polled condition, since a button that stayed hidden could
        // still report a fitting position.
        QTRY_VERIFY2(refresh->isVisible() && refresh->mapToScene(QPointF(0, 0)).x() >= field->mapToScene(QPointF(field->width(), 0)).x(),
                     qPrintable(QStringLiteral("refresh at %1, field ends at %2")
                                    .arg(refresh->mapToScene(QPointF(0, 0)).x())
                                    .arg(field->mapToScene(QPointF(field->width(), 0)).x())));
    }

    void cartFirstCardWidth_data()
    {
        QTest::addColumn<double>("bodyWidth");
        QTest::addColumn<double>("card");
        // Three gaps of 16 (left, between, right) come off first: 1100 - 48 = 1052 free, of which
        // the card's 610 is about 58 percent. For 1024 it is 566 of 976.
        QTest::newRow("1100") << 1100.0 << 610.0;
        QTest::newRow("1024") << 1024.0 << 566.0;
        // Below a free width of 724 the 420 minimum is always lowered again for the products.
        QTest::newRow("the products' 340 win over the 420") << 760.0 << 372.0;
        // 700 - 48 = 652 free, less 340 for the products, leaves 312. The row above goes the same
        // way: 712 - 340 = 372.
        QTest::newRow("narrower still") << 700.0 << 312.0;
        // 30 - 48 is negative, and the width has to stop at 0 instead of going below it.
        QTest::newRow("no free width") << 30.0 << 0.0;
        QTest::newRow("not a number") << qQNaN() << 0.0;
    }

    void cartFirstCardWidth()
    {
        QFETCH(double, bodyWidth);
        QFETCH(double, card);
        // The namespace is needed: inside the class the plain name finds this test method, which
        // hides the function under test.
        QCOMPARE(tillora::cartFirstCardWidth(QStringLiteral("cart"), bodyWidth), card);
    }

    void theCartFirstCardOnTheScreen()
    {
        // The same width as the first row of cartFirstCardWidth, so the QML must arrive at the 610
        // the function returns.
        auto view = open("cart", 1100);
        QVERIFY(view);
        QQuickItem *card = findInWindow(*view, "posCartFirstCard");
        QCOMPARE(card->width(), 610.0);
        QCOMPARE(card->x(), 16.0);
        QQuickItem *pane = findInWindow(*view, "posProductArea");
        // The pane starts at 642 and ends at 1084, so the products get 442, well above their
        // minimum of 340.
        QCOMPARE(pane->x(), 16.0 + 610 + 16);
        QCOMPARE(pane->x() + pane->width(), 1100.0 - 16);
    }

    // A saved width beyond half the body is shown at the half.
    void theCounterColumnKeepsToItsBounds()
    {
        // Saved before open(), so the screen meets the oversized width at its start. Half of 1300
        // is 650, and 900 must be cut down to that.
        m_layout->setCartWidth(900);
        auto view = open("counter", 1300);
        QVERIFY(view);
        QCOMPARE(findInWindow(*view, "desktopCartSidebar")->width(), 650.0);
    }

    void theBigBarFollowsTheCart_data()
    {
        QTest::addColumn<bool>("reducedMotion");
        QTest::newRow("animated") << false;
        QTest::newRow("reduced motion: at once") << true;
    }

    void theBigBarFollowsTheCart()
    {
        QFETCH(bool, reducedMotion);
        m_motion.setReducedMotion(reducedMotion);
        auto view = open("big", 1366);
        QVERIFY(view);
        QQuickItem *bar = findInWindow(*view, "posBigButtonsDock");
        QTRY_COMPARE(bar->height(), 80.0);
        // With reduced motion the height is read once, right after the change, so a bar that still
        // animates fails. Otherwise it polls until the animation arrives.
        const auto expect = [&](double height) {
            if (reducedMotion)
                QCOMPARE(bar->height(), height);
            else
                QTRY_COMPARE(bar->height(), height);
        };
        addPiece("a");
        expect(120);
        cart().newCart(); // the new, empty cart is active, the tabs show
        // Without a line the bar is back to its 80, and the cart tabs add 64. A line adds 40: 80
        // to 120 above, 144 to 184 below.
        expect(144);
        addPiece("b");
        expect(184);
        QQuickItem *pane = findInWindow(*view, "posProductArea");
        QCOMPARE(pane->height() + bar->height(), 768.0);
    }

    void theFloatingButton_data()
    {
        QTest::addColumn<bool>("reducedMotion");
        QTest::newRow("bouncing") << false;
        QTest::newRow("still under reduced motion") << true;
    }

    void theFloatingButton()
    {
        QFETCH(bool, reducedMotion);
        m_motion.setReducedMotion(reducedMotion);
        auto view = open("grid", 400, 800);
        QVERIFY(view);
        QQuickItem *button = findInWindow(*view, "posFloatingCartButton");
        QVERIFY(!button->isVisible());
        addPiece("a");
        QTRY_VERIFY(button->isVisible());
        QCOMPARE(button->property("countText").toString(), QStringLiteral("1"));
        QCOMPARE(button->property("chipText").toString(), QString());
        QCOMPARE(button->property("bouncing").toBool(), !reducedMotion);
        // Waits until the bounce has really moved the button; the bouncing flag alone would not
        // show that.
        if (!reducedMotion)
            QTRY_VERIFY(button->property("bounceOffset").toDouble() < -1);
        // Covers both rows: under reduced motion the offset must be exactly 0, and in the other
        // row it was just seen below -1.
        QCOMPARE(button->property("bounceOffset").toDouble() == 0, reducedMotion);
        // The count adds up quantities, not lines: a single line of 1.5 reads "1.5".
        cart().updateQuantity("a", 1.5);
        QCOMPARE(button->property("countText").toString(), QStringLiteral("1.5"));

        cart().newCart();
        // The chip was empty with one cart and names the active one as soon as there are two. The
        // count follows that cart too, hence "0" although the first still holds 1.5.
        QCOMPARE(button->property("chipText").toString(), QStringLiteral("#2"));
        QCOMPARE(button->property("countText").toString(), QStringLiteral("0"));
        // 20 from the end, 24 from the bottom.
        QCOMPARE(button->x() + button->width(), 400.0 - 20);
        QCOMPARE(button->y() + button->height(), 800.0 - 24);
    }

    // Pay from the sheet closes it first; emptying the counter closes it by itself.
    void theCartSheet()
    {
        auto view = open("grid", 400, 800);
        QVERIFY(view);
        // The sheet is reached as a plain QObject through the body's property, so its state is
        // read by property name.
        auto *sheet = view->rootObject()->property("cartSheet").value<QObject *>();
        addPiece("a");
        click(*view, findInWindow(*view, "floatingCartPill"));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sheet->property("height").toDouble(), 720.0);
        QVERIFY(findInWindow(*view, "sheetCartPanel")->isVisible());

        // Searched inside the sheet's own panel, so that a pay button of the same name elsewhere
        // in the window cannot be picked.
        click(*view, findInWindow(*view, "sheetCartPanel")->findChild<QQuickItem *>("cartPay"));
        // A popup's "visible" turns false after its exit transition, while "opened" drops when
        // closing begins. Waiting for "visible" means the sheet is really gone.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QCOMPARE(m_presenter.payments.size(), 1);
        QVERIFY(!m_presenter.payments.first().quickPayMethod);

        m_pos->showCartBottomSheet();
        QTRY_VERIFY(sheet->property("opened").toBool());
        // It was the only line of the only cart, so the counter is now empty and the sheet has to
        // close without a click.
        cart().removeItem("a");
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }
};

// Supplies main() and runs the private slots. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPosScreenLayouts)
#include "test_pos_screen_layouts.moc"
