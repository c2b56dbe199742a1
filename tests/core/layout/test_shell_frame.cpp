/*
 * Checks the logic around the pages, all of it computed from plain values and without a window:
 * which bars and drawers a width and two layout settings give, the drawer's sizes, the avatar's
 * letter, the breadcrumb trail and the language picker. Frames and crumbs are flattened into short
 * strings, so one comparison covers several fields and a failure shows them together. Breadcrumbs
 * are tested twice, once with ids told by their form and once with route patterns.
 */
#include "core/layout/breadcrumbs.h"
#include "core/layout/frame_layout.h"
#include "core/layout/language_picker_state.h"
#include "core/utils/pos_layout.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace tillora;

class TestShellFrame : public QObject {
    Q_OBJECT

private slots:
    void frame_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("posLayout");
        QTest::addColumn<QString>("mobileLayout");
        QTest::addColumn<QString>("expected"); // sidebar/collapsed, bottom, drawer(mobile), variant
        QTest::newRow("wide grid: sidebar") << 1280.0 << "grid" << "bar" << "sidebar bottom=0 drawer=0 full";
        // The limit belongs to the wide side: 1024 already has the sidebar, while anything from
        // 768 up to it gets the bottom bar.
        QTest::newRow("exactly 1024 is wide") << 1024.0 << "shop" << "bar" << "sidebar bottom=0 drawer=0 full";
        // Differs from the grid row only in how the sidebar starts: it is present but collapsed,
        // which the test writes as "rail".
        QTest::newRow("wide cart: rail") << 1280.0 << "cart" << "bar" << "rail bottom=0 drawer=0 full";
        QTest::newRow("wide big: bottom bar, compact bar")
            << 1280.0 << "big" << "bar" << "none bottom=1 drawer=0 compact";
        QTest::newRow("wide counter: desktop drawer") << 1280.0 << "counter" << "drawer"
                                                      << "none bottom=0 drawer=desktop slim";
        // Between the limits neither layout chooses the navigation: "counter" and "drawer" would
        // each bring a drawer elsewhere, yet the bottom bar is shown. The top bar's variant still
        // follows the sale layout, hence "slim".
        QTest::newRow("middle: bottom bar whatever the layouts")
            << 900.0 << "counter" << "drawer" << "none bottom=1 drawer=0 slim";
        QTest::newRow("exactly 768 is not narrow") << 768.0 << "grid" << "drawer" << "none bottom=1 drawer=0 full";
        QTest::newRow("narrow bar") << 400.0 << "grid" << "bar" << "none bottom=1 drawer=0 full";
        QTest::newRow("narrow drawer: mobile drawer, no bar")
            << 400.0 << "grid" << "drawer" << "none bottom=0 drawer=mobile full";
        // Unknown ids must not leave a narrow window without navigation; they give the same frame
        // as the "narrow bar" row.
        QTest::newRow("unknown ids read as grid and bar") << 400.0 << "nope" << "??" << "none bottom=1 drawer=0 full";
        // Comparisons of NaN with a limit are false, so the width counts as neither wide nor
        // narrow and falls into the middle case. That is why the bottom bar appears although the
        // mobile layout is "drawer".
        QTest::newRow("no width: neither wide nor narrow")
            << std::numeric_limits<double>::quiet_NaN() << "grid" << "drawer" << "none bottom=1 drawer=0 full";
    }

    void frame()
    {
        QFETCH(double, width);
        QFETCH(QString, posLayout);
        QFETCH(QString, mobileLayout);
        QFETCH(QString, expected);
        const ShellFrame f = shellFrameFor(width, posLayoutSpec(posLayout).nav, mobileLayoutSpec(mobileLayout));
        // The collapsed flag is read only when there is a sidebar, and drawerMobile below only
        // when there is a drawer.
        const QString side = !f.sidebar ? "none" : (f.sidebarStartsCollapsed ? "rail" : "sidebar");
        const QString drawer = !f.drawer ? "0" : (f.drawerMobile ? "mobile" : "desktop");
        QCOMPARE(QStringLiteral("%1 bottom=%2 drawer=%3 %4").arg(side).arg(int(f.bottomBar)).arg(drawer, f.topbarVariant),
                 expected);
    }

    void supportLabelOnNarrowFollowsTheMobileLayout()
    {
        // At 400 the label goes away with the drawer layout and stays with the bar. At 1280 the
        // mobile layout has no say, so the label is shown even with "drawer".
        QVERIFY(shellFrameFor(400, "sidebar", mobileLayoutSpec("bar")).showSupportLabel);
        QVERIFY(!shellFrameFor(400, "sidebar", mobileLayoutSpec("drawer")).showSupportLabel);
        QVERIFY(shellFrameFor(1280, "sidebar", mobileLayoutSpec("drawer")).showSupportLabel);
    }

    // The drawer's sizes come from the window it slides over: compact only on a wide window at
    // most 860 high; phone tiles below 1024.
    void drawerLook_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("tileHeight");
        QTest::newRow("phone") << 400.0 << 800.0 << false << 44;
        // A height of 600 is under the 860 limit, but compact also needs a wide window, so a short
        // phone keeps the full sizes.
        QTest::newRow("short phone") << 400.0 << 600.0 << false << 44;
        QTest::newRow("1023 wide") << 1023.0 << 768.0 << false << 44;
        // Both conditions hold: 1366 is at least 1024 and 768 is at most 860. The tile height
        // follows the width alone, as the 1920 x 1080 row shows with 36 and no compact look.
        QTest::newRow("laptop 1366 x 768") << 1366.0 << 768.0 << true << 36;
        QTest::newRow("860 high") << 1280.0 << 860.0 << true << 36;
        QTest::newRow("861 high") << 1280.0 << 861.0 << false << 36;
        QTest::newRow("1920 x 1080") << 1920.0 << 1080.0 << false << 36;
        // With NaN for both sizes the result is the phone look: not compact, tiles of 44.
        QTest::newRow("no window yet") << qQNaN() << qQNaN() << false << 44;
    }

    void drawerLook()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        const NavDrawerLook look = navDrawerLookFor(width, height);
        // QTEST compares with the data column of that name, so these two columns need no QFETCH.
        QTEST(look.compact, "compact");
        QTEST(look.tileHeight, "tileHeight");
    }

    // The avatar's letter is one whole user-perceived character, upper-cased.
    void accountInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("plain") << "rina" << "R";
        QTest::newRow("blanks first") << "  rina " << "R";
        // An "e" followed by a combining accent, two code points for one character. Taking only
        // the first would lose the accent.
        QTest::newRow("decomposed accent") << QStringLiteral("e\u0301va") << QStringLiteral("E\u0301");
        QTest::newRow("composed accent") << QStringLiteral("\u00E9va") << QStringLiteral("\u00C9");
        // The consonant, its vowel sign and the nasal sign form one character of three code
        // points, and it has no upper case to change to.
        QTest::newRow("Bengali consonant with its signs") << QStringLiteral("বাংলা") << QStringLiteral("বাং");
        // This character takes two UTF-16 units, so cutting after the first QChar would leave half
        // of a surrogate pair.
        QTest::newRow("beyond the first plane") << QStringLiteral("\U0001D400bc") << QStringLiteral("\U0001D400");
        // A flag is a pair of regional indicator symbols, each two UTF-16 units long; all four
        // units have to stay together.
        QTest::newRow("flag") << QStringLiteral("\U0001F1E7\U0001F1E9 shop") << QStringLiteral("\U0001F1E7\U0001F1E9");
        QTest::newRow("empty") << "" << "?";
        // Blanks are skipped before the first character is taken, so a name of blanks ends up the
        // same as an empty one.
        QTest::newRow("blanks only") << "   " << "?";
    }

    void accountInitials()
    {
        QFETCH(QString, name);
        QTEST(accountInitial(name), "initial");
    }

    void breadcrumbs_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("known"); // keys the translations hold (text = "T:" + key)
        QTest::addColumn<QStringList>("crumbs"); // label>target, "*" marks the last
        QTest::newRow("the sale screen: root alone") << "/pos/scan" << QStringList{} << QStringList{};
        QTest::newRow("home") << "/" << QStringList{} << QStringList{};
        // The "New" crumb points to the list, not to /products/new. With no translation at hand
        // its label is the segment with a capital first letter.
        QTest::newRow("new product") << "/products/new" << QStringList{"nav.products"}
                                     << QStringList{"T:nav.products>/products", "*New>/products"};
        QTest::newRow("settings text second") << "/settings/printers" << QStringList{"nav.settings", "settings.printers"}
                                              << QStringList{"T:nav.settings>/settings",
                                                             "*T:settings.printers>/settings/printers"};
        // In the form of a UUID. The tests that pass no route patterns depend on that form, since
        // it is all that tells an id from a word.
        const QString saleId = "3f2a9c1e-77aa-4b1c-9d2e-0a1b2c3d4e5f";
        QTest::newRow("a sale's receipt, no translation")
            << "/sales/" + saleId << QStringList{} << QStringList{"Sales>/sales", "*Receipt>/sales/" + saleId};
        QTest::newRow("a sale's receipt, translated")
            << "/sales/" + saleId << QStringList{"sales.receipt"}
            << QStringList{"Sales>/sales", "*T:sales.receipt>/sales/" + saleId};
        // Three crumbs, of which the middle one stands for the id: it reads "Product" and leads to
        // /products. Only the last crumb keeps the full path with the id in it.
        QTest::newRow("a product's edit page: the id leads to the list")
            << "/products/" + saleId + "/edit" << QStringList{}
            << QStringList{"Products>/products", "Product>/products", "*Edit>/products/" + saleId + "/edit"};
        QTest::newRow("another record") << "/customers/" + saleId << QStringList{"common.details"}
                                        << QStringList{"Customers>/customers", "*T:common.details>/customers/" + saleId};
        // 26 letters without a dash: length alone must not make a segment an id, or this report
        // would lose its name.
        QTest::newRow("long without dash is a word") << "/reports/productsalesbyweekandmonth" << QStringList{}
                                                     << QStringList{"Reports>/reports",
                                                                    "*Productsalesbyweekandmonth>/reports/"
                                                                    "productsalesbyweekandmonth"};
    }

    // Ids of any form, told by the route table: never shown as written; fixed segments without a
    // navigation text take the title of the page they open.
    void breadcrumbsByRoute_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("crumbs");
        // "sup-rahman" does not look like a UUID; it is the pattern /suppliers/:id that marks it
        // as an id and replaces it with the details text.
        QTest::newRow("a supplier") << "/suppliers/sup-rahman" << QStringList{"T:nav.suppliers", "*T:common.details"};
        QTest::newRow("a product's edit page")
            << "/products/p-soap/edit" << QStringList{"T:nav.products", "T:inventory.product", "*T:common.edit"};
        QTest::newRow("a sale with a short id") << "/sales/s1" << QStringList{"T:nav.sales", "*T:sales.receipt"};
        QTest::newRow("new product reads New") << "/products/new" << QStringList{"T:nav.products", "*New"};
        // The path fits both /purchases/new and /purchases/:id. The fixed segment has to win,
        // otherwise the crumb would read as the details of a purchase called "new".
        QTest::newRow("new purchase is no id") << "/purchases/new" << QStringList{"T:nav.purchases", "*T:purchases.add"};
        QTest::newRow("a purchase's pay page")
            << "/purchases/pu-1/pay" << QStringList{"T:nav.purchases", "T:common.details", "*T:purchases.recordPayment"};
        QTest::newRow("the product-sales report")
            << "/reports/product-sales" << QStringList{"T:nav.reports", "*T:reports.productSales"};
        // "printers" stands where the pattern has :id, but settings.printers is a known text and
        // is preferred to a general one. "section" has no text among the known keys and is shown
        // as a capitalised word.
        QTest::newRow("a settings section keeps its own text")
            << "/settings/section/printers" << QStringList{"T:nav.settings", "Section", "*T:settings.printers"};
        QTest::newRow("no route: as written") << "/elsewhere/x-1" << QStringList{"Elsewhere", "*X-1"};
    }

    void breadcrumbsByRoute()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, crumbs);
        const QStringList patterns{"/products/new", "/products/:id/edit", "/purchases/new", "/purchases/:id",
                                   "/purchases/:id/pay", "/suppliers/:id", "/sales/:id", "/reports/product-sales",
                                   "/settings/section/:id"};
        // Holds product.addNew although the "new product" row expects plain "New": the page's
        // title is available and must still not be used there.
        const QStringList known{"nav.suppliers", "nav.products", "nav.sales", "nav.purchases", "nav.reports",
                                "nav.settings", "settings.printers", "common.details", "inventory.product",
                                "sales.receipt", "common.edit", "purchases.add", "purchases.recordPayment",
                                "reports.productSales", "product.addNew"};
        const TextLookup lookup = [known](const QString &key) -> std::optional<QString> {
            // The "T:" prefix makes a translated label differ from a fallback, and the empty
            // optional says that the key has no text. Returning an empty string instead would not
            // be the same answer.
            if (known.contains(key))
                return QStringLiteral("T:") + key;
            return std::nullopt;
        };
        QStringList got;
        // Passing the patterns is the difference from breadcrumbs(); the targets are left out of
        // the comparison here.
        for (const Crumb &crumb : breadcrumbTrail(location, lookup, patterns))
            got.append((crumb.last ? "*" : "") + crumb.label);
        QCOMPARE(got, crumbs);
    }

    void breadcrumbs()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, known);
        QFETCH(QStringList, crumbs);
        const TextLookup lookup = [known](const QString &key) -> std::optional<QString> {
            if (known.contains(key))
                return QStringLiteral("T:") + key;
            return std::nullopt;
        };
        QStringList got;
        // Called without route patterns, so ids are told by their form alone. The target is part
        // of the compared text, as in "*New>/products".
        for (const Crumb &crumb : breadcrumbTrail(location, lookup))
            got.append((crumb.last ? "*" : "") + crumb.label + ">" + crumb.target);
        QCOMPARE(got, crumbs);
    }

    void languagePicker_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortLabel");
        QTest::addColumn<QString>("selected");
        QTest::newRow("english") << "en" << "EN" << "en";
        // The region is dropped before the lookup, so "bn_BD" marks the option "bn".
        QTest::newRow("bangla with a region") << "bn_BD" << "বাং" << "bn";
        QTest::newRow("urdu") << "ur" << "اردو" << "ur";
        // The label falls back to EN, but no option may be marked, since English is not the
        // language in use.
        QTest::newRow("unknown: EN shown, none marked") << "fr" << "EN" << "";
        QTest::newRow("nothing") << "" << "EN" << "";
    }

    void languagePicker()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortLabel);
        QFETCH(QString, selected);
        QString current = locale;
        QStringList switched;
        LanguagePickerState state;
        // Both functions work on the same local variable, so a switch made through the setter is
        // seen at the next read, as with a real locale setting. The captures are references, so
        // current and switched must outlive the calls to state.
        state.setLocaleAccess([&current] { return current; },
                              [&](const QString &code) {
                                  switched.append(code);
                                  current = code;
                              });
        QCOMPARE(state.shortLabel(), shortLabel);
        const QVariantList options = state.options();
        QCOMPARE(options.size(), 9);
        QStringList marked;
        for (const QVariant &option : options) {
            if (option.toMap().value("selected").toBool())
                marked.append(option.toMap().value("code").toString());
        }
        // Joining the codes checks the number as well: two marked options would give something
        // like "bn,en", and none gives an empty string.
        QCOMPARE(marked.join(","), selected);

        // The language in use again: the menu closes, nothing switches.
        state.setMenuOpen(true);
        // Also run for "fr" and for an empty locale: choosing what currentCode() returns must
        // close the menu without calling the setter.
        state.select(state.currentCode());
        QVERIFY(!state.menuOpen());
        QCOMPARE(switched.size(), 0);
        switched.clear();
        state.setMenuOpen(true);
        state.select("pt");
        QVERIFY(!state.menuOpen());
        QCOMPARE(switched, (selected == "pt" ? QStringList{} : QStringList{"pt"}));
        // The label comes from the locale that the setter has just stored, so this shows that the
        // choice went out through the setter and came back through the getter.
        QCOMPARE(state.shortLabel(), QStringLiteral("PT"));
    }
};

QTEST_GUILESS_MAIN(TestShellFrame)
#include "test_shell_frame.moc"
