// The custom-barcodes screen as a person sees it, over the fake back-end: the table from 768
// with its cells (primary chip, "—" for no label, two decimals) and the cards below with their
// whole-number price, the pagination bar only with more than one page, a search from page 2
// back to page 1, the empty and error states, and print opening the sticker dialog for the row.
#include "board_view_rig.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "features/custom-barcodes/screens/custom_barcodes_screen_state.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Opens the whole screen at a given width and checks what is drawn. answer() plays the server and
// picks its rows from the query alone, so the rows on show tell which request the screen sent.
// init() starts the server and then a session on its address; open() loads the QML and waits for
// the first load to end. cleanup() goes the other way, with the window first. The small helpers
// pass through to the BoardView, and state() reaches the screen's C++ side.
QJsonObject rowJson(const QString &code, const QJsonValue &label, bool primary, const QString &name, double price)
{
    return QJsonObject{{"barcodeId", "bc-" + code}, {"barcode", code}, {"label", label},
                       {"isPrimary", primary},     {"productId", "p-1"}, {"productName", name},
                       {"sellingPrice", price}};
}

// Page 1 of 2 holds the primary code and a labelled one; page 2 one more; a search one row.
FakeResponse answer(const RecordedRequest &r)
{
    QJsonArray data;
    int totalPages = 2;
    // The search is tested before the page, so a search gets its one row and one page whatever
    // page it asks for.
    if (!r.query.queryItemValue("search").isEmpty()) {
        data.append(rowJson("tray-30", "Tray of 30", false, "Eggs (dozen)", 150));
        totalPages = 1;
    } else if (r.query.queryItemValue("page") == "2") {
        data.append(rowJson("2000000000022", QJsonValue(), false, "Rice 5 kg", 420));
    } else {
        // The primary row comes first and has no label; the second has a label and is not primary.
        // The tests below count on this order.
        data.append(rowJson("cb-2001x", QJsonValue(), true, "Butter biscuits", 12.5));
        data.append(rowJson("2000000000015", "Shelf 3", false, "Butter biscuits", 12.5));
    }
    return FakeResponse::json(QJsonObject{{"data", data}, {"total", data.size()}, {"page", 1}, {"limit", 20},
                                          {"totalPages", totalPages}});
}

} // namespace

class TestCustomBarcodesViews : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<BoardSession> m_session;
    // Held by value, so it lives through all the tests, and cleanup() has to close its window
    // between them.
    BoardView m_board;

    QQuickItem *item(const QString &name) const { return m_board.item(name); }
    bool shows(const QString &name) const
    {
        QQuickItem *i = item(name);
        return i && i->isVisible();
    }
    // The shown items of that name, in the order they are drawn.
    QList<QQuickItem *> visibleNamed(const QString &name) const { return m_board.allShown(name); }
    CustomBarcodesScreenState *state() const { return m_board.state<CustomBarcodesScreenState>(); }
    // The wait ends on any body but "loading", so a first load that comes back empty opens just as
    // well as one with rows.
    bool open(int width)
    {
        return m_board.open(QStringLiteral("features/custom-barcodes/screens/CustomBarcodesScreen.qml"), width,
                            [this] { return state()->body() != "loading"; });
    }
    void shoot(const QString &name) { m_board.shoot(name); }
    void clickItem(QQuickItem *target) { m_board.clickItem(target); }
    QStringList queries() const
    {
        QStringList out;
        for (const RecordedRequest &r : m_backend->requestsTo("GET", "/products/custom-barcodes"))
            out.append(r.query.toString(QUrl::FullyDecoded));
        return out;
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = installEnglish();
    }
    void init()
    {
        // The cache is one instance for the whole process, so it is cleared on both sides of a
        // test to keep answers from passing from one test to the next.
        ApiCacheManager::instance().clear();
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        // A function instead of a fixed answer: it runs for each request and sees its query.
        m_backend->on("GET", "/products/custom-barcodes", &answer);
        m_session = std::make_unique<BoardSession>(m_backend->baseUrl());
    }
    void cleanup()
    {
        // The window goes first because the screen in it works on the session, and the session
        // goes before the server it was opened on.
        m_board.close();
        m_session.reset();
        m_backend.reset();
        ApiCacheManager::instance().clear();
        ApiClient::resetForTests();
    }

    void tableOrCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::newRow("700") << 700 << false;
        // 767 and 768 lie on either side of the switch, so moving it by one pixel in either
        // direction fails a row.
        QTest::newRow("767") << 767 << false;
        QTest::newRow("768") << 768 << true;
        QTest::newRow("1024") << 1024 << true;
    }
    void tableOrCards()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        QVERIFY(open(width));
        QCOMPARE(state()->body(), QString("rows"));
        QCOMPARE(shows("tableHeader"), table);
        QVERIFY(shows("customBarcodesPaging"));
        // One of the two rows is primary, so one chip must show in either layout.
        QCOMPARE(visibleNamed("barcodePrimaryChip").size(), 1);
        if (table) {
            // The first item drawn is the primary row. Its 12.5 reads "12.50" in the table and
            // "13" on the card below, where the half rounds up.
            QCOMPARE(visibleNamed("customBarcodeRowPrice").first()->property("text").toString(),
                     currencySymbol() + "12.50");
            QStringList labels;
            for (QQuickItem *l : visibleNamed("customBarcodeRowLabel"))
                labels.append(l->property("text").toString());
            QCOMPARE(labels, (QStringList{"\u2014", "Shelf 3"}));
            // Each text gets the room it needs (an eliding text once got none).
            for (QQuickItem *code : visibleNamed("customBarcodeRowCode"))
                QVERIFY(code->width() > 60);
        } else {
            QCOMPARE(visibleNamed("customBarcodeCard").size(), 2);
            QCOMPARE(visibleNamed("customBarcodePrice").first()->property("text").toString(),
                     currencySymbol() + "13");
            // Two cards but one label: a card without a label drops the line, where the table
            // draws a dash.
            QCOMPARE(visibleNamed("customBarcodeLabel").size(), 1);
        }
        shoot(QStringLiteral("custom-barcodes-%1.png").arg(width));
    }

    void searchFromPageTwoGoesBackToPageOne()
    {
        QVERIFY(open(1024));
        QQuickItem *bar = item("customBarcodesPaging");
        // Calls the bar's signal by name instead of clicking a button, so the test doesn't depend
        // on how the bar lays out its pages.
        QMetaObject::invokeMethod(bar, "pageRequested", Q_ARG(int, 2));
        QTRY_COMPARE(state()->provider()->page(), 2);
        // The body passes through "loading" after the page changes, so the rows are read only once
        // it is back at "rows".
        QTRY_COMPARE(state()->body(), QString("rows"));
        QCOMPARE(visibleNamed("customBarcodeRowCode").first()->property("text").toString(), QString("2000000000022"));
        QMetaObject::invokeMethod(item("customBarcodesSearch"), "changed", Q_ARG(QString, QString("tray")));
        QTRY_COMPARE(state()->body(), QString("rows"));
        QTRY_COMPARE(visibleNamed("customBarcodeRowCode").size(), 1);
        // Page 2 also held a single row, so it is this list that shows the search went out, and
        // with page 1.
        QCOMPARE(queries(), (QStringList{"page=1&limit=20", "page=2&limit=20", "search=tray&page=1&limit=20"}));
        // One page: no bar.
        QVERIFY(!shows("customBarcodesPaging"));
    }

    void emptyAndErrorStates()
    {
        // Replaces answer() before open(), since opening the screen sends the first request.
        m_backend->on("GET", "/products/custom-barcodes",
                      FakeResponse::json(QJsonObject{{"data", QJsonArray()}, {"totalPages", 0}}));
        QVERIFY(open(800));
        QCOMPARE(state()->body(), QString("empty"));
        QVERIFY(shows("customBarcodesEmpty"));
        m_backend->on("GET", "/products/custom-barcodes",
                      FakeResponse::error(500, "SERVER_ERROR", "The server is having a moment"));
        // Asking for another page sends a new request. The list is empty, so the failure has no
        // rows to keep and takes over the body.
        state()->provider()->setPage(2);
        QTRY_COMPARE(state()->body(), QString("error"));
        QVERIFY(shows("customBarcodesError"));
        QCOMPARE(item("customBarcodesError")->property("message").toString(), QString("The server is having a moment"));
    }

    void printOpensTheStickerDialogForTheRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("button");
        // The two layouts have print buttons with different names, and both must lead to the same
        // dialog with the same contents.
        QTest::newRow("table") << 1024 << "customBarcodeRowPrint";
        QTest::newRow("card") << 600 << "customBarcodePrint";
    }
    void printOpensTheStickerDialogForTheRow()
    {
        QFETCH(int, width);
        QFETCH(QString, button);
        QVERIFY(open(width));
        // Taken after the first load, so that any increase comes from printing.
        const int before = int(queries().size());
        // Index 1 is the "Shelf 3" row. Using the second row shows that the dialog gets the row
        // that was clicked and not just the first one.
        clickItem(visibleNamed(button).value(1));
        QObject *dialog = nullptr;
        // The lookup is repeated until the dialog turns up, and the assignment inside keeps the
        // pointer for the checks that follow.
        QTRY_VERIFY((dialog = m_board.window().rootObject()->findChild<QObject *>("printStickerDialog")));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("barcode").toString(), QString("2000000000015"));
        QCOMPARE(dialog->property("productName").toString(), QString("Butter biscuits"));
        // The text is made from the row's 12.5 in both layouts, not taken from the rounded price
        // on the card.
        QCOMPARE(dialog->property("priceText").toString(), formatMoney(12.5, "en"));
        shoot(QStringLiteral("custom-barcodes-sticker-%1.png").arg(width));
        // Nothing reloads.
        QTest::qWait(100);
        // The 100 ms before this leave time for a late request to show up in the count.
        QCOMPARE(int(queries().size()), before);
    }
};

QTEST_MAIN(TestCustomBarcodesViews)
#include "test_custom_barcodes_views.moc"
