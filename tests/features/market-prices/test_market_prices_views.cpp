// The market-prices board as a person sees it, over a real product cache and the fake
// back-end: the table from 1024 and the cards below, the save button's width at 639 and 640,
// a selling price typed below cost in the table (tint, red profit and chip, save, the emptied
// field with the new price as its hint), a card tinted by a typed price, and a price typed for
// a product the search hides, which the save leaves pending with its text.
#include "market_test_util.h"

#include "../promotions/shelf_screen_rig.h"
#include "view_rig.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "features/market-prices/screens/market_prices_screen_state.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>

#include <algorithm>

using namespace market_test;

// Opens the real screen in a window, works it with mouse and keys, and reads the properties of
// items found by name. The shelf and its fake back-end are new for each test, while the board
// object is shared and is opened and closed around each one. Typed text travels through the
// screen's state to the provider, and the tests wait for the effect with the QTRY macros because
// bindings, saves and list updates finish in later turns of the event loop.
class TestMarketPricesViews : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    // Holds the cache and back-end the open screen works on, so it is created before the board
    // opens and released after it has closed.
    std::unique_ptr<ShelfScreenRig> m_shelf;
    BoardView m_board;

    // The shown item of that name (a list's delegates being replaced linger for a moment).
    QQuickItem *item(const QString &name) const { return m_board.shown(name); }
    bool shows(const QString &name) const { return item(name) != nullptr; }
    MarketPricesScreenState *state() const { return m_board.state<MarketPricesScreenState>(); }
    // Waits until the state says the body shows rows, so items can be looked up right after a true
    // result. The width picks the layout: table names exist from 1024, card names below it.
    bool open(int width)
    {
        return m_board.open(QStringLiteral("features/market-prices/screens/MarketPricesScreen.qml"), width,
                            [this] { return state()->body() == "rows"; });
    }
    void shoot(const QString &name) { m_board.shoot(name); }
    void click(const QString &name)
    {
        QTRY_VERIFY(item(name));
        m_board.clickItem(item(name), name);
    }
    // Replaces the field's text by typing, as a person does.
    void type(const QString &field, const QString &text)
    {
        click(field);
        // Key events go to whichever item has the focus, so typing waits until the click has
        // really given it to this field.
        QTRY_VERIFY(item(field)->hasActiveFocus());
        QQuickView *window = &m_board.window();
        // Selects the old text so that the first key typed replaces it.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        // With no character to type, the selection would simply stay, so Backspace removes it.
        if (text.isEmpty())
            QTest::keyClick(window, Qt::Key_Backspace);
        // Goes through Latin-1, which is enough for the digits and points of a price; other
        // scripts cannot be typed this way.
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    void search(const QString &text)
    {
        QQuickItem *box = item("marketSearch");
        QVERIFY(box);
        // Invokes the box's "changed" by name with the whole text, so the search arrives in one
        // step instead of one per key.
        QMetaObject::invokeMethod(box, "changed", Q_ARG(QString, text));
        // The text is awaited before the rows, because the body may still say "rows" from the
        // previous search.
        QTRY_COMPARE(state()->provider()->search(), text);
        QTRY_COMPARE(state()->body(), QString("rows"));
        // The new rows are laid out in the next frames; a click before lands where they are not.
        QTest::qWait(100);
    }
    QList<RecordedRequest> bulkSent() const
    {
        return m_shelf->rig.backend->requestsTo("PUT", "/products/bulk-update-prices");
    }

private slots:
    // Fonts and texts are set up once for all tests. The save button's natural width depends on
    // the font, and expected strings such as "Saved" and "New price" on the English texts.
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = installEnglish();
    }
    void init() { m_shelf = std::make_unique<ShelfScreenRig>(looseShelf(), this); }
    void cleanup()
    {
        // The screen goes first because it still uses the shelf. A catalogue refresh may also be
        // running, and its flag is static, so it has to finish before the shelf is released and
        // the next test begins.
        m_board.close();
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        m_shelf.reset();
    }

    // The widths sit on both sides of each step: 639 and 640 for the full-width button, 1023 and
    // 1024 for cards against table.
    void widthSteps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::addColumn<bool>("fullWidthSave");
        QTest::newRow("639") << 639 << false << true;
        QTest::newRow("640") << 640 << false << false;
        QTest::newRow("1023") << 1023 << false << false;
        QTest::newRow("1024") << 1024 << true << false;
    }
    void widthSteps()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QFETCH(bool, fullWidthSave);
        QVERIFY(open(width));
        QCOMPARE(shows("marketTable"), table);
        QCOMPARE(shows("marketCards"), !table);
        QVERIFY(shows(table ? "marketRow_c" : "marketCard_c"));
        QQuickItem *save = item("marketSave");
        QVERIFY(save && save->isVisible());
        // Nothing has been typed yet, so there is nothing to save.
        QVERIFY(!save->isEnabled());
        // Inside the window, right of the title from 640.
        const QPointF at = save->mapToScene(QPointF(save->width(), 0));
        // The point is the button's right edge in window coordinates; it may touch the window's
        // edge but not pass it.
        QVERIFY(at.x() <= width);
        // Full width is told by the button being more than 50 pixels wider than its content needs;
        // a smaller surplus counts as its natural size.
        QCOMPARE(save->width() > save->implicitWidth() + 50, fullWidthSave);
        shoot(QStringLiteral("market-prices-%1.png").arg(width));
    }

    void sellingBelowCostInTheTableThenSave()
    {
        QVERIFY(open(1280));
        // This pointer is used again after the save, so the test also relies on the row being
        // updated in place and not rebuilt.
        QQuickItem *sell = item("marketSell_c");
        QVERIFY(sell);
        QCOMPARE(sell->property("placeholderText").toString(), QString("120"));
        QCOMPARE(item("marketRow_c")->property("color").value<QColor>(), QColor("#FFFFFF"));
        type("marketSell_c", "95.5");
        QTRY_VERIFY(item("marketSave")->isEnabled());
        QQuickItem *row = item("marketRow_c");
        QCOMPARE(row->property("color").value<QColor>(), QColor("#EFF6FF"));
        QQuickItem *profit = row->findChild<QQuickItem *>("marketProfit");
        // c costs 100, so 95.5 gives 95.5 - 100 = -4.50, and -4.5 over 100 is the -4.5% of the
        // chip. The minus follows the currency symbol.
        QCOMPARE(profit->property("text").toString(), currencySymbol() + "-4.50");
        QCOMPARE(profit->property("color").value<QColor>(), QColor("#DC2626"));
        QQuickItem *chip = row->findChild<QQuickItem *>("marketMarginChip");
        QCOMPARE(chip->property("text").toString(), QString("-4.5%"));
        QCOMPARE(chip->property("tone").value<QColor>(), QColor("#DC2626"));
        // Each key repaints the row with new figures; the field must keep the focus through that,
        // or typing would break off.
        QVERIFY(sell->hasActiveFocus());
        shoot("market-prices-below-cost.png");

        click("marketSave");
        QTRY_COMPARE(toastMessages(), QStringList{"Saved"});
        QCOMPARE(bulkSent().size(), 1);
        QCOMPARE(bulkSent().first().body, QByteArray(R"({"updates":[{"id":"c","sellingPrice":95.5}]})"));
        // The saved price moves from the text to the hint: the pending entry is gone, so the field
        // is empty and shows the new current price.
        QTRY_COMPARE(sell->property("text").toString(), QString());
        QTRY_COMPARE(sell->property("placeholderText").toString(), QString("95.5"));
        QVERIFY(!item("marketSave")->isEnabled());
        QCOMPARE(m_shelf->rig.cached("c")->sellingPrice, 95.5);
    }

    void aTypedCardPriceTintsTheCard()
    {
        QVERIFY(open(800));
        QQuickItem *card = item("marketCard_a");
        // The border is a grouped property, so it is read as an object first and its width second:
        // 1 for an untouched card, 2 for a changed one.
        QCOMPARE(card->property("border").value<QObject *>()->property("width").toInt(), 1);
        QCOMPARE(item("marketSell_a")->property("placeholderText").toString(), QString("New price"));
        // The current price typed again is no change.
        type("marketSell_a", "110");
        // Waiting for the entry proves that the typed text has arrived; only then does a disabled
        // button mean that 110 counts as no change.
        QTRY_VERIFY(state()->provider()->changeOf("a").has_value());
        QVERIFY(!item("marketSave")->isEnabled());
        type("marketSell_a", "132");
        QTRY_VERIFY(item("marketSave")->isEnabled());
        QCOMPARE(card->property("border").value<QObject *>()->property("width").toInt(), 2);
        // a costs 95, so 132 leaves 37, and 37 / 95 = 38.95%, shown as 38.9%.
        QCOMPARE(card->findChild<QQuickItem *>("marketCardPercent")->property("text").toString(), QString("38.9%"));
        // Emptied again: withdrawn.
        type("marketSell_a", "");
        QTRY_VERIFY(!state()->provider()->changeOf("a").has_value());
        QVERIFY(!item("marketSave")->isEnabled());
        QCOMPARE(card->property("border").value<QObject *>()->property("width").toInt(), 1);
    }

    void aPriceForAHiddenProductStaysWithItsText()
    {
        QVERIFY(open(1280));
        type("marketSell_a", "118");
        QTRY_VERIFY(state()->hasChanges());
        search("lentil");
        // The 118 is still pending, but the state counts only products the search shows.
        QVERIFY(!state()->hasChanges());
        QVERIFY(!shows("marketRow_a"));
        shoot("market-prices-search.png");
        type("marketCost_c", "104");
        QTRY_VERIFY(item("marketSave")->isEnabled());
        click("marketSave");
        QTRY_COMPARE(toastMessages(), QStringList{"Saved"});
        // Only c is sent, although a's price is pending at the same moment.
        QCOMPARE(bulkSent().first().body, QByteArray(R"({"updates":[{"id":"c","costPrice":104.0}]})"));
        QTRY_COMPARE(item("marketCost_c")->property("text").toString(), QString());
        search(QString());
        QTRY_VERIFY(shows("marketRow_a"));
        // The field was off the screen during the search and the save, yet it shows 118 again, in
        // step with the entry that was kept.
        QCOMPARE(item("marketSell_a")->property("text").toString(), QString("118"));
        QCOMPARE(item("marketRow_a")->property("color").value<QColor>(), QColor("#EFF6FF"));
        QVERIFY(item("marketSave")->isEnabled());
    }

    // A switch of language writes the shown rows again (the stock's word and digits) and keeps what was typed.
    void aLanguageSwitchRewritesTheRowsAndKeepsTheTypedPrice()
    {
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        // Declared after the translations, so it runs before they are destroyed, also when a check
        // ends the test early. The shared pointer never points at a dead object.
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });
        QVERIFY(open(800));
        QQuickItem *card = item("marketCard_a");
        // Looks the text up anew on each call, so the waiting check below sees the switch as soon
        // as it is written.
        const auto stockText = [&] {
            return card->findChild<QQuickItem *>("marketCardStock")->property("text").toString();
        };
        const QString english = stockText();
        QVERIFY2(english.startsWith("Stock: "), qPrintable(english));
        type("marketSell_a", "132");
        QTRY_VERIFY(item("marketSave")->isEnabled());

        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        QTRY_VERIFY(stockText() != english);
        const QString bengali = stockText();
        // U+09E6 to U+09EF are the Bengali digits 0 to 9. One of them in the text shows that the
        // number was rewritten and not just the word before it.
        QVERIFY2(std::any_of(bengali.begin(), bengali.end(), [](QChar c) { return c >= QChar(0x09E6) && c <= QChar(0x09EF); }),
                 qPrintable(bengali));
        QCOMPARE(item("marketCard_a"), card); // written in place, not built again
        QCOMPARE(item("marketSell_a")->property("text").toString(), QString("132"));
        QVERIFY(item("marketSave")->isEnabled());
    }

    void aFailedSaveKeepsTheTextAndSaysSo()
    {
        m_shelf->rig.backend->on("PUT", "/products/bulk-update-prices",
                                 FakeResponse::error(500, "SERVER_ERROR", "The server is having a moment"));
        QVERIFY(open(1280));
        type("marketCost_a", "97");
        QTRY_VERIFY(item("marketSave")->isEnabled());
        click("marketSave");
        // The toast is the app's general text and not the message the server sent.
        QTRY_COMPARE(toastMessages(), QStringList{"Something went wrong"});
        QCOMPARE(item("marketCost_a")->property("text").toString(), QString("97"));
        // The entry survives the refusal, so the same price can be sent again without typing it
        // anew.
        QVERIFY(item("marketSave")->isEnabled());
    }
};

QTEST_MAIN(TestMarketPricesViews)
#include "test_market_prices_views.moc"
