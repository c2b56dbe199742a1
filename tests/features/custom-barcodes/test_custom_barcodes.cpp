// The custom-barcodes list over the fake back-end: what goes on the wire (order, encoding, no
// empty search), how pages are read (a missing body, a malformed row), paging and searching,
// failures with and without rows on show, overlapping requests, the store switch, disposal,
// and the demo back-end's list.
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/network/http_client.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "features/custom-barcodes/data/custom_barcodes_api_service.h"
#include "features/custom-barcodes/providers/custom_barcodes_provider.h"
#include "features/custom-barcodes/screens/custom_barcodes_screen_state.h"
#include "features/custom-barcodes/widgets/custom_barcode_card.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Drives the service, the provider and the screen state through an HttpClient pointed at a
// FakeBackend that plays set answers and records requests. init() gives each test a new back-end,
// client and error collector, with a default page of two rows; a test swaps the answer with on()
// before the step that sends the next request. Building a provider already sends the first
// request, so tests wait with settled() before they act, then compare rows, errors and recorded
// queries.
QJsonObject rowJson(const QString &code, bool primary = false)
{
    // A default QJsonValue is JSON null, so the label key is there but holds no label. The id
    // follows from the code: "c1" gives "bc-c1".
    return QJsonObject{{"barcodeId", "bc-" + code}, {"barcode", code},       {"label", QJsonValue()},
                       {"isPrimary", primary},     {"productId", "p-1"},     {"productName", "Butter biscuits"},
                       {"sellingPrice", 49.5},     {"sku", "BIS-1"}};
}

// The answer says page 1 and counts its own rows as the total, whatever was asked; totalPages is
// the caller's and need not fit the number of codes.
FakeResponse pageOf(const QStringList &codes, int totalPages)
{
    QJsonArray data;
    for (const QString &code : codes)
        data.append(rowJson(code));
    return FakeResponse::json(QJsonObject{{"data", data}, {"total", codes.size()}, {"page", 1}, {"limit", 20},
                                          {"totalPages", totalPages}});
}

QStringList codesOf(const CustomBarcodesProvider &provider)
{
    QStringList codes;
    for (const CustomBarcodeRow &row : provider.rows())
        codes.append(row.barcode);
    return codes;
}

} // namespace

// Test data columns store values by meta type, so FakeResponse needs this to be a column in
// answersAreRead_data(). The macro has to stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

class TestCustomBarcodes : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    // Collects the errors reported during one test; a failed read is expected to add exactly one,
    // whether or not its text also shows on the screen.
    std::unique_ptr<ReportedErrors> m_reported;

    // Counts list requests alone, and since the back-end is new for each test, the numbers start
    // from zero every time.
    QList<RecordedRequest> sent() const { return m_backend->requestsTo("GET", "/products/custom-barcodes"); }
    // Runs the event loop until loading ends and returns false after five seconds. It may be
    // called straight after a change because isLoading() is already true when setPage() returns;
    // if the flag rose later, this would return at once with the old rows.
    static bool settled(const CustomBarcodesProvider &p)
    {
        return QTest::qWaitFor([&] { return !p.isLoading(); }, 5000);
    }

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
    }
    void init()
    {
        m_backend = std::make_unique<FakeBackend>();
        // The server has to be up before the client is made from its address. When this check
        // fails, Qt Test skips the test function itself.
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        m_reported = std::make_unique<ReportedErrors>();
        m_backend->on("GET", "/products/custom-barcodes", pageOf({"c1", "c2"}, 1));
    }
    void cleanup()
    {
        // Providers and services are locals of the tests and are gone by now, so the client can go
        // next and the server it talks to last.
        m_reported.reset();
        m_client.reset();
        m_backend.reset();
    }

    void queryIsInOrderAndFullyEncoded_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("rawQuery");
        // An empty search leaves the parameter out altogether. The two blanks in the next row are
        // not empty and are not trimmed, so they go out as %20%20.
        QTest::newRow("no search") << "" << "page=2&limit=20";
        QTest::newRow("blanks as typed") << "  " << "search=%20%20&page=2&limit=20";
        // A bare plus is often read as a space and a bare ampersand would end the value, so they
        // must travel as %2B and %26.
        QTest::newRow("plus and ampersand") << "C++ & co" << "search=C%2B%2B%20%26%20co&page=2&limit=20";
    }
    void queryIsInOrderAndFullyEncoded()
    {
        QFETCH(QString, search);
        QFETCH(QString, rawQuery);
        CustomBarcodesApiService api(*m_client);
        const Paginated<CustomBarcodeRow> page = awaitTask(api.getCustomBarcodes(2, search));
        QCOMPARE(page.data.size(), 2);
        QCOMPARE(page.data.first().productName, QString("Butter biscuits"));
        QCOMPARE(sent().size(), 1);
        // FullyEncoded keeps the escapes as they were sent; a decoded string would hide the
        // difference between "+" and "%2B".
        QCOMPARE(sent().last().query.toString(QUrl::FullyEncoded), rawQuery);
    }

    void answersAreRead_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("rows"); // -1: the read fails
        // The first row is good and the second lacks its ids. The page is all or nothing: the good
        // row must not show either.
        QJsonArray oneBad{rowJson("ok"), QJsonObject{{"barcode", "no-ids"}}};
        QTest::newRow("missing body is an empty page") << FakeResponse::json(200, QJsonValue()) << 0;
        QTest::newRow("one malformed row fails the page")
            << FakeResponse::json(QJsonObject{{"data", oneBad}, {"totalPages", 1}}) << -1;
        QTest::newRow("not an object") << FakeResponse::json(QJsonArray{rowJson("x")}) << -1;
    }
    void answersAreRead()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, rows);
        // Set before the provider is built, because its constructor sends the request that gets
        // this answer.
        m_backend->on("GET", "/products/custom-barcodes", answer);
        CustomBarcodesProvider provider(*m_client);
        QVERIFY(settled(provider));
        if (rows < 0) {
            // A failed request: nothing on show, so the error text shows.
            QVERIFY(provider.rows().isEmpty());
            QVERIFY(provider.error().has_value());
            QCOMPARE(m_reported->count(), 1);
        } else {
            QCOMPARE(provider.rows().size(), rows);
            QVERIFY(!provider.error());
        }
    }

    void searchGoesBackToPageOneAndPagingKeepsTheSearch()
    {
        m_backend->on("GET", "/products/custom-barcodes", pageOf({"c1"}, 3));
        CustomBarcodesProvider provider(*m_client);
        QVERIFY(settled(provider));
        QSignalSpy notified(&provider, &CustomBarcodesProvider::changed);
        provider.setPage(3);
        QVERIFY(provider.isLoading()); // every request shows the loading view
        QVERIFY(settled(provider));
        provider.setSearch("tray");
        // The page falls back to 1 as soon as the search is set, before the answer arrives.
        QCOMPARE(provider.page(), 1);
        QVERIFY(settled(provider));
        provider.setPage(2);
        QVERIFY(settled(provider));
        // The same values again ask nothing.
        provider.setSearch("tray");
        provider.setPage(2);
        // A request that must not happen can't be waited for, so this leaves a stray one time to
        // reach the back-end before the list is compared.
        QTest::qWait(50);
        QStringList queries;
        for (const RecordedRequest &r : sent())
            queries.append(r.query.toString(QUrl::FullyDecoded));
        QCOMPARE(queries, (QStringList{"page=1&limit=20", "page=3&limit=20", "search=tray&page=1&limit=20",
                                       "search=tray&page=2&limit=20"}));
        QCOMPARE(provider.totalPages(), 3);
        // The spy missed the first load, which leaves three requests. Each notifies at least
        // twice, when loading starts and when the answer lands: 3 x 2 = 6.
        QVERIFY(notified.count() >= 6);
    }

    void aFailureKeepsTheRowsOnShow()
    {
        CustomBarcodesProvider provider(*m_client);
        QVERIFY(settled(provider));
        m_backend->on("GET", "/products/custom-barcodes",
                      FakeResponse::error(500, "SERVER_ERROR", "The server is having a moment"));
        // The last answer promised one page, yet page 2 is still requested: the provider doesn't
        // cap the page at totalPages, which makes setPage() a handy way to send another request.
        provider.setPage(2);
        QVERIFY(settled(provider));
        QCOMPARE(codesOf(provider), (QStringList{"c1", "c2"}));
        // With c1 and c2 still on show the failure is reported but leaves no error text.
        QVERIFY(!provider.error());
        QCOMPARE(m_reported->count(), 1);

        // Without rows on show the server's message is the error text.
        m_backend->on("GET", "/products/custom-barcodes", pageOf({}, 0));
        // The empty page must land first. It takes c1 and c2 off show, so the failure on page 4
        // has no rows to keep and its message comes out through error().
        provider.setPage(3);
        QVERIFY(settled(provider));
        m_backend->on("GET", "/products/custom-barcodes",
                      FakeResponse::error(500, "SERVER_ERROR", "The server is having a moment"));
        provider.setPage(4);
        QVERIFY(settled(provider));
        QCOMPARE(provider.error().value_or(QString()), QString("The server is having a moment"));
    }

    void onlyTheLatestRequestStoresItsAnswer()
    {
        CustomBarcodesProvider provider(*m_client);
        QVERIFY(settled(provider));
        // The answer depends on the search, so the rows tell which request they came from. "slow"
        // is held back for 400 ms and is still under way when "fast" goes out about 50 ms later.
        m_backend->on("GET", "/products/custom-barcodes", [](const RecordedRequest &r) {
            const bool slow = r.query.queryItemValue("search") == "slow";
            return pageOf({slow ? "slow-answer" : "fast-answer"}, 1).after(slow ? 400 : 0);
        });
        provider.setSearch("slow");
        QTest::qWait(50);
        provider.setSearch("fast");
        QTRY_COMPARE(codesOf(provider), QStringList{"fast-answer"});
        // Loading ends with the latest request and doesn't wait for the slow one.
        QVERIFY(!provider.isLoading());
        // 600 ms takes the test well past the slow answer's 400, so a late overwrite would show in
        // the next check.
        QTest::qWait(600);
        QCOMPARE(codesOf(provider), QStringList{"fast-answer"});
        QCOMPARE(provider.search(), QString("fast"));
    }

    void storeSwitchResetsAndDisposalSilences()
    {
        // Declared before the screen so that it is destroyed after it.
        QObject view;
        CustomBarcodesScreenState screen(*m_client);
        screen.setView(&view);
        CustomBarcodesProvider &provider = *screen.provider();
        QVERIFY(settled(provider));
        provider.setSearch("egg");
        QVERIFY(settled(provider));
        provider.setPage(2);
        QVERIFY(settled(provider));
        // A generation of 0 at the first read is no switch.
        screen.storeGenerationSeen(0);
        QTest::qWait(20);
        // Three requests so far: the first load, the search and page 2. Generation 0 added none.
        QCOMPARE(sent().size(), 3);
        screen.storeGenerationSeen(4);
        QTRY_COMPARE(sent().size(), 4);
        // Going from 0 to 4 is a switch: the search "egg" and page 2 are both dropped, and the
        // list is asked for again from the start.
        QCOMPARE(sent().last().query.toString(), QString("page=1&limit=20"));
        QVERIFY(settled(provider));

        // An answer landing after the screen closed notifies nobody and shows nothing new.
        m_backend->on("GET", "/products/custom-barcodes", pageOf({"late"}, 1).after(200));
        // The fifth request, held back for 200 ms. The spies come after it so that its own start
        // of loading isn't counted, and dispose() then runs while it is under way.
        provider.reload();
        QSignalSpy body(&screen, &CustomBarcodesScreenState::bodyChanged);
        QSignalSpy notified(&provider, &CustomBarcodesProvider::changed);
        screen.dispose();
        QTest::qWait(400);
        QCOMPARE(notified.count(), 0);
        QCOMPARE(body.count(), 0);
        // A switch seen after closing does nothing.
        screen.storeGenerationSeen(5);
        QTest::qWait(50);
        // Three before the switch, one for it and one for reload(); generation 5 must not add a
        // sixth.
        QCOMPARE(sent().size(), 5);
    }

    void tableTexts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("digits");
        QTest::newRow("two decimals") << 12.5 << "12.50";
        QTest::newRow("no grouping") << 1250.0 << "1250.00";
        QTest::newRow("whole") << 7.0 << "7.00";
    }
    void tableTexts()
    {
        QFETCH(double, price);
        QFETCH(QString, digits);
        // The table keeps two decimals where the card rounds to a whole number, so 12.5 reads
        // "12.50" here.
        QCOMPARE(CustomBarcodeCardRules::tablePriceText(price), currencySymbol() + digits);
        // A missing and an empty label both become a dash, which keeps the table cell from being
        // blank.
        QCOMPARE(CustomBarcodeCardRules::tableLabelText(QVariant()), QString("\u2014"));
        QCOMPARE(CustomBarcodeCardRules::tableLabelText(QString()), QString("\u2014"));
        QCOMPARE(CustomBarcodeCardRules::tableLabelText(QString("Tray of 30")), QString("Tray of 30"));
    }

    void demoListsTheShopsOwnBarcodes()
    {
        // A second back-end, local to this test, so the default page set in init() plays no part.
        FakeBackend demo;
        seedDemoShop(demo);
        QVERIFY(demo.start());
        HttpClient client{QUrl(demo.baseUrl())};
        client.setDefaultHeaders(HttpHeaders{{QByteArrayLiteral("Authorization"), "Bearer " + DemoShop::token().toUtf8()}});
        CustomBarcodesApiService api(client);
        const Paginated<CustomBarcodeRow> all = awaitTask(api.getCustomBarcodes(1, QString()));
        QCOMPARE(all.data.size(), 2);
        QCOMPARE(all.data.at(0).productName, QString("Eggs (dozen)"));
        QVERIFY(all.data.at(0).isPrimary);
        QVERIFY(!all.data.at(0).label);
        QCOMPARE(all.data.at(1).label, std::optional<QString>("Tray of 30"));
        QCOMPARE(all.totalPages, 1);
        // The term is in lower case and must find the row labelled "Tray of 30", whose code is in
        // capitals.
        const Paginated<CustomBarcodeRow> tray = awaitTask(api.getCustomBarcodes(1, QString("tray")));
        QCOMPARE(tray.data.size(), 1);
        QCOMPARE(tray.data.first().barcode, QString("EGG-TRAY-30"));
    }
};

QTEST_MAIN(TestCustomBarcodes)
#include "test_custom_barcodes.moc"
