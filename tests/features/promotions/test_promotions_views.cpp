// The promotions screen as a person sees it, over a real product cache and the fake back-end:
// table and header save from 1024, cards and the floating bar below; the compact add button and
// the camera toggle below 768; a typed price below cost with its chip, the save from the
// floating bar; the picker and the schedule dialog opened from the screen.
#include "promo_test_util.h"
#include "shelf_screen_rig.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "features/promotions/screens/promotions_screen_state.h"
#include "features/promotions/widgets/promo_picker.h"
#include "features/promotions/widgets/promo_schedule.h"

#include <QQuickItem>
#include <QQuickView>

using namespace promo_test;

// Every test gets a fresh ShelfScreenRig, while one BoardView is opened and closed again around
// each of them. The helpers look into the window that open() has loaded, and shows() dereferences
// its root object, so open() must come first. Tests mix real clicks and keys with direct calls on
// the state objects, then compare what the provider holds with what is visible.
class TestPromotionsViews : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    // Must outlive the open view, so cleanup() closes the board before resetting it.
    std::unique_ptr<ShelfScreenRig> m_shelf;
    BoardView m_board;

    QQuickItem *item(const QString &name) const { return m_board.item(name); }
    // True if at least one item of this name is visible. A name such as promoChip may occur on
    // several cards, so a hidden first match must not decide the result.
    bool shows(const QString &name) const
    {
        for (QQuickItem *i : m_board.window().rootObject()->findChildren<QQuickItem *>(name)) {
            if (i->isVisible())
                return true;
        }
        // findChildren follows QObject parents, which can differ from the visual tree, so the
        // board's own lookup gets the last word.
        QQuickItem *i = item(name);
        return i && i->isVisible();
    }
    PromotionsScreenState *state() const { return m_board.state<PromotionsScreenState>(); }
    bool open(int width)
    {
        return m_board.open(QStringLiteral("features/promotions/screens/PromotionsScreen.qml"), width,
                            [this] { return !state()->provider()->isLoading(); });
    }
    void shoot(const QString &name) { m_board.shoot(name); }
    void click(const QString &name) { m_board.click(name); }
    // Takes the last match under the window, and gives null while there is none, so callers can
    // poll it until the dialog exists.
    template <typename T> T *dialogState() const
    {
        const QList<T *> found = m_board.window().findChildren<T *>();
        return found.isEmpty() ? nullptr : found.last();
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = installEnglish();
    }
    void init() { m_shelf = std::make_unique<ShelfScreenRig>(shelf(), this); }
    void cleanup()
    {
        // The order matters: the view goes first, then any running product refresh has to end, and
        // only then is the rig beneath them destroyed.
        m_board.close();
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        m_shelf.reset();
    }

    void widthSteps_data()
    {
        // Each pair of widths sits right on either side of a step: 767 and 768 for the camera,
        // 1023 and 1024 for the table.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("camera");
        QTest::newRow("767") << 767 << false << true;
        QTest::newRow("768") << 768 << false << false;
        QTest::newRow("1023") << 1023 << false << false;
        QTest::newRow("1024") << 1024 << true << false;
    }
    void widthSteps()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(bool, camera);
        QVERIFY(open(width));
        QCOMPARE(shows("promoTable"), table);
        QCOMPARE(shows("promoCards"), !table);
        QCOMPARE(shows("promoHeaderSave"), table);
        QCOMPARE(shows("promoCameraToggle"), camera);
        QQuickItem *add = item("promoAddProduct");
        QVERIFY(add);
        QCOMPARE(add->property("prominent").toBool(), !camera);
        QVERIFY(!shows("promoFloatingSaveBar"));
        // A changed row: the floating bar below 1024, the header's button enabled from 1024.
        state()->editPrice("a", "55");
        // Polled because the bar follows the edit through bindings: shown at 767, 768 and 1023,
        // still hidden at 1024.
        QTRY_COMPARE(shows("promoFloatingSaveBar"), !table);
        if (table)
            QVERIFY(item("promoHeaderSave")->isEnabled());
        shoot(QStringLiteral("promotions-%1.png").arg(width));
    }

    void belowCostPriceThenFloatingSave()
    {
        QVERIFY(open(800));
        QQuickItem *field = item("promoPrice_a");
        QVERIFY(field && field->isVisible());
        click("promoPrice_a");
        // Key events go to whichever item has focus, so typing has to wait for the field.
        QTRY_VERIFY(field->hasActiveFocus());
        // Selects the old price so that the digits replace it; without this, 50 would be added to
        // the existing text.
        QTest::keyClick(&m_board.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&m_board.window(), '5');
        QTest::keyClick(&m_board.window(), '0');
        QTRY_COMPARE(state()->provider()->priceValue(*state()->provider()->rowById("a")), std::optional<double>(50));
        QTRY_VERIFY(shows("promoChip"));
        // Searches inside card a, since other cards may hold a chip of the same name.
        QCOMPARE(item("promoCard_a")->findChild<QQuickItem *>("promoChip")->property("text").toString(),
                 QString("Below cost: sold at a loss"));
        QTRY_VERIFY(shows("promoFloatingSaveBar"));
        shoot("promotions-below-cost.png");
        click("promoFloatingSave");
        QTRY_VERIFY(!state()->hasChanges());
        // The saved price must also have reached the product cache, not just cleared the screen's
        // changes.
        QCOMPARE(m_shelf->rig.cached("a")->promoPrice, std::optional<double>(50));
        QTRY_VERIFY(!shows("promoFloatingSaveBar"));
    }

    void pickerAndScheduleFromTheScreen()
    {
        QVERIFY(open(1280));
        click("promoAddProduct");
        PromoPickerState *picker = nullptr;
        // The assignment sits inside the macro so that each retry looks the picker up again;
        // loading() is reached only once it is non-null.
        QTRY_VERIFY((picker = dialogState<PromoPickerState>()) && !picker->loading());
        QTRY_VERIFY(shows("promoTile_c"));
        // A listed product is dimmed.
        QVERIFY(item("promoTile_a")->opacity() < 1);
        shoot("promotions-picker.png");
        picker->toggle("c");
        picker->toggle("d");
        picker->confirm();
        // The product toggled last comes first: c then d gives d, c, ahead of the rows already
        // listed.
        QTRY_COMPARE(idsOf(state()->provider()->rows()), (QStringList{"d", "c", "a", "b"}));
        QTRY_VERIFY(!shows("promoPickerDialog"));

        click("promoSchedule_b");
        PromoScheduleState *schedule = nullptr;
        QTRY_VERIFY((schedule = dialogState<PromoScheduleState>()));
        schedule->pickDay(true, 2026, 3, 10);
        // The end, 9 March, falls before the start, 10 March, so the range is invalid and saving
        // is disabled.
        schedule->pickDay(false, 2026, 3, 9);
        QVERIFY(schedule->invalid());
        QTRY_VERIFY(!item("promoScheduleSave")->isEnabled());
        shoot("promotions-schedule.png");
        schedule->pickDay(false, 2099, 3, 20);
        QTRY_VERIFY(item("promoScheduleSave")->isEnabled());
        click("promoScheduleSave");
        // A picked end day counts in full, up to its last millisecond.
        QTRY_COMPARE(state()->provider()->endsAtValue(*state()->provider()->rowById("b")),
                     std::optional<DateTime>(at(2099, 3, 20, 23, 59, 59, 999)));
    }
};

QTEST_MAIN(TestPromotionsViews)
#include "test_promotions_views.moc"
