// The edit-product screen without its view: the load and its error view, the form's start
// values, the update without "stock", the way back, and cancel.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_products.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "features/products/screens/product_edit_screen_controller.h"
#include "features/products/widgets/product_form_state.h"
#include "platform/preferences.h"

#include <QJsonObject>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

class FakeNavigator final : public LocationNavigator {
public:
    QString current = QStringLiteral("/products/p-lentils/edit");
    QStringList went;
    QString currentLocation() const override { return current; }
    void go(const QString &location) override { went.append(location); }
};

QCoro::Task<bool> answer(bool value)
{
    co_return value;
}

} // namespace

class TestProductEditScreen : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    ApiFixture m_api;
    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    FakeNavigator m_nav;
    bool m_leave = true;
    int m_asked = 0;

    std::unique_ptr<ProductEditScreenController> screen(const QString &id)
    {
        ProductScreenServices s;
        s.client = &m_api.client();
        s.database = m_db.get();
        s.navigator = &m_nav;
        s.confirmLeave = [this](QPointer<QQuickItem>) {
            ++m_asked;
            return answer(m_leave);
        };
        s.errorToast = [](const QString &) {};
        auto c = std::make_unique<ProductEditScreenController>(s);
        c->setProductId(id);
        c->start();
        [&c] { QTRY_VERIFY(!c->loading()); }();
        return c;
    }

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }
    void init()
    {
        QVERIFY(m_api.start());
        ApiFixture::signInAs(QStringLiteral("OWNER"));
        seedDemoProducts(m_api.backend());
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        Preferences::shared().setString(QStringLiteral("active_store_id"), QStringLiteral("st-demo-main"));
        // The counter's catalogue, synced before (empty here).
        awaitTask(m_db->saveProductCache(QStringLiteral("st-demo-main"), QList<Product>{}, std::nullopt));
        m_nav.went.clear();
        m_nav.current = QStringLiteral("/products/p-lentils/edit?returnTo=%2Fproducts%3Fstatus%3Dlow");
        m_leave = true;
        m_asked = 0;
    }
    void cleanup()
    {
        m_db.reset();
        m_dir.reset();
        m_api.stop();
        Preferences::shared().remove(QStringLiteral("active_store_id"));
    }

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
        ReportedErrors reported;
        m_api.backend().clearRequests();
        auto c = screen(id);
        QVERIFY(!c->form());
        QVERIFY(!c->error().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(c->error(), message);
        QCOMPARE(reported.count(), 1);
        QTEST(int(m_api.backend().requests().size()), "requests");
        // The retry loads again.
        if (!id.isEmpty()) {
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
        QTRY_COMPARE(m_nav.went, QStringList{"/products?status=low"});
        QVERIFY(!c->submitting());
        const QJsonObject body = m_api.backend().requestsTo("PUT", "/products/:id").first().json().toObject();
        QVERIFY(!body.contains("stock"));
        QCOMPARE(body.keys().size(), 12);
        QCOMPARE(body.value("barcode").toString(), QString());
        QCOMPARE(body.value("sellingPrice").toDouble(), 120.0);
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
        m_api.backend().on("PUT", "/products/:id", FakeResponse::error(409, "CONFLICT", "SKU already in use"));
        auto c = screen(QStringLiteral("p-lentils"));
        c->form()->submit();
        QTRY_COMPARE(c->form()->error(), QStringLiteral("SKU already in use"));
        QVERIFY(!c->submitting());
        QVERIFY(m_nav.went.isEmpty());
    }

    void cancel()
    {
        auto c = screen(QStringLiteral("p-lentils"));
        m_leave = false;
        awaitTask(c->cancel());
        QVERIFY(m_nav.went.isEmpty());
        m_leave = true;
        m_nav.current = QStringLiteral("/products/p-lentils/edit");
        awaitTask(c->cancel());
        QCOMPARE(m_asked, 2);
        QCOMPARE(m_nav.went, QStringList{"/products"});
    }
};

QTEST_MAIN(TestProductEditScreen)
#include "test_product_edit_screen.moc"
