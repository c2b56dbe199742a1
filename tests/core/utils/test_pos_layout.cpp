/*
 * Checks the layout rules of the sale screen, from looking up a layout's spec to the numbers that
 * size the product grid and the cart pane. An unknown id resolves to the grid or, for the mobile
 * layouts, to the bar, so a lookup still gives a usable spec. Most slots come in pairs: the one
 * ending in _data lists rows, and its namesake runs once per row, fetches the columns and calls
 * the functions under test. The slots share no state and need no particular order.
 */
#include "core/utils/pos_layout.h"

#include <QTest>

#include <limits>

using namespace tillora;

// QTest finds tests through the meta-object, so they must be private slots and the class needs
// Q_OBJECT. A _data slot must carry its partner's exact name plus the suffix, or the partner runs
// without its rows.
class TestPosLayout : public QObject {
    Q_OBJECT

private slots:
    void theFiveLayoutsInOrder()
    {
        // Collecting the ids first lets one comparison catch a missing, extra or moved layout.
        QStringList ids;
        for (const PosLayoutSpec &spec : kPosLayouts)
            ids.append(spec.id);
        QCOMPARE(ids, QStringList({"grid", "counter", "cart", "big", "shop"}));
        // The pane numbers of this spec explain the cart rows in panes_data: 55 percent of the
        // width, at least 420 for the cart, and 340 kept for the products.
        const PosLayoutSpec &cart = posLayoutSpec(QStringLiteral("cart"));
        QCOMPARE(cart.nav, QStringLiteral("rail"));
        QCOMPARE(cart.cartPercent, 55);
        QCOMPARE(cart.minCartWidth, 420);
        QCOMPARE(cart.minProductWidth, 340);
        QCOMPARE(cart.cartLineStyle, QStringLiteral("wide"));
        // This share sets the upper limit in resizableCart_data: half of 1400 gives a maximum of
        // 700.
        QCOMPARE(posLayoutSpec(QStringLiteral("counter")).cartMaxPercent, 50);
        QCOMPARE(posLayoutSpec(QStringLiteral("big")).shortcutsBar, QStringLiteral("none"));
        QCOMPARE(posLayoutSpec(QStringLiteral("shop")).productView, QStringLiteral("storefront"));
    }

    void layoutIdsAreExact_data()
    {
        // A QVariant column lets rows pass values that are not text. Values are streamed in column
        // order with the column's exact type; a string literal is taken as QString.
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("counter") << QVariant(QStringLiteral("counter")) << true << "counter";
        QTest::newRow("shop") << QVariant(QStringLiteral("shop")) << true << "shop";
        QTest::newRow("wrong case") << QVariant(QStringLiteral("Grid")) << false << "grid";
        QTest::newRow("empty text") << QVariant(QString()) << false << "grid";
        QTest::newRow("number") << QVariant(5) << false << "grid";
        QTest::newRow("nothing") << QVariant() << false << "grid";
        // QVariant can convert these bytes to the text "cart", so this row holds only if the
        // stored type counts, not just the converted text.
        QTest::newRow("bytes of an id") << QVariant(QByteArray("cart")) << false << "grid";
    }

    void layoutIdsAreExact()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, known);
        QFETCH(QString, resolved);
        // isPosLayout tells whether the value is an id, while posLayoutSpec must give a usable
        // spec even when it is not.
        QCOMPARE(isPosLayout(value), known);
        QCOMPARE(posLayoutSpec(value).id, resolved);
    }

    void mobileLayouts_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("known");
        QTest::addColumn<bool>("bottomBar");
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<bool>("supportLabel");
        QTest::newRow("bar") << QVariant(QStringLiteral("bar")) << true << true << false << true;
        QTest::newRow("drawer") << QVariant(QStringLiteral("drawer")) << true << false << true << false;
        // The capital D makes the id unknown, so the bar's flags are expected although known is
        // false.
        QTest::newRow("unknown falls back to bar")
            << QVariant(QStringLiteral("Drawer")) << false << true << false << true;
        QTest::newRow("non-text") << QVariant(1) << false << true << false << true;
    }

    void mobileLayouts()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, known);
        QFETCH(bool, bottomBar);
        QFETCH(bool, drawer);
        QFETCH(bool, supportLabel);
        QCOMPARE(isMobileLayout(value), known);
        const MobileLayoutSpec &spec = mobileLayoutSpec(value);
        QCOMPARE(spec.bottomBar, bottomBar);
        QCOMPARE(spec.drawer, drawer);
        QCOMPARE(spec.showSupportLabel, supportLabel);
    }

    void columns_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("grid 1200") << "grid" << false << 1200.0 << 5;
        QTest::newRow("grid 1000") << "grid" << false << 1000.0 << 4;
        QTest::newRow("grid 400") << "grid" << false << 400.0 << 2;
        // At 300 the grid still has two columns while big drops to one, so the steps depend on the
        // layout.
        QTest::newRow("grid 300") << "grid" << false << 300.0 << 2;
        QTest::newRow("big 300") << "big" << false << 300.0 << 1;
        // The step includes its own edge: 700 has four columns and 699 has three.
        QTest::newRow("shop at 700") << "shop" << false << 700.0 << 4;
        QTest::newRow("shop at 699") << "shop" << false << 699.0 << 3;
        QTest::newRow("counter is rows at any width") << "counter" << false << 5000.0 << 1;
        QTest::newRow("counter on the phone") << "counter" << true << 5000.0 << 1;
        QTest::newRow("cart on the phone") << "cart" << true << 1200.0 << 4;
        // A meaningless width still has to give one column, since a grid cannot be laid out with
        // none.
        QTest::newRow("negative width") << "grid" << false << -1.0 << 1;
        // NaN fails every ordered comparison, so a check such as width < 0 does not catch it.
        QTest::newRow("NaN width") << "grid" << false << std::numeric_limits<double>::quiet_NaN() << 1;
        QTest::newRow("unknown layout reads as grid") << "nope" << false << 1200.0 << 5;
    }

    void columns()
    {
        QFETCH(QString, layout);
        QFETCH(bool, mobile);
        QFETCH(double, width);
        QFETCH(int, columns);
        QCOMPARE(columnsFor(layout, mobile, width), columns);
    }

    void rowHeights()
    {
        // The phone flag changes the height of the same layout, here from 98 to 96.
        QCOMPARE(rowHeightFor(QStringLiteral("cart"), false), 98);
        QCOMPARE(rowHeightFor(QStringLiteral("cart"), true), 96);
        QCOMPARE(rowHeightFor(QStringLiteral("shop"), true), 206);
        QCOMPARE(productViewFor(QStringLiteral("big"), true), QStringLiteral("tiles"));
    }

    // The product grid as the sale screen draws it: the phone's override, the row that sizes
    // it, columns at the edges of the steps, and the compact-rows rule.
    void productGrid_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("narrow");
        // The view chosen on the phone. It passes through phoneViewOverride before the geometry is
        // computed.
        QTest::addColumn<QString>("mobileView");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<bool>("compact");
        const QString g = QStringLiteral("grid");
        // Neighbouring widths probe both sides of a step. The count stays at 2 from 379 to 380 and
        // at 4 from 899 to 900, but goes from 3 to 4 between 559 and 560.
        QTest::newRow("desktop grid 379") << g << false << g << 379.0 << "cards" << 2 << 142 << 12 << false;
        QTest::newRow("desktop grid 380") << g << false << g << 380.0 << "cards" << 2 << 142 << 12 << false;
        QTest::newRow("desktop grid 559") << g << false << g << 559.0 << "cards" << 3 << 142 << 12 << false;
        QTest::newRow("desktop grid 560") << g << false << g << 560.0 << "cards" << 4 << 142 << 12 << false;
        QTest::newRow("desktop grid 899") << g << false << g << 899.0 << "cards" << 4 << 142 << 12 << false;
        QTest::newRow("desktop grid 900") << g << false << g << 900.0 << "cards" << 4 << 142 << 12 << false;
        QTest::newRow("desktop grid 1180") << g << false << g << 1180.0 << "cards" << 5 << 142 << 12 << false;
        QTest::newRow("desktop list pref is ignored") << g << false << "list" << 500.0 << "cards" << 3 << 142 << 12
                                                      << false;
        // Rows have no spacing, where the other views have 12. At 900 they keep their regular
        // form; the next row shows the same layout turning compact at 500.
        QTest::newRow("desktop counter rows, never compact") << "counter" << false << g << 900.0 << "rows" << 1 << 54
                                                             << 0 << false;
        QTest::newRow("desktop counter rows at 500") << "counter" << false << g << 500.0 << "rows" << 1 << 54 << 0
                                                     << true;
        // The view called "compact" is not the compact-rows flag. That flag concerns the rows
        // view, so it stays false here.
        QTest::newRow("desktop cart") << "cart" << false << g << 900.0 << "compact" << 3 << 98 << 12 << false;
        QTest::newRow("desktop big") << "big" << false << g << 1180.0 << "tiles" << 6 << 156 << 12 << false;
        QTest::newRow("phone shop storefront") << "shop" << true << g << 368.0 << "storefront" << 2 << 206 << 12
                                               << false;
        // Counter turns from rows into cards on the phone, and the height follows the grid's 142
        // instead of counter's own 54.
        QTest::newRow("phone counter is cards by the grid row") << "counter" << true << g << 368.0 << "cards" << 2
                                                                << 142 << 12 << false;
        // rowHeightFor gives 96 for cart on the phone, yet 142 is expected here, because the
        // override to cards also changes which row sizes them.
        QTest::newRow("phone cart is cards by the grid row") << "cart" << true << g << 450.0 << "cards" << 3 << 142
                                                             << 12 << false;
        QTest::newRow("phone big keeps tiles") << "big" << true << g << 368.0 << "tiles" << 1 << 156 << 12 << false;
        QTest::newRow("phone list at 500: compact rows") << "shop" << true << "list" << 500.0 << "rows" << 1 << 54
                                                         << 0 << true;
        QTest::newRow("phone list at 600: regular rows") << g << true << "list" << 600.0 << "rows" << 1 << 54 << 0
                                                         << false;
        // Zero is below the compact limit, so without a special case the rows would start compact
        // and could change once the width is known.
        QTest::newRow("unmeasured width is not compact") << g << true << "list" << 0.0 << "rows" << 1 << 54 << 0
                                                         << false;
    }

    void productGrid()
    {
        QFETCH(QString, layout);
        QFETCH(bool, narrow);
        QFETCH(QString, mobileView);
        QFETCH(double, width);
        // The override is worked out first, because the geometry takes its result and not the
        // phone's raw choice.
        const ProductGridGeometry geometry =
            productGridGeometry(layout, narrow, phoneViewOverride(layout, narrow, mobileView), width);
        // QTEST reads the expected value from the named column, so these columns need no QFETCH.
        QTEST(geometry.view, "view");
        QTEST(geometry.columns, "columns");
        QTEST(geometry.rowHeight, "rowHeight");
        QTEST(geometry.spacing, "spacing");
        QTEST(geometry.compactRows, "compact");
    }

    void panes_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("cart");
        QTest::addColumn<double>("products");
        // 55 percent of 1200 is 660, and the products take the remaining 540.
        QTest::newRow("cart 1200") << "cart" << 1200.0 << 660.0 << 540.0;
        // The share of 385 is raised to the cart's minimum of 420, but that would leave the
        // products 280. Their minimum goes first, so the cart gets 700 - 340 = 360.
        QTest::newRow("cart 700: product minimum wins") << "cart" << 700.0 << 360.0 << 340.0;
        // The products' 340 does not fit, so the cart stops at 0 instead of reaching -40.
        QTest::newRow("cart 300: no room for a cart") << "cart" << 300.0 << 0.0 << 300.0;
        // The share is 419.1, just under the minimum of 420, and the products still keep more than
        // their 340.
        QTest::newRow("cart 762: raised to the minimum cart") << "cart" << 762.0 << 420.0 << 342.0;
        // 555.5 becomes 556 and the products take what is left. Rounding both halves up would give
        // 1011 in total.
        QTest::newRow("cart percent rounds half away") << "cart" << 1010.0 << 556.0 << 454.0;
        QTest::newRow("grid 1000") << "grid" << 1000.0 << 420.0 << 580.0;
        // The fixed cart of 420 is cut to the width and the products get nothing, the reverse of
        // the cart layout at 300.
        QTest::newRow("grid 300") << "grid" << 300.0 << 300.0 << 0.0;
        QTest::newRow("counter 1000") << "counter" << 1000.0 << 480.0 << 520.0;
        QTest::newRow("big 1000") << "big" << 1000.0 << 0.0 << 1000.0;
        QTest::newRow("big 10") << "big" << 10.0 << 0.0 << 10.0;
        QTest::newRow("negative width counts as 0") << "grid" << -50.0 << 0.0 << 0.0;
        QTest::newRow("negative width, percent cart") << "cart" << -50.0 << 0.0 << 0.0;
        QTest::newRow("NaN width counts as 0") << "cart" << std::numeric_limits<double>::quiet_NaN() << 0.0 << 0.0;
    }

    void panes()
    {
        QFETCH(QString, layout);
        QFETCH(double, width);
        QFETCH(double, cart);
        QFETCH(double, products);
        const PaneWidths panes = paneWidths(layout, width);
        QCOMPARE(panes.cart, cart);
        QCOMPARE(panes.products, products);
    }

    void resizableCart_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<double>("width");
        // Zero means that no width has been chosen.
        QTest::addColumn<double>("chosen");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("used");
        QTest::newRow("none chosen: the default") << "counter" << 1400.0 << 0.0 << 480.0 << 700.0 << 480.0;
        QTest::newRow("inside the range") << "counter" << 1400.0 << 600.0 << 480.0 << 700.0 << 600.0;
        QTest::newRow("above the share") << "counter" << 1400.0 << 900.0 << 480.0 << 700.0 << 700.0;
        QTest::newRow("below the minimum") << "counter" << 1400.0 << 300.0 << 480.0 << 700.0 << 480.0;
        // Half of 1401 is 700.5, which must become 701; rounding to even would give 700.
        QTest::newRow("share rounds half away") << "counter" << 1401.0 << 900.0 << 480.0 << 701.0 << 701.0;
        // Half of 800 is 400, below the minimum of 480. The maximum is raised to 480 so that the
        // range stays valid, and the chosen 700 ends there too.
        QTest::newRow("narrow: the share is below the minimum")
            << "counter" << 800.0 << 700.0 << 480.0 << 480.0 << 480.0;
        // Equal bounds mean a fixed cart, so the chosen 600 has no effect.
        QTest::newRow("not resizable") << "grid" << 1400.0 << 600.0 << 420.0 << 420.0 << 420.0;
        // Infinity counts as no choice and gives the default. Clamping alone would give 700.
        QTest::newRow("chosen not finite")
            << "counter" << 1400.0 << std::numeric_limits<double>::infinity() << 480.0 << 700.0 << 480.0;
    }

    void resizableCart()
    {
        QFETCH(QString, layout);
        QFETCH(double, width);
        QFETCH(double, chosen);
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, used);
        const CartWidthBounds bounds = resizableCartBounds(layout, width);
        QCOMPARE(bounds.minimum, minimum);
        QCOMPARE(bounds.maximum, maximum);
        QCOMPARE(resizableCartWidth(layout, width, chosen), used);
    }
};

// No window is needed, so this main creates a QCoreApplication. The .moc include must follow
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestPosLayout)
#include "test_pos_layout.moc"
