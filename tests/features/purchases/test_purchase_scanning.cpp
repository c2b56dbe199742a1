// How products reach the new-purchase form besides the pickers: wedge bursts through the app's
// key filter, camera codes, the barcode-link sheet (link or create a product and come back),
// the route's prefill, and the camera page's rows. The real catalogue (a database in a temp
// folder, synced from the fake back-end) answers the look-ups; the link sheet is a double
// that records the code and lets the test link, create new or close.
#include "../pos/pos_test_util.h"
#include "await_task.h"
#include "counter_rig.h"
#include "view_rig.h"

#include "core/offline/cached_products.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/utils/app_audio.h"
#include "features/purchases/screens/purchase_new_screen_state.h"
#include "platform/completer.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// The fake back-end registers its answers under these patterns and lookedUp() counts requests by
// them, so both sides must use the same string. The part after the colon names the entry in a
// request's params.
const QString kByBarcode = QStringLiteral("/products/by-barcode/:code");
const QString kById = QStringLiteral("/products/:id");

// What the local database holds after the sync in init(). "p-code" has its barcode in small
// letters so that a scan in capitals tests the case-blind match. Ids such as "p-tea" and
// "p-server" are left out, so they can only come from the fake back-end.
QJsonArray catalogue()
{
    return QJsonArray{
        productJson(ProductSeed{.id = "p-rice", .name = "Rice", .barcode = "4006381333931", .stock = 20}),
        productJson(ProductSeed{.id = "p-code", .name = "Code label", .barcode = "code-39x", .stock = 4}),
        productJson(ProductSeed{.id = "p-oil", .name = "Oil", .barcode = "OIL-1", .stock = 7}),
    };
}

// go() also moves the location, so code that asks for it after a navigation sees the new one.
// Tests set the location before start() when its query matters, as with "returnTo".
class RecordingNavigator final : public LocationNavigator {
public:
    QString location = QStringLiteral("/purchases/new");
    QStringList went;
    QString currentLocation() const override { return location; }
    void go(const QString &target) override
    {
        went.append(target);
        location = target;
    }
};

} // namespace

// QTest runs init() and cleanup() around each test function and each of its data rows, so the
// members below are shared but start afresh. Most tests open a screen, set its prefill if there is
// one, call start(), feed it codes, and then compare the form's lines, the requests, the sounds
// and the sheet.
class TestPurchaseScanning : public QObject {
    Q_OBJECT

    CounterRig m_rig;
    // Installed as the app-wide player in init(), and taken off again in cleanup().
    RecordingAudioPlayer m_audio;
    RecordingNavigator m_navigator;
    // Stands for the visible page. The screen works on while it has a view; goneBeforeTheAnswer()
    // takes it away.
    QObject m_view;
    QStringList m_errors;
    // Read by a callback at the time of each question, so a test can change it while the screen is
    // open.
    bool m_typing = false;
    std::unique_ptr<JsonTranslator> m_english;

    // The link sheet double.
    QStringList m_sheetCodes;
    // The callbacks of the sheet opened last. A test calls them where a user would press a button.
    LinkSheetActions m_sheetActions;
    // Completed by closeSheet(). The waiting coroutine holds a copy, so this relies on copies of a
    // completer sharing one state.
    Completer<bool> m_sheetClosed;

    // The code and the callbacks are stored before the first suspension, so a test can use them
    // while the sheet counts as open. The parameters are taken by value because the coroutine
    // lives on after its caller's arguments are gone.
    QCoro::Task<void> fakeSheet(QString code, LinkSheetActions actions)
    {
        m_sheetCodes.append(code);
        m_sheetActions = std::move(actions);
        // Each sheet needs a completer of its own: one completed by an earlier close would let
        // this sheet end at once.
        m_sheetClosed = Completer<bool>();
        // The coroutine waits on its own copy, so replacing the member for a later sheet or in
        // init() does not touch what is being awaited.
        Completer<bool> closed = m_sheetClosed;
        co_await closed;
    }
    // Also runs from cleanup() when a test has already closed its sheet or never opened one, so
    // completing a second time has to do no harm.
    void closeSheet() { m_sheetClosed.complete(true); }

    // Builds the screen but does not start it, because setProductId(), setAddBarcode() and the
    // like must come before start(). The callbacks capture this fixture and the services are raw
    // pointers into the rig, so the screen must be gone before the rig stops.
    std::unique_ptr<PurchaseNewScreenState> openScreen(const QString &roleWire = QStringLiteral("STOCK_MANAGER"))
    {
        const Role role = parseRole(roleWire);
        PurchaseNewScreenServices s;
        s.database = m_rig.db.get();
        s.client = m_rig.client.get();
        s.timers = m_rig.timers.get();
        s.navigator = &m_navigator;
        UserInfo user;
        user.id = QStringLiteral("u-1");
        user.role = role;
        user.roles = {role};
        user.organizationCountry = QStringLiteral("BD");
        s.user = user;
        s.errorToast = [this](const QString &message) { m_errors.append(message); };
        s.successToast = [](const QString &) {};
        s.openLinkSheet = [this](QObject *, QString code, LinkSheetActions actions) {
            return fakeSheet(std::move(code), std::move(actions));
        };
        s.textInputFocused = [this] { return m_typing; };
        // The key filter judges the gaps between keys by the rig's counter, not by real time, so a
        // slow machine cannot turn a burst into ordinary typing.
        s.wedgeClock = [this] { return m_rig.micros; };
        auto screen = std::make_unique<PurchaseNewScreenState>(s);
        screen->setView(&m_view);
        return screen;
    }

    // Codes in the order they were asked. An empty list means the server was not needed: the local
    // catalogue had the product, or the code was dropped.
    QStringList lookedUp() const
    {
        QStringList codes;
        for (const RecordedRequest &request : m_rig.backend->requestsTo("GET", kByBarcode))
            codes.append(request.params.value("code"));
        return codes;
    }
    // Cuts each path down to its bare file name, so "sounds/error.wav" becomes "error": first the
    // part after the last slash, then the part before the first dot.
    QStringList sounds() const
    {
        QStringList names;
        for (const QString &path : m_audio.played)
            names.append(path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
        return names;
    }
    // Ids from the top line down. A blank line counts with an empty id, so an untouched form gives
    // a list of one empty string, not an empty list.
    static QStringList lineIds(const PurchaseNewProvider &form)
    {
        QStringList ids;
        for (const PurchaseFormItem *line : form.items())
            ids.append(line->productId());
        return ids;
    }
    // Compares the texts rather than numbers, since an empty quantity and an unreadable one both
    // matter to these tests.
    static QStringList quantities(const PurchaseNewProvider &form)
    {
        QStringList texts;
        for (const PurchaseFormItem *line : form.items())
            texts.append(line->quantityText());
        return texts;
    }

private slots:
    // Runs once, before the first init(). The translator is kept for the whole run because toasts
    // are compared with their English text.
    void initTestCase() { m_english = installEnglish(); }

    void init()
    {
        QVERIFY(m_rig.start(QStringLiteral("st-1"), QStringLiteral("purchase.sqlite")));
        // The draft is static and outlives any screen, so one left by an earlier test would
        // otherwise be restored into this one's form.
        PurchaseNewProvider::resetDraftForTests();
        m_rig.backend->on("GET", "/products/sync", catalogueSync(catalogue()));
        // Three outcomes: one known product, one server failure, and not found for every other
        // code. createNewAndComeBack() later replaces this answer.
        m_rig.backend->on("GET", kByBarcode, [](const RecordedRequest &request) {
            const QString code = request.params.value("code");
            if (code == QLatin1String("5901234123457"))
                return FakeResponse::json(
                    productJson(ProductSeed{.id = "p-tea", .name = "Tea", .barcode = "5901234123457"}));
            if (code == QLatin1String("FAIL-500"))
                return FakeResponse::error(500, "INTERNAL", "Broken");
            return FakeResponse::error(404, "NOT_FOUND", "No product");
        });
        // The same three outcomes by id; "p-gone" and "p-missing" end in the 404.
        m_rig.backend->on("GET", kById, [](const RecordedRequest &request) {
            const QString id = request.params.value("id");
            if (id == QLatin1String("p-server"))
                return FakeResponse::json(productJson(ProductSeed{.id = "p-server", .name = "Flour", .stock = 3}));
            if (id == QLatin1String("p-broken"))
                return FakeResponse::error(500, "INTERNAL", "Broken");
            return FakeResponse::error(404, "NOT_FOUND", "No product");
        });
        for (const char *path : {"/stock-purchases/vendors", "/suppliers"})
            m_rig.backend->on("GET", path, FakeResponse::json(QJsonArray()));
        m_rig.backend->on("POST", "/stock-purchases", FakeResponse::json(201, QJsonObject{{"id", "pur-new"}}));
        // The sync answer must be registered before this call, and the refresh must finish before
        // a screen opens, or the local look-ups would find no products and go to the server.
        QVERIFY(awaitTask(CachedProducts(m_rig.db.get(), m_rig.client.get()).refresh()));
        AppAudio::setPlayer(&m_audio);
        m_audio.played.clear();
        m_navigator.location = QStringLiteral("/purchases/new");
        m_navigator.went.clear();
        m_errors.clear();
        m_typing = false;
        m_sheetCodes.clear();
        m_sheetActions = {};
        // The last cleanup() completed the old one.
        m_sheetClosed = Completer<bool>();
    }

    void cleanup()
    {
        // A link sheet a test left open is closed, so its waiting screen task ends with the test.
        closeSheet();
        // Closing the sheet only makes the waiting task ready to go on. The second pass gives work
        // queued during the first a chance to run as well.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // The database and client belong to the rig, so catalogue work still under way has to end
        // before m_rig.stop().
        QVERIFY(settleCatalogue());
        AppAudio::setPlayer(nullptr);
        m_rig.stop();
        PurchaseNewProvider::resetDraftForTests();
    }

    // What a wedge burst leads to, by what was typed.
    void wedgeCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("addedId");    // "" : nothing added
        QTest::addColumn<QStringList>("server"); // codes asked of the server
        QTest::addColumn<QString>("sheetCode");  // "" : no link sheet
        QTest::addColumn<bool>("toast");         // "pos.barcodeNotRecognised"
        QTest::addColumn<QString>("sound");      // "" : none

        // Trimming leaves "ab", which is too short to be looked up at all: no request, no sound,
        // no sheet.
        QTest::newRow("two characters are dropped") << " ab " << "" << QStringList() << "" << false << "";
        QTest::newRow("local, any case, trimmed") << " CODE-39X " << "p-code" << QStringList() << "" << false
                                                  << "success";
        // Tea is not in the synced catalogue, so the local miss leads to exactly one request.
        QTest::newRow("the server knows it") << "5901234123457" << "p-tea" << QStringList{"5901234123457"} << ""
                                             << false << "success";
        // Kept as scanned: the server, the sheet (and a new product) get the capitals.
        QTest::newRow("unknown, upper case kept") << " ABC-123 " << "" << QStringList{"ABC-123"} << "ABC-123"
                                                  << false << "error";
        // An EAN-8 code. The weights 3 and 1 in turn give 27+6+9+8+15+0+21 = 86, and 4 more makes
        // 90, so the last digit 4 is right.
        QTest::newRow("valid check digit: the sheet") << "96385074" << "" << QStringList{"96385074"} << "96385074"
                                                      << false << "error";
        // The same digits ending in 5 fail that sum. The server is still asked, but then a toast
        // takes the place of the sheet, so a misread number is not offered for linking.
        QTest::newRow("wrong check digit: the toast") << "96385075" << "" << QStringList{"96385075"} << "" << true
                                                      << "error";
        // A 500 ends just as a 404 does: the error sound, and the sheet with the code.
        QTest::newRow("a failing look-up is not found") << "FAIL-500" << "" << QStringList{"FAIL-500"} << "FAIL-500"
                                                        << false << "error";
    }

    void wedgeCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, addedId);
        QFETCH(QStringList, server);
        QFETCH(QString, sheetCode);
        QFETCH(bool, toast);
        QFETCH(QString, sound);

        auto screen = openScreen();
        screen->start();
        QVERIFY(screen->wedge()->isStarted());
        m_rig.typeBurst(typed);
        // The sound marks the end of the look-up. A dropped burst has no such mark, so that row
        // relies on the fixed wait below, which also gives a second sound or a late line time to
        // show up.
        if (!sound.isEmpty())
            QTRY_COMPARE(sounds(), QStringList{sound});
        QTest::qWait(50);
        QCOMPARE(sounds(), sound.isEmpty() ? QStringList() : QStringList{sound});
        // With nothing added, the expected list is one empty id, the form's blank line. With a
        // product, the single id also proves that the blank line was replaced and not kept beside
        // it.
        QCOMPARE(lineIds(*screen->provider()), QStringList{addedId});
        QCOMPARE(lookedUp(), server);
        QCOMPARE(m_sheetCodes, sheetCode.isEmpty() ? QStringList() : QStringList{sheetCode});
        // The double stays open until closeSheet(), so the flag is still set here.
        QCOMPARE(screen->linkSheetOpen(), !sheetCode.isEmpty());
        QCOMPARE(screen->linkCode(), sheetCode);
        QCOMPARE(m_errors.contains(QStringLiteral("Barcode not recognised")), toast);
    }

    // Keys typed into a field stay there; while the link sheet is up, scans do nothing.
    void wedgeLeftAlone()
    {
        auto screen = openScreen();
        screen->start();
        m_typing = true;
        m_rig.typeBurst("4006381333931");
        QTest::qWait(50);
        QCOMPARE(lineIds(*screen->provider()), QStringList{QString()});

        m_typing = false;
        // The camera's way in, which does not pass the key filter. It returns before the look-up
        // is done, hence the wait for the sheet.
        screen->scanDetected("96385074");
        QTRY_VERIFY(screen->linkSheetOpen());
        m_rig.typeBurst("4006381333931");
        screen->scanDetected("96385074"); // no second sheet
        QTest::qWait(50);
        QCOMPARE(lineIds(*screen->provider()), QStringList{QString()});
        QCOMPARE(m_sheetCodes.size(), 1);
        closeSheet();
        // The flag clears only when the waiting task has resumed. A burst typed before that would
        // still be ignored.
        QTRY_VERIFY(!screen->linkSheetOpen());
        m_rig.typeBurst("4006381333931");
        QTRY_COMPARE(lineIds(*screen->provider()), QStringList{"p-rice"});

        // Disposing has to stop the key filter, or bursts would go on reaching a form that is no
        // longer in use.
        screen->dispose();
        QVERIFY(!screen->wedge()->isStarted());
    }

    // Scans go on top with an empty quantity (the blank line taken first); again: + 1.
    void scansAddAndCount()
    {
        auto screen = openScreen();
        screen->start();
        PurchaseNewProvider &form = *screen->provider();
        // Each scan is awaited, so they cannot overlap. Rice takes the blank line and oil goes
        // above it, both with an empty quantity; "oil-1" makes oil 1, and the last two scans take
        // rice to 1 and then 2. A repeat counts up in place: rice stays below oil.
        for (const char *code : {"4006381333931", "OIL-1", "oil-1", "4006381333931", "4006381333931"})
            awaitTask(screen->handleBarcode(QString::fromLatin1(code)));
        QCOMPARE(lineIds(form), (QStringList{"p-oil", "p-rice"}));
        QCOMPARE(quantities(form), (QStringList{"1", "2"}));
        QCOMPARE(sounds().count("success"), 5);
    }

    // The camera page is closed by opening the sheet; a linked product goes to the end with a
    // cost of 0, and the sheet's flag clears once it has closed.
    void linkingAnUnknownCode()
    {
        auto screen = openScreen();
        screen->start();
        // A first line is needed to tell the end from the top: a scanned product goes on top, a
        // linked one below.
        awaitTask(screen->handleBarcode("4006381333931"));
        screen->setScannerOpen(true);
        screen->scanDetected("96385074");
        QTRY_VERIFY(screen->linkSheetOpen());
        QVERIFY(!screen->scannerOpen());
        QCOMPARE(m_sheetCodes, QStringList{"96385074"});

        // This id is in neither the catalogue nor the fake back-end, so the new line can only be
        // filled from the suggestion itself.
        SmartSuggestion soap;
        soap.id = "p-soap";
        soap.name = "Soap";
        soap.sellingPrice = 45;
        soap.stock = 6;
        m_sheetActions.linked(soap);
        closeSheet();
        QTRY_VERIFY(!screen->linkSheetOpen());
        PurchaseNewProvider &form = *screen->provider();
        QCOMPARE(lineIds(form), (QStringList{"p-rice", "p-soap"}));
        const PurchaseFormItem *linked = form.items().last();
        QCOMPARE(linked->unitCostText(), QStringLiteral("0"));
        QCOMPARE(linked->quantityText(), QString());
        QCOMPARE(linked->sellingPriceText(), QStringLiteral("45"));
        // Rice found, the unknown code, then the link.
        QCOMPARE(sounds(), (QStringList{"success", "error", "success"}));
    }

    // Create new: the form waits in memory, the editor is asked with the code as scanned and
    // a return to this form that adds no query key; back with "addBarcode", the draft returns
    // and the new product lands as a scan; saving then goes to the list.
    void createNewAndComeBack_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::newRow("capitals") << "ABC-123" << "/products/new?barcode=ABC-123&returnTo=%2Fpurchases%2Fnew";
        // Without encoding, the "&returnTo=/x" inside this code would be read as a query key of
        // its own and the "#" would cut the address short. A plain "+" could come back as a space,
        // so it must become %2B.
        QTest::newRow("query characters") << "A&returnTo=/x#?+B"
                                          << "/products/new?barcode=A%26returnTo%3D%2Fx%23%3F%2BB"
                                             "&returnTo=%2Fpurchases%2Fnew";
    }

    void createNewAndComeBack()
    {
        QFETCH(QString, code);
        QFETCH(QString, location);

        // The form's own return target, "/pos", must not turn up in the address the editor is
        // given.
        m_navigator.location = QStringLiteral("/purchases/new?returnTo=%2Fpos");
        auto screen = openScreen();
        screen->start();
        awaitTask(screen->handleBarcode("4006381333931"));
        screen->provider()->items().first()->setQuantityText("3");
        screen->provider()->setSupplierName("Rahman");
        // Kept as a running task: handleBarcode() does not finish until the sheet closes, so
        // awaiting it here would wait for a closeSheet() that comes later.
        QCoro::Task<void> scan = screen->handleBarcode(code);
        QTRY_COMPARE(m_sheetCodes, QStringList{code});
        m_sheetActions.createNew(code);
        closeSheet();
        awaitTask(std::move(scan));
        QCOMPARE(m_navigator.went, QStringList{location});
        QVERIFY(PurchaseNewProvider::hasDraft());
        // With the first screen destroyed, only the static draft can carry the rice line and the
        // supplier over to the next one.
        screen.reset();

        // The editor saved the product (it is in the catalogue now) and came back.
        m_rig.backend->on("GET", kByBarcode, FakeResponse::json(productJson(
                                             ProductSeed{.id = "p-new", .name = "New thing", .barcode = code})));
        m_navigator.location = QStringLiteral("/purchases/new?addBarcode=") + encodeComponent(code);
        m_navigator.went.clear();
        auto back = openScreen();
        // Has to be set before start(), which restores the draft and then handles the code like a
        // scan.
        back->setAddBarcode(code);
        back->start();
        PurchaseNewProvider &form = *back->provider();
        // The restored rice line keeps its 3, and the new product lands above it with an empty
        // quantity. The draft is used up by this, so a later form starts blank.
        QTRY_COMPARE(lineIds(form), (QStringList{"p-new", "p-rice"}));
        QCOMPARE(quantities(form), (QStringList{"", "3"}));
        QCOMPARE(form.vendorNameController()->text(), QStringLiteral("Rahman"));
        QVERIFY(!PurchaseNewProvider::hasDraft());
        QCOMPARE(lookedUp().last(), code);

        form.items().first()->setQuantityText("1");
        awaitTask(back->runSave());
        // This location has no "returnTo", so saving falls back to the list.
        QCOMPARE(m_navigator.went, QStringList{"/purchases"});
        const QJsonArray sent = m_rig.backend->requestsTo("POST", "/stock-purchases").last().json()["items"].toArray();
        QCOMPARE(sent.size(), 2);
    }

    // The route's prefill.
    void prefillOneProduct_data()
    {
        // An empty lineId stands for the blank line that remains when the product cannot be had. A
        // 404 and a 500 give the same toast.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("lineId");
        QTest::addColumn<bool>("toast");
        QTest::newRow("local") << "p-rice" << "p-rice" << false;
        QTest::newRow("the server's") << "p-server" << "p-server" << false;
        QTest::newRow("nowhere") << "p-gone" << "" << true;
        QTest::newRow("failing") << "p-broken" << "" << true;
    }

    void prefillOneProduct()
    {
        QFETCH(QString, id);
        QFETCH(QString, lineId);
        QFETCH(bool, toast);
        auto screen = openScreen();
        screen->setProductId(id);
        screen->start();
        // Waits for whichever effect ends the look-up; the checks after the pause then make sure
        // that the other one did not happen too.
        if (toast)
            QTRY_COMPARE(m_errors, QStringList{"Product not found"});
        else
            QTRY_COMPARE(lineIds(*screen->provider()), QStringList{lineId});
        QTest::qWait(50);
        QCOMPARE(lineIds(*screen->provider()), QStringList{lineId});
        // A single prefilled product starts at 1, unlike a scanned one, whose quantity is left
        // empty.
        QCOMPARE(quantities(*screen->provider()), QStringList{toast ? "" : "1"});
        QCOMPARE(m_errors.size(), toast ? 1 : 0);
    }

    // Ids a, missing, c: c above a, empty quantities, one toast; the supplier is put in.
    void prefillProductsAndSupplier()
    {
        auto screen = openScreen();
        // Two of the four ids are unknown, which shows that the toast comes once for the whole
        // list and not once per id. Each product found goes on top, so the last id ends up first.
        screen->setProductIds({"p-rice", "p-gone", "p-missing", "p-server"});
        screen->setSupplier("Rahman Wholesale");
        screen->start();
        // Checked without waiting: the supplier must be in place as soon as start() returns,
        // whatever the product look-ups are doing.
        QCOMPARE(screen->provider()->vendorNameController()->text(), QStringLiteral("Rahman Wholesale"));
        QTRY_COMPARE(lineIds(*screen->provider()), (QStringList{"p-server", "p-rice"}));
        QTest::qWait(50);
        QCOMPARE(quantities(*screen->provider()), (QStringList{"", ""}));
        QCOMPARE(m_errors, QStringList{"Product not found"});
        QCOMPARE(sounds(), QStringList());
    }

    // A screen that went away before its look-up finished touches nothing.
    void goneBeforeTheAnswer()
    {
        auto screen = openScreen();
        screen->setProductId("p-rice");
        screen->start();
        // This code is not in the catalogue, so the scan has to ask the server and is still
        // waiting when the view is taken away on the next line.
        QCoro::Task<void> scan = screen->handleBarcode("5901234123457");
        screen->setView(nullptr); // no longer shown
        awaitTask(std::move(scan));
        QTest::qWait(50);
        QCOMPARE(lineIds(*screen->provider()), QStringList{QString()});
        QVERIFY(sounds().isEmpty());
    }

    // The camera page's rows: lines with a product, in line order, with their texts.
    void cameraRows()
    {
        auto screen = openScreen();
        screen->start();
        awaitTask(screen->handleBarcode("4006381333931"));
        awaitTask(screen->handleBarcode("OIL-1"));
        // Oil was scanned last and is at 0, rice is at 1. Rice gets 2 at 12.5, which gives the
        // amount 25; oil keeps its empty quantity and gets a cost that is not a number.
        screen->provider()->items().at(1)->setQuantityText("2");
        screen->provider()->items().at(1)->setUnitCostText("12.5");
        screen->provider()->items().at(0)->setUnitCostText("x");
        const QVariantList rows = screen->scanItems();
        QCOMPARE(rows.size(), 2);
        const QVariantMap oil = rows[0].toMap();
        const QVariantMap rice = rows[1].toMap();
        QCOMPARE(oil["name"].toString(), QStringLiteral("Oil"));
        // The key is the line's own key as text, the same form that scanIncrease() and
        // scanDecrease() take.
        QCOMPARE(oil["key"].toString(), QString::number(screen->provider()->items().at(0)->key()));
        // An unreadable cost is shown as 0. With no quantity there is no amount entry at all, and
        // nothing to take away.
        QCOMPARE(oil["detail"].toString(), QStringLiteral("Unit cost ৳0"));
        QVERIFY(!oil.contains("amount"));
        QVERIFY(!oil["canDecrease"].toBool());
        QCOMPARE(rice["detail"].toString(), QStringLiteral("Unit cost ৳12.5"));
        QCOMPARE(rice["amount"].toString(), QStringLiteral("৳25"));
        QVERIFY(rice["canDecrease"].toBool());
    }

    void cameraPlusAndMinus_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("plus");
        QTest::addColumn<QString>("minus"); // the text after a minus
        // An empty quantity counts as 0 for a plus. A minus that would reach 0 or less clears the
        // text: 1 and 0.5 both become empty, while 2.5 becomes 1.5.
        QTest::newRow("empty") << "" << "1" << "";
        QTest::newRow("one") << "1" << "2" << "";
        QTest::newRow("fraction") << "2.5" << "3.5" << "1.5";
        QTest::newRow("below one") << "0.5" << "1.5" << "";
        // Text that is no number also counts as 0 for a plus, giving 1, but a minus leaves it as
        // typed.
        QTest::newRow("unreadable") << "1..2" << "1" << "1..2";
    }

    void cameraPlusAndMinus()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, plus);
        QFETCH(QString, minus);
        auto screen = openScreen();
        screen->start();
        awaitTask(screen->handleBarcode("4006381333931"));
        PurchaseFormItem *line = screen->provider()->items().first();
        const QString key = QString::number(line->key());
        line->setQuantityText(quantity);
        screen->scanIncrease(key);
        QCOMPARE(line->quantityText(), plus);
        // Put back so that the minus starts from the row's quantity and not from the result of the
        // plus.
        line->setQuantityText(quantity);
        screen->scanDecrease(key);
        QCOMPARE(line->quantityText(), minus);
        QCOMPARE(screen->provider()->itemCount(), 1); // the line stays
    }

    // The camera page's flag: a redraw only on a real change; closed by a back request and by
    // a successful save.
    void scannerFlag()
    {
        auto screen = openScreen();
        screen->start();
        QSignalSpy redraws(screen.get(), &PurchaseNewScreenState::scannerChanged);
        // With the camera page closed the back request is not taken, so the caller can leave the
        // form. With it open, the same call returns true and only closes the page.
        QVERIFY(!screen->handleBack());
        screen->toggleScanner();
        // The page is already open from the toggle, so this second request must not signal again.
        screen->setScannerOpen(true);
        QCOMPARE(redraws.count(), 1);
        QVERIFY(screen->handleBack());
        QVERIFY(!screen->scannerOpen());

        // Gives the form a line with a quantity, so the save goes through and the closing can be
        // put down to it.
        awaitTask(screen->handleBarcode("4006381333931"));
        screen->provider()->items().first()->setQuantityText("2");
        screen->toggleScanner();
        awaitTask(screen->runSave());
        QVERIFY(!screen->scannerOpen());
        QCOMPARE(m_navigator.went, QStringList{"/purchases"});
    }

    // Only owner, admin and stock manager get a form; anyone else goes to the back target.
    void accessByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owner") << "OWNER" << true;
        QTest::newRow("admin") << "ADMIN" << true;
        QTest::newRow("stock manager") << "STOCK_MANAGER" << true;
        QTest::newRow("cashier") << "CASHIER" << false;
    }

    void accessByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, allowed);
        m_navigator.location = QStringLiteral("/purchases/new?returnTo=%2Fpos");
        auto screen = openScreen(role);
        screen->start();
        QCOMPARE(screen->allowed(), allowed);
        // A barred role has no provider at all, so any code that uses it must check for null
        // first.
        QCOMPARE(screen->provider() != nullptr, allowed);
        if (allowed) {
            // Gives a wrong redirect time to happen before the empty list is trusted.
            QTest::qWait(50);
            QVERIFY(m_navigator.went.isEmpty());
            return;
        }
        QTRY_COMPARE(m_navigator.went, QStringList{"/pos"});
        QVERIFY(!screen->wedge()->isStarted());
        // Both calls meet a screen without a form and must do nothing. The request count then
        // shows that the form's supplier list was never loaded either.
        screen->save();
        screen->scanDetected("4006381333931");
        QTest::qWait(50);
        QCOMPARE(m_rig.backend->count("GET", "/suppliers"), 0);
    }
};

// Supplies main() with an application object and runs the private slots. The moc file is included
// below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestPurchaseScanning)
#include "test_purchase_scanning.moc"
