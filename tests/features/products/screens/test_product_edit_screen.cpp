// The edit-product screen without its view: the load and its error view, the form's start
// values, the update without "stock", the way back, and cancel.
#include "api_fixture.h"
#include "await_task.h"
#include "fixtures.h"
#include "product_screen_fixture.h"

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "features/products/screens/product_edit_screen_controller.h"
#include "features/products/widgets/product_form_state.h"

#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// Each test starts from init(), which opens the form fixture and sets the current location, and
// ends in cleanup(). In between it takes a loaded controller from screen(), acts on it or on its
// form, and reads the outcome from the recorded navigation, the fake backend's requests or the
// local database.
class TestProductEditScreen : public ProductFormScreenTest {
    Q_OBJECT

public:
    TestProductEditScreen() : ProductFormScreenTest(QStringLiteral("/products/p-lentils/edit")) {}

private:
    // The id has to be set before start(), which begins the load. A failed load also ends with
    // loading() false, so a caller that expects a form must check form() or error() itself.
    std::unique_ptr<ProductEditScreenController> screen(const QString &id)
    {
        auto c = std::make_unique<ProductEditScreenController>(formServices());
        c->setProductId(id);
        c->start();
        // QTRY_VERIFY leaves its function with a bare return on failure, which would not compile
        // in a function that returns a pointer, hence the lambda. After a timeout only the lambda
        // ends: the failure is recorded and the test still gets its controller.
        [&c] { QTRY_VERIFY(!c->loading()); }();
        return c;
    }

private slots:
    void initTestCase() { loadEnglish(); }
    void init()
    {
        QVERIFY(openForm());
        // The return path is percent-encoded inside the query: %2Fproducts%3Fstatus%3Dlow decodes
        // to /products?status=low, the place a successful save must go to.
        m_nav.current = QStringLiteral("/products/p-lentils/edit?returnTo=%2Fproducts%3Fstatus%3Dlow");
    }
    void cleanup() { closeProducts(); }

    void loadsIntoTheForm()
    {
        auto c = screen(QStringLiteral("p-lentils"));
        QCOMPARE(c->error(), QString());
        QVERIFY(c->form());
        QCOMPARE(c->title(), m_translator.text("common.edit") + ": Red lentils");
        const ProductFormData &d = *c->form()->form();
        QCOMPARE(d.barcode, QString()); // none stored
        QCOMPARE(d.brand, QString());
        QCOMPARE(d.sku, QStringLiteral("LEN-LOOSE"));
        QCOMPARE(d.stock, 40.5);
        QVERIFY(c->form()->isEdit());
        QVERIFY(!c->form()->canScan());
        QCOMPARE(c->form()->currentStockLabel(), "40.5 " + m_translator.text("unit.kg"));
        // The title keeps the loaded name.
        c->form()->setNameText(QStringLiteral("Lentils"));
        QVERIFY(c->title().endsWith("Red lentils"));
    }

    void failuresShowTheErrorView_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        QTest::newRow("not found") << "p-gone" << "Product not found" << 1;
        // Refused before any request: no GET "/products/".
        QTest::newRow("empty id") << "" << "" << 0;
    }
    void failuresShowTheErrorView()
    {
        QFETCH(QString, id);
        QFETCH(QString, message);
        // Has to exist before the load starts, so that the load's own report is counted.
        ReportedErrors reported;
        // Drops earlier requests, so the counts below cover this load and its retry only.
        m_api.backend().clearRequests();
        auto c = screen(id);
        QVERIFY(!c->form());
        QVERIFY(!c->error().isEmpty());
        // A row without a message asks only for some error text, which was checked just above.
        if (!message.isEmpty())
            QCOMPARE(c->error(), message);
        QCOMPARE(reported.count(), 1);
        QTEST(int(m_api.backend().requests().size()), "requests");
        // The retry loads again.
        if (!id.isEmpty()) {
            // Replaces the answer for the retry. Only the request count matters here: one GET from
            // the failed load plus one from retry() makes 2.
            m_api.backend().on("GET", "/products/:id", FakeResponse::json(QJsonObject{}));
            c->retry();
            QTRY_VERIFY(!c->loading());
            QCOMPARE(m_api.backend().count("GET", "/products/:id"), 2);
        }
    }

    void saveSendsNoStockAndGoesBack()
    {
        auto c = screen(QStringLiteral("p-lentils"));
        c->form()->setSellingPrice(120);
        c->form()->submit();
        // The save ends after submit() has returned, so the test waits for the navigation before
        // it looks at the flag, the request and the cache.
        QTRY_COMPARE(m_nav.visited, QStringList{"/products?status=low"});
        QVERIFY(!c->submitting());
        const QJsonObject body = m_api.backend().requestsTo("PUT", "/products/:id").first().json().toObject();
        QVERIFY(!body.contains("stock"));
        QCOMPARE(body.keys().size(), 12);
        // An absent key would read as an empty string too, so this line alone does not prove that
        // the barcode is sent; the key count and the list of names cover that.
        QCOMPARE(body.value("barcode").toString(), QString());
        QCOMPARE(body.value("sellingPrice").toDouble(), 120.0);
        // List equality depends on order, so this fixes the order of the twelve fields as well as
        // their names.
        QCOMPARE(productUpdateBody(*c->form()->form()).keys(),
                 (QStringList{"name", "sku", "barcode", "category", "brand", "costPrice", "sellingPrice",
                              "lowStockThreshold", "unit", "isCustomBarcode", "isLooseGood", "taxRate"}));
        CachedProducts cache(m_db.get(), &m_api.client());
        const std::optional<Product> cached = awaitTask(cache.byId(QStringLiteral("p-lentils")));
        QVERIFY(cached);
        QCOMPARE(cached->sellingPrice, 120.0);
    }

    void failedSaveStays()
    {
        // Only the PUT is made to fail; the GET that fills the form still gets its normal answer.
        m_api.backend().on("PUT", "/products/:id", FakeResponse::error(409, "CONFLICT", "SKU already in use"));
        auto c = screen(QStringLiteral("p-lentils"));
        c->form()->submit();
        QTRY_COMPARE(c->form()->error(), QStringLiteral("SKU already in use"));
        QVERIFY(!c->submitting());
        QVERIFY(m_nav.visited.isEmpty());
    }

    void cancel()
    {
        auto c = screen(QStringLiteral("p-lentils"));
        // The leave question is answered with no first, then with yes. Both calls ask, so m_asked
        // ends at 2 although only the second one navigates.
        m_leave = false;
        awaitTask(c->cancel());
        QVERIFY(m_nav.visited.isEmpty());
        m_leave = true;
        // Without a returnTo in the location, cancel falls back to the plain product list.
        m_nav.current = QStringLiteral("/products/p-lentils/edit");
        awaitTask(c->cancel());
        QCOMPARE(m_asked, 2);
        QCOMPARE(m_nav.visited, QStringList{"/products"});
    }
};

QTEST_MAIN(TestProductEditScreen)
#include "test_product_edit_screen.moc"
