// The new-product screen without its view: the prefill from a look-up or a clone (and stale
// runs dropped), the scans, the create with its way back carrying "addBarcode", and cancel.
#include "api_fixture.h"
#include "await_task.h"
#include "fixtures.h"
#include "product_screen_fixture.h"

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "features/products/screens/product_new_screen_controller.h"
#include "features/products/widgets/product_form_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// init() opens a fresh fixture for each test or data row. Tests that need the finished prefill go
// through screen(); those that look at the moment before or during it build the controller
// themselves. Navigation is only recorded in m_nav, so where a test needs the page that would
// follow, it hands the new parameters to the controller itself.
class TestProductNewScreen : public ProductFormScreenTest {
    Q_OBJECT

public:
    TestProductNewScreen() : ProductFormScreenTest(QStringLiteral("/products/new")) {}

private:
    // A started screen with the given query, once its prefill ended.
    std::unique_ptr<ProductNewScreenController> screen(std::optional<QString> barcode, std::optional<QString> clone = {},
                                                       std::optional<QString> returnTo = {})
    {
        // The parameters go in before start(), so the first prefill already sees barcode, clone
        // and return path together.
        auto c = std::make_unique<ProductNewScreenController>(formServices());
        c->setParameters(std::move(barcode), std::move(clone), std::move(returnTo));
        c->start();
        // Waits for both conditions, as the callers use form() without checking it. The lambda is
        // there because the macro's bare return does not fit a function that returns a pointer.
        [&c] { QTRY_VERIFY(c->form() && !c->loadingPrefill()); }();
        return c;
    }

private slots:
    void initTestCase() { loadEnglish(); }

    void init() { QVERIFY(openForm()); }
    void cleanup() { closeProducts(); }

    void targets_data()
    {
        QTest::addColumn<QString>("returnTo"); // "-" for none
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("created");
        QTest::newRow("none") << "-" << "123" << "/products" << "/products";
        QTest::newRow("sale screen") << "/pos" << "123" << "/pos" << "/pos?addBarcode=123";
        // A return path that already has a query gets the barcode appended with "&" instead of
        // "?".
        QTest::newRow("with a query") << "/pos?tab=2" << "123" << "/pos?tab=2" << "/pos?tab=2&addBarcode=123";
        // An empty barcode still adds the parameter, with nothing after the equals sign.
        QTest::newRow("no barcode") << "/pos" << "" << "/pos" << "/pos?addBarcode=";
        // Unencoded, "&" would start another parameter, "#" would cut the query off and "+" could
        // be read as a blank; they become %26, %23 and %2B.
        QTest::newRow("barcode encoded") << "/pos" << "a&b+#" << "/pos" << "/pos?addBarcode=a%26b%2B%23";
        // Used as the router handed it, decoded once: its own encoded "&" stays encoded.
        QTest::newRow("encoded & kept") << "/purchases/new?note=a%26b" << "9"
                                        << "/purchases/new?note=a%26b" << "/purchases/new?note=a%26b&addBarcode=9";
        // A target outside the app is replaced by the product list in both directions, and the
        // list gets no addBarcode parameter. The row below does the same for an address that
        // starts with two slashes and has no scheme.
        QTest::newRow("absolute address") << "https://evil.example/x" << "1" << "/products" << "/products";
        QTest::newRow("protocol relative") << "//evil.example" << "1" << "/products" << "/products";
    }
    void targets()
    {
        QFETCH(QString, returnTo);
        QFETCH(QString, barcode);
        // Turns the table's "-" into a missing value, which keeps "no return path" apart from an
        // empty one.
        const std::optional<QString> r = returnTo == "-" ? std::nullopt : std::optional<QString>(returnTo);
        QTEST(newProductBackTarget(r), "back");
        QTEST(newProductCreatedTarget(r, barcode), "created");
    }

    void withoutAQueryTheFormOpensAtOnce_data()
    {
        // A QVariant column can hold an invalid value, which stands for a page opened without any
        // barcode parameter.
        QTest::addColumn<QVariant>("barcode");
        QTest::newRow("no query") << QVariant();
        QTest::newRow("blank barcode") << QVariant(QStringLiteral("   "));
    }
    void withoutAQueryTheFormOpensAtOnce()
    {
        QFETCH(QVariant, barcode);
        // Built directly, because screen() would wait: here the form must be there as soon as
        // start() returns, with no turn of the event loop.
        ProductNewScreenController c(formServices());
        c.setBarcodeValue(barcode);
        c.start();
        QVERIFY(!c.loadingPrefill());
        QVERIFY(c.form());
        QCOMPARE(c.form()->form()->name, QString());
        QCOMPARE(m_api.backend().count("GET", "/products/lookup/:code"), 0);
        // The key is the barcode exactly as given, so the blank row expects its three spaces back;
        // only a missing barcode gives "new".
        QCOMPARE(c.formKey(), barcode.isValid() ? barcode.toString() : QStringLiteral("new"));
    }

    void lookupPrefill()
    {
        // A code of the catalogue outside the store fills name, category and brand.
        auto c = screen(QStringLiteral("8850006330012"));
        // A plain pointer into data the form holds, valid here because c lives to the end of the
        // test.
        ProductFormData *data = c->form()->form().get();
        QCOMPARE(data->name, QStringLiteral("Toothpaste 150 g"));
        QCOMPARE(data->brand, QStringLiteral("Brightsmile"));
        QCOMPARE(data->category, QStringLiteral("Personal care"));
        QCOMPARE(data->barcode, QStringLiteral("8850006330012"));
        QCOMPARE(c->formKey(), QStringLiteral("8850006330012"));
        // Nothing known: only the barcode, as received.
        auto unknown = screen(QStringLiteral(" 777 "));
        QCOMPARE(unknown->form()->form()->name, QString());
        QCOMPARE(unknown->form()->form()->barcode, QStringLiteral(" 777 "));
        QVERIFY(m_toasts.isEmpty());
    }

    void barcodeOfTheStoreStartsAgain()
    {
        // The code belongs to a product of the store, so the outcome to wait for is a navigation
        // and not a finished prefill, which is what screen() waits for.
        ProductNewScreenController c(formServices());
        // Clone and return path are given on purpose: the restart goes to the bare /products/new
        // and carries neither of them along.
        c.setParameters(QStringLiteral("4006381333931"), QStringLiteral("p-soap"), QStringLiteral("/pos"));
        c.start();
        QTRY_COMPARE(m_nav.visited, QStringList{"/products/new"});
        QCOMPARE(m_toasts, QStringList{m_translator.text("product.alreadyExists")});
        // The clean page the router then shows prefills nothing.
        c.setParameters(std::nullopt, std::nullopt, std::nullopt);
        QTRY_VERIFY(!c.loadingPrefill());
        QCOMPARE(c.formKey(), QStringLiteral("new"));
        // The clone's product was never requested, neither before the restart nor for the clean
        // page.
        QCOMPARE(m_api.backend().count("GET", "/products/:id"), 0);
    }

    void clonePrefill()
    {
        // The look-up's name wins; everything else of the product is copied but its SKU,
        // barcode and custom flag.
        auto c = screen(QStringLiteral("8850006330012"), QStringLiteral("p-lentils"));
        const ProductFormData &d = *c->form()->form();
        QCOMPARE(d.name, QStringLiteral("Toothpaste 150 g"));
        // From here down to the loose-goods flag the values come from the cloned product, since
        // the look-up fills only name, category and brand.
        QCOMPARE(d.costPrice, 95.0);
        QCOMPARE(d.sellingPrice, 110.0);
        QCOMPARE(d.stock, 40.5);
        QCOMPARE(d.lowStockThreshold, qint64(5));
        QCOMPARE(d.unit, QStringLiteral("kg"));
        QVERIFY(d.isLooseGood);
        QCOMPARE(d.sku, QString());
        QCOMPARE(d.barcode, QStringLiteral("8850006330012"));
        // Without a barcode there is no look-up name to win, so the clone's own name and category
        // stay, and the form key is the clone's id.
        auto alone = screen(std::nullopt, QStringLiteral("p-lentils"));
        QCOMPARE(alone->form()->form()->name, QStringLiteral("Red lentils"));
        QCOMPARE(alone->form()->form()->category, QStringLiteral("Grocery"));
        QCOMPARE(alone->form()->form()->barcode, QString());
        QCOMPARE(alone->formKey(), QStringLiteral("p-lentils"));
    }

    void failedPrefillIsSilent()
    {
        // Installed before the screen starts, so that reports made during the prefill are caught.
        ReportedErrors reported;
        m_api.backend().on("GET", "/products/lookup/:code", FakeResponse::error(500, "BOOM", "down"));
        m_api.backend().on("GET", "/products/:id", FakeResponse::error(500, "BOOM", "down"));
        auto c = screen(QStringLiteral("5555"), QStringLiteral("p-lentils"));
        // The scanned code survives although both requests failed, while the zero cost price shows
        // that nothing was cloned.
        QCOMPARE(c->form()->form()->barcode, QStringLiteral("5555"));
        QCOMPARE(c->form()->form()->costPrice, 0.0);
        QVERIFY(m_toasts.isEmpty());
        // Only the look-up's own report of its first attempt, before its retry; none from
        // the screen.
        QCOMPARE(reported.count(), 1);
        QVERIFY(reported.anyContext(QStringLiteral("lookupBarcode")));
        QVERIFY(!reported.anyContext(QStringLiteral("ProductNewScreen")));
    }

    // A scan while a slow look-up runs: the form ends with the later code's prefill.
    void stalePrefillIsDropped()
    {
        // Only the first look-up may get this delayed answer. The second one, for 8850006330012,
        // must be answered from the regular catalogue, or the expected toothpaste name could not
        // appear.
        FakeResponse slow = FakeResponse::json(QJsonObject{
            {"found", true}, {"source", "global_catalog"}, {"data", QJsonObject{{"name", "Slow answer"}}}});
        slow.delayMs = 400;
        m_api.backend().enqueue("GET", "/products/lookup/:code", slow);
        ProductNewScreenController c(formServices());
        c.setBarcodeValue(QStringLiteral("1111"));
        c.start();
        // Makes sure the first prefill is still running when the second code arrives; otherwise
        // the test would not exercise the overlap.
        QVERIFY(c.loadingPrefill());
        // A new barcode after start() begins another prefill by itself, without a second start().
        c.setBarcodeValue(QStringLiteral("8850006330012"));
        QTRY_VERIFY(c.form() && !c.loadingPrefill());
        QCOMPARE(c.form()->form()->name, QStringLiteral("Toothpaste 150 g"));
        // 600 ms is longer than the 400 ms delay, so the first answer has had time to arrive. If
        // it were still applied, the name would now be "Slow answer".
        QTest::qWait(600);
        QCOMPARE(c.form()->form()->name, QStringLiteral("Toothpaste 150 g"));
        QCOMPARE(c.formKey(), QStringLiteral("8850006330012"));
        QVERIFY(!c.loadingPrefill());
        // A new return path alone keeps the form.
        ProductFormState *form = c.form();
        c.setReturnToValue(QStringLiteral("/pos"));
        QCOMPARE(c.form(), form);
    }

    void scans()
    {
        auto c = screen(std::nullopt, QStringLiteral("p-1"), QStringLiteral("/pos"));
        // A wedge scan is trimmed first: " abc " leaves three characters and is ignored, " 12&4 "
        // leaves four and navigates, with its "&" encoded. The page's return path and clone id are
        // carried into the new location.
        c->onWedgeScan(QStringLiteral(" abc "));
        QVERIFY(m_nav.visited.isEmpty());
        c->onWedgeScan(QStringLiteral(" 12&4 "));
        QCOMPARE(m_nav.visited.last(), QStringLiteral("/products/new?barcode=12%264&returnTo=%2Fpos&clone=p-1"));
        c->setScannerOpen(true);
        QVERIFY(c->scannerOpen());
        // Camera codes follow other rules than wedge scans: " 42" is accepted although it is
        // short, and its blank is kept as %20. The scan also closes the scanner.
        c->handleCameraScan(QStringLiteral(" 42"));
        QVERIFY(!c->scannerOpen());
        QCOMPARE(m_nav.visited.last(), QStringLiteral("/products/new?barcode=%2042&returnTo=%2Fpos&clone=p-1"));
        // No camera from the desktop width.
        c->setDesktop(true);
        QVERIFY(!c->form()->canScan());
        c->setScannerOpen(true);
        QVERIFY(!c->scannerOpen());
    }

    void createAndReturn()
    {
        auto c = screen(QStringLiteral("8850006330012"), std::nullopt, QStringLiteral("/pos"));
        c->form()->setCostPrice(60);
        c->form()->setSellingPrice(75.5);
        c->form()->submit();
        // The barcode in the return address is the one the form was prefilled with. The wait is
        // needed because the create ends after submit() has returned.
        QTRY_COMPARE(m_nav.visited, QStringList{"/pos?addBarcode=8850006330012"});
        QVERIFY(!c->submitting());
        const QList<RecordedRequest> posts = m_api.backend().requestsTo("POST", "/products");
        QCOMPARE(posts.size(), 1);
        // One field more than the twelve of an update.
        QCOMPARE(posts.first().json().toObject().keys().size(), 13);
        QCOMPARE(posts.first().json().toObject().value("sellingPrice").toDouble(), 75.5);
        // The local catalogue has it at once.
        CachedProducts cache(m_db.get(), &m_api.client());
        const std::optional<Product> cached = awaitTask(cache.byBarcode(QStringLiteral("8850006330012")));
        QVERIFY(cached.has_value());
        QCOMPARE(cached->name, QStringLiteral("Toothpaste 150 g"));
    }

    void failedCreateStays()
    {
        m_api.backend().on("POST", "/products", FakeResponse::error(400, "VALIDATION_ERROR", "SKU taken"));
        auto c = screen(std::nullopt);
        c->form()->setNameText(QStringLiteral("Tea"));
        c->form()->submit();
        QTRY_COMPARE(c->form()->error(), QStringLiteral("SKU taken"));
        QVERIFY(!c->submitting());
        // The controller and the form each have a submitting flag, and a refused create has to
        // clear both.
        QVERIFY(!c->form()->submitting());
        QVERIFY(m_nav.visited.isEmpty());
    }

    void aPageGoneBeforeTheAnswerStaysGone()
    {
        // The create still reaches the server once; the page that went meanwhile neither
        // navigates nor touches its flag.
        auto c = screen(std::nullopt, std::nullopt, QStringLiteral("/pos"));
        auto data = std::make_shared<ProductFormData>();
        data->name = QStringLiteral("Tea");
        data->barcode = QStringLiteral("4006381333931");
        data->sellingPrice = 12;
        // Called directly instead of through the form's submit(), so that the test holds the task
        // and can await it after the controller is gone.
        QCoro::Task<void> save = c->handleSubmit(data);
        // The coroutine runs up to its first suspension within the call, so the flag is already
        // set here and the save is under way when the page goes.
        QVERIFY(c->submitting());
        // Destroys the controller while the save is suspended. Whatever the coroutine does after
        // it resumes must not use the controller's members.
        c.reset();
        // A QCoro task can be moved but not copied. Awaiting it to the end makes the checks below
        // cover the part that runs after the answer.
        awaitTask(std::move(save));
        QCOMPARE(m_api.backend().requestsTo("POST", "/products").size(), 1);
        QVERIFY(m_nav.visited.isEmpty());
    }

    void cancel()
    {
        auto c = screen(std::nullopt, std::nullopt, QStringLiteral("/pos"));
        // A refused leave asks once and stays on the page; the second cancel, answered with yes,
        // goes to the return path.
        m_leave = false;
        awaitTask(c->cancel());
        QCOMPARE(m_asked, 1);
        QVERIFY(m_nav.visited.isEmpty());
        m_leave = true;
        awaitTask(c->cancel());
        QCOMPARE(m_nav.visited, QStringList{"/pos"});
        // Cancel applies the same target rule as targets(): an address outside the app ends at the
        // product list.
        auto unsafe = screen(std::nullopt, std::nullopt, QStringLiteral("//evil.example"));
        awaitTask(unsafe->cancel());
        QCOMPARE(m_nav.visited.last(), QStringLiteral("/products"));
    }
};

QTEST_MAIN(TestProductNewScreen)
#include "test_product_new_screen.moc"
