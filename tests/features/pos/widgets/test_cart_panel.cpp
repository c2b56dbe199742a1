// The cart panel: its line model (keyed by line id, one row changed per quantity change, never
// a reset for an edit), the one quantity setter with the 10000 limit, typed quantities, steps,
// the summary's texts, and the view itself (empty state, rows built once, the draft pill).
#include "cart_rig.h"
#include "fixtures.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/cart_lines_model.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "platform/preferences.h"

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Through the visual tree: list delegates are not QObject children of the list.
QQuickItem *findVisual(QQuickItem *root, const QString &name)
{
    // A null root gives null, so one lookup can be nested in another. The search goes depth first
    // and returns the first match in childItems() order.
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVisual(child, name))
            return found;
    return nullptr;
}

} // namespace

// QObject has to stay the first base, since moc requires it there. CartRig is a private base that
// lends the tests m_cart and m_prefs. One object serves the whole run, so init() and cleanup()
// open and close the cart around each test function and each data row.
class TestCartPanel : public QObject, CartRig {
    Q_OBJECT

    void addPiece(const QString &id, double quantity = 1, double stock = 20)
    {
        // The price is 100 a unit, so a line's total is its quantity times 100, and the last
        // argument is a tax rate of 0. With the default stock of 20, small quantities are never
        // overstocked.
        m_cart->addItem(id, "Name " + id, std::nullopt, 100, std::nullopt, 80.0, quantity, stock, "pcs", false, 0);
    }

    // The panel over the cart and `keyboard`, 420 wide, shown (null when it does not load, with
    // the errors in *errors).
    std::unique_ptr<QQuickView> showPanel(PosKeyboard &keyboard, int height, QStringList *errors,
                                          QVariantMap properties = {})
    {
        // The view gets plain pointers to the cart and the keyboard, so both must outlive it.
        // Callers declare the keyboard before the view, and cleanup() closes the cart only after
        // the test's locals are gone.
        properties.insert("cart", QVariant::fromValue(m_cart.get()));
        properties.insert("keyboard", QVariant::fromValue(&keyboard));
        auto view = loadModuleView("features/pos/widgets/CartPanel.qml", errors, properties);
        if (view) {
            view->resize(420, height);
            view->show();
        }
        return view;
    }

private slots:
    void initTestCase() { installTexts(); }

    void init()
    {
        // A failed check here makes Qt Test skip the test function, so no test runs with m_cart
        // unopened.
        QVERIFY(openCart());
        // The tests compare the toast count with exact numbers, so each data row has to start
        // without the toasts of the row before.
        holdToasts(this);
    }

    void cleanup()
    {
        // Runs after the test function has returned, even on a failed check, so the local models
        // and views that point at the cart are destroyed by now.
        closeCart();
        dropToasts();
    }

    void editsChangeOneRowNeverReset()
    {
        CartLinesModel model;
        // The tester listens to the model's signals and checks its consistency at each change,
        // reporting a breach as a test failure. It is attached before the cart, so it also sees
        // the cart being set and the first rows arriving.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCart(m_cart.get());
        addPiece("a");
        addPiece("b");
        addPiece("c");
        QCOMPARE(model.rowCount(), 3);

        // The spies start after the three adds, so their counts cover only the edits below.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        m_cart->updateQuantity("b", 4);
        QCOMPARE(changed.size(), 1);
        // The first argument of dataChanged is the top left index. "b" is the second of a, b, c,
        // hence row 1.
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
        QCOMPARE(model.data(model.index(1), CartLinesModel::QuantityTextRole).toString(), QStringLiteral("4"));
        QCOMPARE(model.data(model.index(1), CartLinesModel::LineTotalTextRole).toString(), QStringLiteral("৳400"));

        // Removal goes through the model this time, not the cart. It leaves b, c, so the "d" added
        // next lands at index 2.
        model.remove("a");
        QCOMPARE(removed.size(), 1);
        addPiece("d");
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.data(model.index(2), CartLinesModel::LineIdRole).toString(), QStringLiteral("d"));
        // Checked before the cart is switched: the rule against resets holds for edits within one
        // cart.
        QCOMPARE(reset.size(), 0);

        // Another cart is another list.
        m_cart->newCart();
        QCOMPARE(model.rowCount(), 0);
        addPiece("x");
        // The first id in the order is the cart opened by init(), which still holds b, c and d.
        // The "x" stays behind in the second cart.
        m_cart->switchCart(m_cart->cartOrder().first());
        QCOMPARE(model.rowCount(), 3);
    }

    void setLineQuantity_data()
    {
        // "taken" is the setter's return value and "after" the quantity the cart then holds. The
        // line starts at 5, so a refused quantity leaves 5 and is not clamped to the limit.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("after");
        QTest::newRow("10000 is allowed") << 10000.0 << true << 10000.0;
        QTest::newRow("10000.5 is refused") << 10000.5 << false << 5.0;
        QTest::newRow("rounded to 3 decimals") << 2.12345 << true << 2.123;
    }

    void setLineQuantity()
    {
        QFETCH(double, quantity);
        QFETCH(bool, taken);
        QFETCH(double, after);
        addPiece("a", 5);
        CartLinesModel model;
        model.setCart(m_cart.get());
        QCOMPARE(model.setLineQuantity("a", quantity), taken);
        QCOMPARE(m_cart->itemFor("a")->quantity, after);
        // Only a refusal speaks to the user; a quantity that is merely rounded, as 2.12345 to
        // 2.123, raises no toast.
        QCOMPARE(AppToast::instance().count(), taken ? 0 : 1);
        if (!taken) {
            const QModelIndex toast = AppToast::instance().index(0);
            QCOMPARE(toast.data(AppToast::ToastIdRole).toString(), QStringLiteral("line-cap"));
            QCOMPARE(toast.data(AppToast::MessageRole).toString(), QStringLiteral("A line can hold at most 10,000"));
            model.setLineQuantity("a", quantity); // replaces it
            QCOMPARE(AppToast::instance().count(), 1);
        }
    }

    void plusMinusAndSteps()
    {
        CartLinesModel model;
        model.setCart(m_cart.get());
        addPiece("a", 10000);
        model.increment("a"); // at the limit: refused with the toast
        QCOMPARE(m_cart->itemFor("a")->quantity, 10000.0);
        QCOMPARE(AppToast::instance().count(), 1);

        // A loose line, sold by weight, moves in steps of 0.25 where a piece line moves by 1: 1
        // goes to 1.25 and back to 1.
        m_cart->addItem("loose", "Lentils", std::nullopt, 40, std::nullopt, std::nullopt, 1, 10, "kg", true, 0);
        QCOMPARE(model.data(model.index(1), CartLinesModel::StepRole).toDouble(), 0.25);
        model.increment("loose");
        QCOMPARE(m_cart->itemFor("loose")->quantity, 1.25);
        model.decrement("loose");
        QCOMPARE(m_cart->itemFor("loose")->quantity, 1.0);

        addPiece("one", 1);
        // Stepping down to 0 removes the line, whereas a typed 0 leaves the line as it was (see
        // typedQuantities).
        model.decrement("one"); // 0: the line goes
        QVERIFY(!m_cart->itemFor("one"));
    }

    void typedQuantities_data()
    {
        // "cut" is what cutQuantityText() keeps of the typed text, "after" the cart's quantity
        // once the same text is committed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<double>("after"); // the line was 5
        // The step of a piece line does not bind typed text: 2.5 is stored as it is.
        QTest::newRow("decimal on a piece line") << "2.5" << "2.5" << 2.5;
        QTest::newRow("six decimals keep three") << "1.123456" << "1.123" << 1.123;
        QTest::newRow("zero leaves it") << "0" << "0" << 5.0;
        QTest::newRow("empty leaves it") << "" << "" << 5.0;
        QTest::newRow("letters are cut") << "3abc" << "3" << 3.0;
        QTest::newRow("nothing readable") << "abc" << "" << 5.0;
        // Cutting knows nothing of the limit and keeps 10001. The commit refuses it, so the line
        // stays at 5.
        QTest::newRow("above the limit") << "10001" << "10001" << 5.0;
    }

    void typedQuantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, cut);
        QFETCH(double, after);
        addPiece("a", 5);
        CartLinesModel model;
        model.setCart(m_cart.get());
        QCOMPARE(cutQuantityText(typed), cut);
        // The commit gets the raw text, not the cut one, so it has to do its own cutting: "3abc"
        // must still store 3.
        model.commitTypedQuantity("a", typed);
        QCOMPARE(m_cart->itemFor("a")->quantity, after);
    }

    void summaryTexts()
    {
        CartLinesModel model;
        model.setCart(m_cart.get());
        // Two pieces against a stock of 1 give an overstock of 1. The last argument is a tax rate
        // of 10 percent, which the totals below depend on.
        m_cart->addItem("a", "A", std::nullopt, 100, std::nullopt, std::nullopt, 2, 1, "pcs", false, 10);
        QCOMPARE(model.data(model.index(0), CartLinesModel::OverstockRole).toDouble(), 1.0);
        QCOMPARE(model.data(model.index(0), CartLinesModel::OverstockTextRole).toString(),
                 QStringLiteral("1 pcs more than in stock"));
        // Until a tax mode is set neither tax line shows, although the item carries a rate.
        QVERIFY(!model.showExclusiveTax());
        QVERIFY(!model.showInclusiveTax());
        m_cart->setTaxMode(TaxMode::exclusive);
        QVERIFY(model.showExclusiveTax());
        QVERIFY(!model.showInclusiveTax());
        // Exclusive tax is added on top: 2 × 100 = 200, plus 10 percent, is 220.
        QCOMPARE(model.totalText(), QStringLiteral("৳220"));
        m_cart->setTaxMode(TaxMode::inclusive);
        QVERIFY(model.showInclusiveTax());
        // Inclusive tax is already within the price, so the total goes back to 200.
        QCOMPARE(model.totalText(), QStringLiteral("৳200"));
        QCOMPARE(CartLinesModel::stepLabel("minus"), QStringLiteral("Decrease"));
        QCOMPARE(CartLinesModel::stepLabel("plus"), QStringLiteral("Increase"));

        // Clear closes the active cart at once.
        m_cart->newCart();
        addPiece("b");
        // Two carts are open here, and clearing drops the active one with "b". The first cart
        // becomes active again, which is why its line "a" is found below.
        model.clearCart();
        QCOMPARE(m_cart->cartCount(), 1);
        QVERIFY(m_cart->itemFor("a"));
    }

    void theView()
    {
        PosKeyboard keyboard;
        QStringList errors;
        auto view = showPanel(keyboard, 700, &errors, {{"density", "wide"}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        QVERIFY(findVisual(root, "cartEmptyState")->isVisible());
        QVERIFY(!findVisual(root, "cartSummary")->isVisible());

        addPiece("a", 1);
        addPiece("b", 2);
        // The list builds its rows from the event loop, so the count is polled. It reads 2 once
        // both lines have a row.
        QTRY_COMPARE(root->property("rowsBuilt").toInt(), 2);
        QVERIFY(!findVisual(root, "cartEmptyState")->isVisible());
        QVERIFY(findVisual(root, "cartSummary")->isVisible());

        // A quantity change repaints its row; nothing is built again.
        m_cart->updateQuantity("b", 7);
        // The count is already 2, so it would match at once. Running the pending events first
        // gives an unwanted rebuild the chance to show up.
        QCoreApplication::processEvents();
        QCOMPARE(root->property("rowsBuilt").toInt(), 2);
        // A row's object name is "cartRow_" followed by its line id. The pointer is kept for the
        // checks below, which relies on rows being updated in place.
        QQuickItem *rowB = findVisual(root, "cartRow_b");
        QVERIFY(rowB);
        QVERIFY(findVisual(rowB, "qtyText"));
        QCOMPARE(findVisual(rowB, "qtyText")->property("text").toString(), QStringLiteral("7"));

        // The keyboard's draft shows in place of the quantity, "…" while empty.
        keyboard.enterCart("b");
        keyboard.setDraft(QString());
        QTRY_VERIFY(findVisual(rowB, "qtyDraftPill")->isVisible());
        // The pill itself has no text; its first child item carries it.
        QCOMPARE(findVisual(rowB, "qtyDraftPill")->childItems().first()->property("text").toString(), QStringLiteral("…"));
        keyboard.setDraft(QStringLiteral("12"));
        QCOMPARE(findVisual(rowB, "qtyDraftPill")->childItems().first()->property("text").toString(), QStringLiteral("12"));
        QVERIFY(findVisual(rowB, "keyboardOutline")->isVisible());
        // The outline marks only the line the keyboard is on, so row "a" has none while "b" is
        // entered.
        QVERIFY(!findVisual(findVisual(root, "cartRow_a"), "keyboardOutline")->isVisible());
        keyboard.leaveCart();
        QTRY_VERIFY(findVisual(rowB, "qtyText")->isVisible());

        // A stock-fix link only with the host's fix and a product.
        QQuickItem *link = findVisual(rowB, "fixStockLink");
        QVERIFY(!link->isVisible());
        // "b" holds 7, so a stock of 3 makes it overstocked. Together with canFixStock this is
        // what brings the link up.
        m_cart->syncLineStock("b", 3);
        root->setProperty("canFixStock", true);
        QTRY_VERIFY(findVisual(findVisual(root, "cartRow_b"), "fixStockLink")->isVisible());
    }

    // A switch of language rewrites what the shown lines and the summary say: the unit's name, the amounts in the
    // language's digits, the discount's label (texts the model and the draft write, not the view).
    void aLanguageSwitchRewritesTheShownCart()
    {
        Translations translations(m_prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        // The shared pointer refers to a local object. The guard is declared after it, and so
        // clears the pointer before that object is destroyed; the view, declared later still, is
        // gone before both.
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });
        PosKeyboard keyboard;
        QStringList errors;
        auto view = showPanel(keyboard, 700, &errors, {{"density", "wide"}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        addPiece("a", 2);
        QTRY_COMPARE(root->property("rowsBuilt").toInt(), 1);
        QQuickItem *row = findVisual(root, "cartRow_a");
        QTRY_VERIFY(findVisual(root, "discountLabel"));
        QCOMPARE(findVisual(row, "lineUnit")->property("text").toString(), QStringLiteral("pcs"));
        // Two pieces at 100, the same 200 that must later appear in Bengali digits.
        QCOMPARE(findVisual(row, "lineTotal")->property("text").toString(), QStringLiteral("৳200"));
        QCOMPARE(findVisual(root, "discountLabel")->property("text").toString(), QStringLiteral("Discount (৳)"));

        QVERIFY(translations.setLocale(QStringLiteral("es")));
        QTRY_COMPARE(findVisual(row, "lineUnit")->property("text").toString(), QStringLiteral("ud."));
        QCOMPARE(findVisual(root, "discountLabel")->property("text").toString(), QStringLiteral("Descuento (৳)"));

        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        // `row` is the item found before both switches, so a match shows that the existing row was
        // rewritten.
        QTRY_COMPARE(findVisual(row, "lineTotal")->property("text").toString(), QStringLiteral("৳২০০"));
        QCOMPARE(findVisual(root, "subtotalText")->property("text").toString(), QStringLiteral("৳২০০"));
        QCOMPARE(root->property("rowsBuilt").toInt(), 1); // rewritten in place, not built again

        // Every figure in Bengali digits: the discount field (typed in either script) and its
        // hint, the compact line's quantity.
        QQuickItem *field = findVisual(root, "discountField");
        QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("০"));
        field->setProperty("text", QStringLiteral("১৫"));
        // Setting the text from code does not emit textEdited, which a text field sends only for
        // user edits. The signal is therefore invoked by hand to stand for typing.
        QVERIFY(QMetaObject::invokeMethod(field, "textEdited"));
        QTRY_COMPARE(m_cart->discount(), 15.0);
        // The cart reads the digits as 15, and the field keeps them in the script they were typed
        // in.
        QCOMPARE(field->property("text").toString(), QStringLiteral("১৫"));
        // The compact text is read from a second model on the same cart, not from the view. Its
        // unit name also comes from the model, so only the sign and the digit are fixed here.
        CartLinesModel lines;
        lines.setCart(m_cart.get());
        QCOMPARE(lines.data(lines.index(0), CartLinesModel::CompactPriceTextRole).toString(),
                 QStringLiteral(" × ২ ") + lines.data(lines.index(0), CartLinesModel::UnitNameRole).toString());
    }

    void aSelectedLineScrollsIntoViewOnce()
    {
        PosKeyboard keyboard;
        QStringList errors;
        auto view = showPanel(keyboard, 500, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        for (int i = 0; i < 30; ++i)
            addPiece(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')));
        QQuickItem *list = findVisual(view->rootObject(), "cartLines");
        // The list must overflow its height, or entering a line would have nothing to scroll.
        QTRY_VERIFY(list->property("contentHeight").toDouble() > list->height());
        QCOMPARE(list->property("contentY").toDouble(), 0.0);

        keyboard.enterCart("p07"); // below the view, within the rows the list keeps built
        QTRY_VERIFY(list->property("contentY").toDouble() > 0);
        // Staying selected (a draft typed, the list scrolled away by hand) does not scroll again.
        QTest::qWait(250);
        // Put back only after a pause, so that the end of the first scroll is not taken for a
        // second one.
        list->setProperty("contentY", 0.0);
        keyboard.setDraft(QStringLiteral("3"));
        QTest::qWait(250);
        // The fixed wait before this is needed: contentY is already 0, so a polling check would
        // pass at once and miss a late scroll.
        QCOMPARE(list->property("contentY").toDouble(), 0.0);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestCartPanel)
#include "test_cart_panel.moc"
