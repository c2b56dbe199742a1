// The new-purchase screen against the demo shop: its layout at the width steps, the payment
// sections by status, save refused while the total is 0, a saved purchase with its toast, and
// the store switch refetching the vendors once.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fixtures.h"

#include "core/network/api_client.h"
#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/screens/purchase_new_screen_state.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestPurchaseNewScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<JsonTranslator> m_translator;

    QQuickItem *item(const QString &name) const { return findInWindow(*m_view, name); }
    PurchaseNewScreenState *form() const
    {
        return m_view->rootObject()->property("form").value<PurchaseNewScreenState *>();
    }
    PurchaseNewProvider *provider() const { return form()->provider(); }

    void show(int width)
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(qmlImportDir());
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->setInitialProperties({{"supplier", "Rahman Wholesale"}});
        m_view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tillora/features/purchases/screens/PurchaseNewScreen.qml")));
        QVERIFY2(m_view->rootObject(), qPrintable(m_view->errors().isEmpty() ? QString() : m_view->errors()[0].toString()));
        m_view->resize(width, 900);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY(provider()->suppliersLoaded());
    }

    void shoot(const QString &name)
    {
        const QString dir = qEnvironmentVariable("TILLORA_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(300);
        m_view->grabWindow().save(QDir(dir).filePath(name));
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = std::make_unique<JsonTranslator>();
        m_translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(m_translator.get());
    }

    void init()
    {
        ApiClient::resetForTests();
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        seedDemoShop(*m_backend);
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        ApiFixture::signInAs("OWNER");
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
        PurchaseNewProvider::resetDraftForTests();
    }

    void cleanup()
    {
        m_view.reset();
        m_backend.reset();
        ApiCacheManager::instance().clear();
        ApiClient::resetForTests();
    }

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("invoiceBesideDate");
        QTest::addColumn<bool>("totalsBeside");
        QTest::newRow("639") << 639 << false << false;
        QTest::newRow("640") << 640 << true << false;
        QTest::newRow("1023") << 1023 << true << false;
        QTest::newRow("1024") << 1024 << true << true;
    }

    void layout()
    {
        QFETCH(int, width);
        QFETCH(bool, invoiceBesideDate);
        QFETCH(bool, totalsBeside);
        show(width);
        // The route's supplier went into the field and matched the demo shop's supplier.
        QCOMPARE(provider()->vendorNameController()->text(), QStringLiteral("Rahman Wholesale"));
        QVERIFY(item("supplierCard")->isVisible());
        QQuickItem *invoice = item("invoiceInput");
        QQuickItem *date = item("purchaseDateChip");
        const qreal invoiceY = invoice->mapToScene(QPointF()).y();
        const qreal dateY = date->mapToScene(QPointF()).y();
        QCOMPARE(qAbs(invoiceY - dateY) < 10, invoiceBesideDate);
        const QPointF vendor = item("vendorCard")->mapToScene(QPointF());
        const QPointF totals = item("totalsCard")->mapToScene(QPointF());
        QCOMPARE(totals.x() > vendor.x() + 100, totalsBeside);
        QCOMPARE(item("status_PAID")->height(), totalsBeside ? 48.0 : 56.0);
        shoot(QStringLiteral("purchase-new-%1.png").arg(width));
    }

    // Status decides the sections; with a total of 0 nothing is saved; a filled form is posted
    // once and says so.
    void statusAndSave()
    {
        show(1280);
        QVERIFY(item("saveHint")->isVisible());
        QVERIFY(!form()->canSave());
        form()->save();
        QTest::qWait(100);
        QCOMPARE(m_backend->count("POST", "/stock-purchases"), 0);

        provider()->setPaymentStatus("PARTIAL");
        QTRY_VERIFY(item("paidAmountInput")->isVisible());
        QVERIFY(item("paymentMethodGrid")->isVisible());
        provider()->setPaymentStatus("UNPAID");
        QTRY_VERIFY(!item("paymentMethodGrid")->isVisible());
        QVERIFY(!item("paidAmountInput")->isVisible());
        provider()->setPaymentStatus("PAID");

        Product rice;
        rice.id = "p-rice-5kg";
        rice.name = "Rice 5 kg";
        rice.costPrice = 380;
        rice.sellingPrice = 450;
        rice.stock = 10;
        provider()->applyPrefill(rice);
        QTRY_VERIFY(item("purchaseLineQuantity"));
        QVERIFY(form()->canSave());
        QCOMPARE(form()->itemsHeading(), QStringLiteral("Items (1)"));
        QTRY_VERIFY(!item("saveHint")->isVisible());
        shoot(QStringLiteral("purchase-new-filled.png"));
        form()->save();
        form()->save(); // a second press while saving does nothing
        QTRY_COMPARE(m_backend->count("POST", "/stock-purchases"), 1);
        QTRY_COMPARE(AppToast::instance().count(), 1);
        QCOMPARE(AppToast::instance().data(AppToast::instance().index(0), AppToast::MessageRole).toString(),
                 QStringLiteral("Purchase saved"));
        QTest::qWait(200);
        QCOMPARE(m_backend->count("POST", "/stock-purchases"), 1);
        QVERIFY(!provider()->saving());
    }

    void storeSwitchRefetchesOnce()
    {
        show(1280);
        ApiCacheManager::instance().clear(); // a real switch asks under another store
        const int before = m_backend->count("GET", "/suppliers");
        form()->setStoreGeneration(form()->storeGeneration() + 1);
        QTRY_COMPARE(m_backend->count("GET", "/suppliers"), before + 1);
        form()->setStoreGeneration(form()->storeGeneration());
        QTest::qWait(100);
        QCOMPARE(m_backend->count("GET", "/suppliers"), before + 1);
    }
};

QTEST_MAIN(TestPurchaseNewScreen)
#include "test_purchase_new_screen.moc"
