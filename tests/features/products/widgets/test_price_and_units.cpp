// The pricing and unit pieces of the product editor: the margin rule and its chip, the price
// field's start text, filter and reading, the unit chips and the all-units sheet's search, the
// dashed outline, and the unit picker and price field as they behave in a window.
#include "fixtures.h"

#include "core/keyboard/modal_tracker.h"
#include "core/services/translations.h"
#include "features/products/widgets/dashed_pill.h"
#include "features/products/widgets/price_margin.h"
#include "features/products/widgets/unit_picker_rules.h"
#include "platform/preferences.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Flattens a search result into plain codes, family by family and in each family's own unit order,
// so tests can compare order as well as content. When familyNames is given, it gains one entry per
// family in the result, even for a family whose unit list is empty.
QStringList codesOf(const QList<UnitFamilyMatch> &families, QStringList *familyNames = nullptr)
{
    QStringList codes;
    for (const UnitFamilyMatch &f : families) {
        if (familyNames)
            familyNames->append(unitFamilyName(f.family));
        for (const Unit &u : f.units)
            codes.append(u.code);
    }
    return codes;
}

// Owns an engine and the object tree created from it. Members are destroyed in reverse order, so
// root goes before the engine it depends on; keep them in this order. quick() is null when
// creation failed, and find(), settle() and tap() use it unchecked, so a test must verify root
// first.
struct Window {
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;
    QQuickWindow *quick() const { return qobject_cast<QQuickWindow *>(root.get()); }
    QQuickItem *find(const QString &name) const { return findInWindow(*quick(), name); }
    void settle() const
    {
        // The spy is connected before the update is requested, so the swap cannot slip by unseen.
        // The wait ends after a second at most and its result is ignored: a missed frame fails
        // nothing here.
        QSignalSpy drawn(quick(), &QQuickWindow::frameSwapped);
        quick()->requestUpdate();
        drawn.wait(1000);
    }
    void tap(const QString &name) const
    {
        // A frame is awaited first so that pending layout is done and the item's position is
        // current when the click is aimed.
        settle();
        QQuickItem *item = find(name);
        if (!item) {
            // qFail marks the running test as failed but does not throw. The return leaves only
            // this helper, so the calling test carries on with its next line.
            QTest::qFail(qPrintable("no item " + name), __FILE__, __LINE__);
            return;
        }
        // The click takes window coordinates while the item knows only its own. An item 60 by 30
        // whose corner sits at (100, 200) in the scene is clicked at (130, 215).
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(quick(), Qt::LeftButton, {}, centre.toPoint());
    }
};

// Puts the body inside a visible 420 by 800 QML window and creates it. Properties declared at the
// top of the body become properties of the root, which is how tests set inputs and read back what
// was reported. On a QML error the errors are logged and root stays null.
Window window(const QByteArray &body)
{
    Window w;
    w.engine = std::make_unique<QQmlEngine>();
    // Both import paths have to be in place before the source is set below, since its import of
    // Tillora is resolved through them.
    w.engine->addImportPath(qmlImportDir());
    w.engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(w.engine.get());
    // The source comes from memory; the URL only gives it a name for error messages and a base for
    // relative references.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tillora\nWindow {\n width: 420; height: 800\n"
                      " visible: true\n" +
                          body + "\n}",
                      QUrl(QStringLiteral("qrc:/harness/Harness.qml")));
    w.root.reset(component.create());
    if (!w.root)
        qWarning() << component.errors();
    return w;
}

} // namespace

class TestPriceAndUnits : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // Must stay above m_translations, which is built from a reference to it; members are
    // initialised in the order they are declared.
    Preferences m_prefs;
    Translations m_translations{m_prefs};

private slots:
    // Loads English once for all tests here, because several compare against displayed names such
    // as "L" or "sq ft". The shared pointer refers to a member of this object, so cleanupTestCase
    // sets it back to null before the object goes away.
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        Translations::setShared(&m_translations);
    }
    void cleanupTestCase() { Translations::setShared(nullptr); }

    // The percentage is taken on the cost, not on the selling price: cost 80 and selling 100 give
    // 20 / 80 = 25%. Rows without a margin carry filler in the later columns, which the test never
    // fetches.
    void marginAndChip_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("selling");
        QTest::addColumn<bool>("hasMargin");
        QTest::addColumn<double>("profit");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QColor>("colour");
        const QColor none;
        QTest::newRow("no cost") << 0.0 << 100.0 << false << 0.0 << 0.0 << "" << none;
        QTest::newRow("no price") << 100.0 << 0.0 << false << 0.0 << 0.0 << "" << none;
        QTest::newRow("negative cost") << -5.0 << 100.0 << false << 0.0 << 0.0 << "" << none;
        QTest::newRow("profit") << 80.0 << 100.0 << true << 20.0 << 25.0 << "+25%" << QColor(0x2EBA7C);
        QTest::newRow("loss") << 100.0 << 80.0 << true << -20.0 << -20.0 << "-20%" << QColor(0xEF4444);
        QTest::newRow("equal") << 50.0 << 50.0 << true << 0.0 << 0.0 << "0%" << QColor(0xF59E0B);
        // Halves round away from zero, never to even.
        QTest::newRow("12.5 up") << 80.0 << 90.0 << true << 10.0 << 12.5 << "+13%" << QColor(0x2EBA7C);
        // 5 / 200 is exactly 2.5%, a true tie: rounding to even would give 2, the chip must say 3.
        QTest::newRow("2.5 up") << 200.0 << 205.0 << true << 5.0 << 2.5 << "+3%" << QColor(0x2EBA7C);
        QTest::newRow("-2.5 away") << 200.0 << 195.0 << true << -5.0 << -2.5 << "-3%" << QColor(0xEF4444);
        // A loss under half a percent still says it is a loss.
        QTest::newRow("tiny loss") << 1000.0 << 996.0 << true << -4.0 << -0.4 << "-0%" << QColor(0xEF4444);
    }
    // Runs each row through computeMargin and through PriceRules, the variant-based form of the
    // same rule, so the two cannot drift apart.
    void marginAndChip()
    {
        QFETCH(double, cost);
        QFETCH(double, selling);
        QFETCH(bool, hasMargin);
        const std::optional<Margin> m = computeMargin(cost, selling);
        QCOMPARE(m.has_value(), hasMargin);
        // Having no margin shows up as a null variant on this side, matching the empty optional
        // above.
        QCOMPARE(PriceRules::margin(cost, selling).isNull(), !hasMargin);
        if (!m)
            return;
        QFETCH(double, profit);
        QFETCH(double, percent);
        QFETCH(QString, chip);
        QFETCH(QColor, colour);
        QCOMPARE(m->profit, profit);
        // The percentage comes out of a division, so it is compared with a tolerance; a value such
        // as -0.4 has no exact binary form.
        QVERIFY(std::abs(m->percent - percent) < 1e-9);
        // The flags follow the sign of the profit, not the rounded text. A profit of -4 on a cost
        // of 1000 rounds to 0% yet is still a loss.
        QCOMPARE(m->isLoss, profit < 0);
        QCOMPARE(m->isZero, profit == 0);
        QCOMPARE(marginChipText(*m), chip);
        QCOMPARE(marginChipColor(*m), colour);
        // The view reads the same through the map it is handed.
        const QVariantMap map = PriceRules::margin(cost, selling).toMap();
        QCOMPARE(PriceRules::chipText(map), chip);
    }

    // The value column means something only for admitted rows; the refused ones hold 0.0 as
    // filler.
    void priceText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("admitted");
        QTest::addColumn<double>("value");
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("point") << "." << true << 0.0;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("decimal") << "12.50" << true << 12.5;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("second point") << "1.2." << false << 0.0;
        QTest::newRow("point inside") << "1.2.3" << false << 0.0;
        QTest::newRow("minus") << "-5" << false << 0.0;
        QTest::newRow("plus") << "+5" << false << 0.0;
        QTest::newRow("comma") << "1,5" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("blank") << "1 2" << false << 0.0;
    }
    void priceText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, admitted);
        QRegularExpressionValidator validator(QRegularExpression(PriceRules::decimalPattern()));
        // validate() takes the text and the cursor by reference and may change them, so it gets a
        // copy and the fetched string stays as it was.
        int pos = 0;
        QString text = typed;
        // Only Acceptable counts as admitted. A text the validator calls Intermediate, one that
        // could still become valid, is treated like a refused one. That is why an empty field and
        // a lone point must match the pattern in full.
        QCOMPARE(validator.validate(text, pos) == QValidator::Acceptable, admitted);
        if (admitted) {
            QFETCH(double, value);
            QCOMPARE(priceInputValue(typed), value);
        }
    }

    // Zero opens as an empty field rather than "0". Other values use their shortest text, so 0.1
    // does not open with a tail of binary digits and 12.5 gets no padding zero.
    void priceStartText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("whole") << 250.0 << "250";
        QTest::newRow("fraction") << 12.5 << "12.5";
        QTest::newRow("short form") << 0.1 << "0.1";
    }
    void priceStartText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(priceInputInitialText(value), text);
    }

    // The seven quick chips keep a fixed order. A current unit outside them is added at the end,
    // so "g" makes eight chips, while "dozen", already among them, is not doubled.
    void quickChips_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("chips");
        const QStringList quick{"pcs", "kg", "liter", "packet", "box", "bag", "dozen"};
        QTest::newRow("pcs") << "pcs" << quick;
        QTest::newRow("dozen") << "dozen" << quick;
        QTest::newRow("g") << "g" << (quick + QStringList{"g"});
    }
    void quickChips()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, chips);
        QCOMPARE(unitPickerChips(current), chips);
        // The list for the view must match in length, and its last entry is the one that varies
        // with the current unit. For "g" that is the eighth chip, whose name must be the
        // translation of "unit.g".
        const QVariantList view = UnitPickerRules::chips(current);
        QCOMPARE(view.size(), chips.size());
        QCOMPARE(view.last().toMap().value("name").toString(), m_translator.text("unit." + chips.last()));
    }

    // The families are compared exactly and in order, but the units only through samples that must
    // or must not appear, so adding a unit to a family need not break a row.
    void sheetSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("mustHave");
        QTest::addColumn<QStringList>("mustNotHave");
        QTest::newRow("empty") << "" << QStringList{"count", "weight", "volume", "length", "area"}
                               << QStringList{"pcs", "kg", "liter", "meter", "sqm"} << QStringList{};
        // "packet" (count) and "kg" (weight) hold a k; no volume unit does.
        QTest::newRow("k") << "k" << QStringList{"count", "weight"} << QStringList{"packet", "kg"}
                           << QStringList{"pcs", "liter"};
        // The search is trimmed and its case ignored, so it acts as "kg". It matches by
        // containment in the unit's text: "kg" contains it, "g" does not.
        QTest::newRow("blanks and case") << "  KG " << QStringList{"weight"} << QStringList{"kg"}
                                         << QStringList{"g"};
        // "liter" is shown as "L": the code still finds it, and so does its name.
        QTest::newRow("by code") << "liter" << QStringList{"volume"} << QStringList{"liter"} << QStringList{};
        QTest::newRow("by name") << "sq ft" << QStringList{"area"} << QStringList{"sqft"} << QStringList{"sqm"};
        QTest::newRow("nothing") << "zzz" << QStringList{} << QStringList{} << QStringList{"pcs"};
    }
    void sheetSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, families);
        QFETCH(QStringList, mustHave);
        QFETCH(QStringList, mustNotHave);
        QStringList shown;
        // The name lookup is handed in as a function, so the filter can match displayed names as
        // well as codes.
        const QStringList codes = codesOf(filterUnitFamilies(search, unitDisplayName), &shown);
        QCOMPARE(shown, families);
        for (const QString &c : mustHave)
            QVERIFY2(codes.contains(c), qPrintable(c));
        for (const QString &c : mustNotHave)
            QVERIFY2(!codes.contains(c), qPrintable(c));
        // With no search the total must equal the whole unit table, which catches a unit whose
        // family is left out of the picker's order.
        if (search.isEmpty())
            QCOMPARE(codes.size(), kUnits().size());
    }

    // Rebuilds the expected order from the family order and the units of each family, then
    // compares the complete lists; the sampled checks in sheetSearch would miss two swapped tiles.
    void sheetTilesInTableOrder()
    {
        const QList<UnitFamilyMatch> all = filterUnitFamilies(QString(), unitDisplayName);
        QStringList fromFamilies = codesOf(all);
        QStringList inTable;
        for (UnitFamily f : unitPickerFamilyOrder())
            for (const Unit &u : unitsInFamily(f))
                inTable.append(u.code);
        QCOMPARE(fromFamilies, inTable);
        // A code that differs from the name only by case adds nothing and is left off the tile;
        // "liter" beside "L" does add something and is shown.
        QVERIFY(!unitTileShowsCode("KG", "kg"));
        QVERIFY(unitTileShowsCode("L", "liter"));
        // The search "kg" matches in the weight family alone, so the first entry is that family.
        // Its title arrives already in capitals.
        const QVariantMap weight = UnitPickerRules::families("kg").first().toMap();
        QCOMPARE(weight.value("title").toString(), m_translator.text("unitFamily.weight").toUpper());
    }

    // Dashes 4 on, 3 off along the top edge, from the start of the straight edge.
    void dashedOutline()
    {
        QImage image(120, 20, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before any pixel is read back.
            QPainter p(&image);
            paintDashedPill(p, image.size(), Qt::black);
        }
        // The stroke centres run from 0.5 to 19.5, 19 px apart, which makes the radius 9.5. The
        // top edge turns straight at 0.5 + 9.5 = 10.
        const int start = 10; // the radius: half of the 19 px between the stroke centres
        QString pattern;
        // 21 pixels are three full periods of 4 + 3, enough to show that the pattern repeats
        // without drifting. A pixel counts as painted when it is more than half opaque, so faint
        // antialiasing is ignored.
        for (int x = start; x < start + 21; ++x)
            pattern += qAlpha(image.pixel(x, 0)) > 127 ? QLatin1Char('#') : QLatin1Char('.');
        QCOMPARE(pattern, QStringLiteral("####...####...####..."));
    }

    void unitPickerInAWindow()
    {
        // The handler only records codes and never writes them back to unit, so "g" stays the
        // current unit through the whole test, whatever is tapped.
        Window w = window("property string unit: 'g'\n property var reported: []\n"
                          "UnitPicker { width: 400; currentUnit: unit\n"
                          "  onChanged: code => reported = reported.concat([code]) }");
        QVERIFY(w.root);
        w.settle();
        // The current unit has its own chip, after the seven quick ones.
        QVERIFY(w.find("unitChip_g"));
        QVERIFY(w.find("unitChip_dozen"));
        // Tapping the chip that is already current still reports its code, hence "g" comes first
        // in the list below.
        w.tap("unitChip_g");
        w.tap("unitChip_kg");
        QCOMPARE(w.root->property("reported").toStringList(), (QStringList{"g", "kg"}));

        // Dismissed: nothing is reported.
        w.tap("moreUnitsChip");
        // Opening and closing are not immediate, so the count of open modals is polled rather than
        // read once.
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QQuickItem *sheet = w.find("unitPickerSheet");
        // A popup is an object but not necessarily a visual item, so when the item search finds
        // nothing the sheet is looked up among the root's child objects.
        QObject *popup = sheet ? static_cast<QObject *>(sheet) : w.root->findChild<QObject *>("unitPickerSheet");
        QVERIFY(popup);
        QTest::keyClick(w.quick(), Qt::Key_Escape);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        // The closing sheet keeps its modal overlay until its fade has ended.
        QTRY_VERIFY(!popup->property("visible").toBool());
        // Still the two codes from the chip taps: Escape added none.
        QCOMPARE(w.root->property("reported").toStringList().size(), 2);

        // A search narrows the tiles; a tap on one closes the sheet with its code.
        w.tap("moreUnitsChip");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        w.settle();
        QQuickItem *search = w.find("unitSearch");
        QVERIFY(search);
        // Sets the field's text directly instead of typing it, so the check does not depend on
        // which item has the focus.
        search->setProperty("text", "zzz");
        w.settle();
        QTRY_VERIFY(w.find("unitNoMatch")->isVisible());
        search->setProperty("text", " ml ");
        w.settle();
        QVERIFY(!w.find("unitNoMatch")->isVisible());
        // A tile filtered out is gone from the item tree, not merely hidden, so the lookup itself
        // must come back null.
        QVERIFY(!w.find("unitTile_pcs"));
        w.tap("unitTile_ml");
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        QCOMPARE(w.root->property("reported").toStringList().last(), QStringLiteral("ml"));
    }

    void priceInputInAWindow()
    {
        Window w = window("property real start: 12.5\n property var reported: []\n"
                          "PriceInput { objectName: 'price'; width: 300; value: start\n"
                          "  onChanged: v => reported = reported.concat([v]) }");
        QVERIFY(w.root);
        QQuickItem *price = w.find("price");
        QVERIFY(price);
        // The number 12.5 is turned into text by the start-text rule that priceStartText checks on
        // its own.
        QCOMPARE(price->property("text").toString(), QStringLiteral("12.5"));
        // Seeded once: a new value from the parent leaves the typed text alone.
        w.root->setProperty("start", 99.0);
        QCOMPARE(price->property("text").toString(), QStringLiteral("12.5"));
        QCOMPARE(w.root->property("reported").toList().size(), 0);

        // Key events go to the item with the active focus, so without this the keys below would
        // never reach the field.
        price->forceActiveFocus();
        QTest::keyClick(w.quick(), Qt::Key_End);
        // Typed after "12.5", the point would be a second one, and the minus and comma are not
        // allowed at all. Only the 7 gets in, giving "12.57".
        for (const char c : {'.', '-', ',', '7'})
            QTest::keyClick(w.quick(), c);
        QCOMPARE(price->property("text").toString(), QStringLiteral("12.57"));
        // The minus is tried again at the very front, the one place where a sign would make a
        // valid number.
        QTest::keyClick(w.quick(), Qt::Key_Home);
        QTest::keyClick(w.quick(), '-');
        QCOMPARE(price->property("text").toString(), QStringLiteral("12.57"));
        // Clearing the text is a change too: it reports 0, directly after the 12.57 left by
        // typing.
        price->setProperty("text", QString());
        const QVariantList reported = w.root->property("reported").toList();
        QCOMPARE(reported.last().toDouble(), 0.0);
        QCOMPARE(reported.at(reported.size() - 2).toDouble(), 12.57);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code compiled into that same file.
QTEST_MAIN(TestPriceAndUnits)
#include "test_price_and_units.moc"
