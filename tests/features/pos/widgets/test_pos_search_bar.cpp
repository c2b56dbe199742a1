// The sale screen's search bar: what it decides (hint, chip row, count text, quick actions as
// a button or a menu, the multiplier chip) and the bar itself (one action direct, several in a
// menu, the clear button, the multiplier chip going away when pressed).
#include "fixtures.h"

#include "core/services/translations.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/screens/pos_screen_controller.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "features/pos/widgets/pos_search_bar_state.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Makes actions that differ in their id alone, since the bar's choice of control depends on how
// many there are and the signal reports the id. Each is wrapped in a QVariant so the list can be
// set as a QML property.
QVariantList actions(const QStringList &ids)
{
    QVariantList out;
    for (const QString &id : ids)
        out.append(QVariant::fromValue(PosQuickAction{id, "pos.quickSale", 0xE1B4, "#475569"}));
    return out;
}

} // namespace

// The tests share just the translator, which is installed first because hints and counts are
// compared as English text. They go from the plain functions, over PosSearchBarState with a real
// cart and keyboard, to the QML bar in a window.
class TestPosSearchBar : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    // Each row gives the figures and what follows from them. The count names the catalogue's size
    // just when fewer products are listed than it holds: 40 of 40 reads "40 ITEMS", 100 of 340
    // reads "100 OF 340 ITEMS".
    void figures_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<int>("catalogue");
        QTest::addColumn<int>("loose");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("looseChips");
        QTest::addColumn<bool>("viewToggle");
        QTest::addColumn<bool>("chipRow");
        QTest::addColumn<QString>("count");
        QTest::newRow("desktop, no loose goods: no row") << 40 << 40 << 0 << false << false << false << false
                                                         << "40 ITEMS";
        // Loose goods alone are enough to bring up the chip row on a desktop.
        QTest::newRow("desktop with loose goods") << 40 << 40 << 3 << false << true << false << true << "40 ITEMS";
        QTest::newRow("browse list of a big catalogue") << 100 << 340 << 0 << false << false << false << false
                                                        << "100 OF 340 ITEMS";
        QTest::newRow("phone: the view toggle") << 12 << 40 << 0 << true << false << true << true << "12 OF 40 ITEMS";
        // Being narrow is not enough for the view toggle: with an empty catalogue it is hidden,
        // and the row with it.
        QTest::newRow("phone, empty catalogue: nothing") << 0 << 0 << 0 << true << false << false << false
                                                         << "0 ITEMS";
    }

    void figures()
    {
        SearchBarFigures figures;
        QFETCH(int, listed);
        QFETCH(int, catalogue);
        QFETCH(int, loose);
        QFETCH(bool, narrow);
        figures.listed = listed;
        figures.catalogue = catalogue;
        figures.loose = loose;
        figures.narrow = narrow;
        // A view name is given for the narrow layout alone; the wide one leaves it empty.
        figures.mobileView = narrow ? QStringLiteral("grid") : QString();
        QTEST(showLooseChips(figures), "looseChips");
        QTEST(showViewToggle(figures), "viewToggle");
        QTEST(showChipRow(figures), "chipRow");
        QTEST(productCountText(figures), "count");
    }

    void hintsActionsAndMultiplier()
    {
        QCOMPARE(searchHintKey(false), QStringLiteral("pos.searchProducts"));
        QCOMPARE(searchHintKey(true), QStringLiteral("pos.quickSearch"));
        QCOMPARE(quickActionsMode(0), QStringLiteral("none"));
        QCOMPARE(quickActionsMode(1), QStringLiteral("single"));
        QCOMPARE(quickActionsMode(3), QStringLiteral("menu"));

        Preferences prefs;
        CartProvider cart(prefs);
        // Lets the restore finish first, so the hint is read from a settled, empty cart.
        QTRY_VERIFY(cart.isDraftRestored());
        PosKeyboard keyboard;
        // Declared after the cart and the keyboard, so it is destroyed before the two objects it
        // was given pointers to.
        PosSearchBarState state;
        state.setCart(&cart);
        state.setKeyboard(&keyboard);
        QCOMPARE(state.hint(), QStringLiteral("Search products"));
        cart.addItem("a", "A", std::nullopt, 10, std::nullopt, 8.0, 1, 5, "pcs", false, 0);
        // One line in the cart is enough to switch the hint to the second key.
        QCOMPARE(state.hint(), QStringLiteral("Search, or press Enter to add the top hit"));

        QVERIFY(!state.showMultiplier());
        // Created after the cart change, so it records just what the keyboard causes.
        QSignalSpy changed(&state, &PosSearchBarState::changed);
        keyboard.setPendingQty(3);
        QVERIFY(!changed.isEmpty());
        QCOMPARE(state.multiplierText(), QStringLiteral("\u00D7 3"));
        // Clearing goes through to the keyboard, which holds the quantity; the state's chip then
        // follows from it.
        state.clearMultiplier();
        QVERIFY(!keyboard.pendingQty());
        QVERIFY(!state.showMultiplier());
    }

    // Drives one window through all its cases by changing the root's properties, so each part
    // starts from what the one before left. The keyboard is declared before the view and so
    // outlives the QML that uses it.
    void theBar()
    {
        PosKeyboard keyboard;
        QStringList errors;
        auto view = loadModuleView("features/pos/widgets/PosSearchBar.qml", &errors,
                                   {{"keyboard", QVariant::fromValue(&keyboard)},
                                    {"quickActions", actions({"receive"})},
                                    {"desktop", true}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(1000, 200);
        view->show();
        // isVisible() also depends on the parents, and key events need a window, so the view has
        // to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *root = view->rootObject();

        // One action: a direct button that runs it.
        QSignalSpy ran(root, SIGNAL(runQuickAction(QString)));
        QQuickItem *single = findInWindow(*view, "quickActionButton");
        QVERIFY(single->isVisible());
        // Both controls exist the whole time and just their visibility changes, which is why a
        // hidden one can be looked up and the pointer in single stays usable below.
        QVERIFY(!findInWindow(*view, "quickActionsMenuButton")->isVisible());
        // Emits the button's signal directly, so the test does not depend on where the button
        // lies.
        QMetaObject::invokeMethod(single, "clicked");
        QCOMPARE(ran.size(), 1);
        QCOMPARE(ran[0][0].toString(), QStringLiteral("receive"));
        // Two or more: a menu; none: no control at all.
        root->setProperty("quickActions", actions({"quickSale", "receive"}));
        QVERIFY(!single->isVisible());
        QVERIFY(findInWindow(*view, "quickActionsMenuButton")->isVisible());
        root->setProperty("quickActions", QVariantList());
        QVERIFY(!findInWindow(*view, "quickActionsMenuButton")->isVisible());
        QVERIFY(!single->isVisible());

        // The clear button shows with text and reports the empty search.
        QSignalSpy edited(root, SIGNAL(searchEdited(QString)));
        QQuickItem *field = findInWindow(*view, "posSearch");
        // Key events go to the item with focus, so the field needs it before the key is sent.
        field->forceActiveFocus();
        QTest::keyClick(view.get(), 'r');
        QCOMPARE(edited.last()[0].toString(), QStringLiteral("r"));
        QQuickItem *clear = findInWindow(*view, "clearSearch");
        QTRY_VERIFY(clear->isVisible());
        QMetaObject::invokeMethod(clear, "clicked");
        // Clearing reports through the same signal as typing, with an empty text as its last
        // value.
        QCOMPARE(edited.last()[0].toString(), QString());
        QVERIFY(!clear->isVisible());

        // The multiplier chip, pressed, clears the pending quantity.
        keyboard.setPendingQty(3);
        QQuickItem *chip = findInWindow(*view, "multiplierChip");
        // The chip follows the keyboard's change through bindings, so its visibility is waited
        // for.
        QTRY_VERIFY(chip->isVisible());
        QMetaObject::invokeMethod(chip, "clicked");
        QVERIFY(!keyboard.pendingQty());
        QTRY_VERIFY(!chip->isVisible());

        // The phone: the scanner switch instead of the refresh button.
        root->setProperty("desktop", false);
        QVERIFY(findInWindow(*view, "scannerToggle")->isVisible());
    }
};

// The bar is shown in a real window, so this needs a GUI application.
QTEST_MAIN(TestPosSearchBar)
#include "test_pos_search_bar.moc"
