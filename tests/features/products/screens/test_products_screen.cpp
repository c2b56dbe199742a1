// The products screen without its view: the stock display rule, the navigation it starts
// (scan, new, edit with a return path, duplicate, row cursor), delete with its toasts, and the
// store switch.
#include "api_fixture.h"
#include "await_task.h"
#include "fixtures.h"
#include "product_screen_fixture.h"

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "features/products/providers/products_provider.h"
#include "features/products/screens/products_screen_controller.h"
#include "features/products/widgets/product_stock_status.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Confirms at once and runs the dialog's action, as the dialog does on confirm.
QCoro::Task<bool> confirmNow(ConfirmationDialogState::Options options, QList<ConfirmationDialogState::Options> *asked)
{
    // Options are taken by value because a coroutine may outlive its caller's arguments. The list
    // is only pointed to and must live until the task ends.
    asked->append(options);
    if (options.onConfirm) {
        // The action is awaited before true is returned, so whoever awaits the confirmation finds
        // the delete already finished or refused.
        QCoro::Task<void> run = options.onConfirm();
        co_await std::move(run);
    }
    co_return true;
}

} // namespace

// The controller runs on replaced services: toasts and confirmations land in member lists, and the
// provider comes from a factory that counts its calls. Tests get it from screen() with the first
// load finished, then compare these lists, the recorded navigation and the provider's items.
class TestProductsScreen : public ProductScreenTest {
    Q_OBJECT

public:
    TestProductsScreen() : ProductScreenTest(QStringLiteral("/products?status=low")) {}

private:
    QStringList m_errors;
    QStringList m_successes;
    QList<ConfirmationDialogState::Options> m_asked;
    // Number of providers the factory has made; it tells a reset of the same provider from a
    // replacement by a new one.
    int m_made = 0;

    std::unique_ptr<ProductsScreenController> screen(const QString &status = QStringLiteral("all"))
    {
        ProductScreenServices s = services();
        s.errorToast = [this](const QString &t) { m_errors.append(t); };
        s.successToast = [this](const QString &t) { m_successes.append(t); };
        // Every confirmation is answered with yes at once, and its options are kept so that a test
        // can check title, message and variant.
        s.confirm = [this](QObject *, ConfirmationDialogState::Options o) { return confirmNow(std::move(o), &m_asked); };
        // Copied into plain pointers, because the factory lambda is stored in the controller and
        // must not refer to locals of this function.
        AppDatabase *db = m_db.get();
        HttpClient *client = &m_api.client();
        auto c = std::make_unique<ProductsScreenController>(s, nullptr, [this, db, client](const QString &st) {
            ++m_made;
            return std::make_unique<ProductsProvider>(st, CachedProducts(db, client), *client, TimerFactory::system());
        });
        // Has to come before start(): a later status is ignored, as the end of
        // storeSwitchResetsOnce() shows.
        c->setStatus(status);
        c->start();
        // The lambda takes the macro's bare return, which this function could not have. The
        // provider is asked for only after start().
        [&c] { QTRY_VERIFY(!c->provider()->isLoading()); }();
        return c;
    }

private slots:
    void initTestCase() { loadEnglish(); }
    void init()
    {
        QVERIFY(openProducts());
        // Qt Test runs all test functions on one object, and init() before each data row, so
        // leftovers of the previous run have to go.
        m_errors.clear();
        m_successes.clear();
        m_asked.clear();
        m_made = 0;
    }
    void cleanup() { closeProducts(); }

    void stockStatus_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<qint64>("threshold");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("zero") << 0.0 << qint64(5) << "product.out_of_stock" << QColor(0xEF4444);
        QTest::newRow("negative") << -2.0 << qint64(5) << "product.out_of_stock" << QColor(0xEF4444);
        QTest::newRow("below") << 3.0 << qint64(5) << "product.low_stock" << QColor(0xF59E0B);
        // The threshold itself counts as low: 5 of 5 is low, 6 of 5 is in stock.
        QTest::newRow("at threshold") << 5.0 << qint64(5) << "product.low_stock" << QColor(0xF59E0B);
        QTest::newRow("above") << 6.0 << qint64(5) << "product.in_stock" << QColor(0x2EBA7C);
        QTest::newRow("no threshold") << 0.5 << qint64(0) << "product.in_stock" << QColor(0x2EBA7C);
        // Every ordered comparison with NaN is false, so it is neither out nor low and ends up as
        // in stock.
        QTest::newRow("not a number") << qQNaN() << qint64(5) << "product.in_stock" << QColor(0x2EBA7C);
    }
    void stockStatus()
    {
        QFETCH(double, stock);
        QFETCH(qint64, threshold);
        QFETCH(QString, label);
        const ProductStockStatus s = ProductStockStatus::of(stock, threshold);
        QCOMPARE(QString::fromLatin1(s.labelKey()), label);
        QTEST(s.color(), "colour");
        QVERIFY(!(s.out && s.low));
        // The icon follows the status colour only for out and low. In stock it is blue, not the
        // green of the status.
        QCOMPARE(s.iconColor(), s.out || s.low ? s.color() : QColor(0x2563EB));
        // The card's pill names only the out state.
        QCOMPARE(ProductRowRules::pillText(stock, double(threshold), "pcs").contains(m_translator.text("product.out_of_stock")),
                 s.out);
    }

    void scanLocation_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("location");
        QTest::newRow("three") << "123" << "";
        // Length is measured after trimming: six characters here, but only "12" remains, which is
        // too short to start a new product.
        QTest::newRow("blanks count out") << "  12  " << "";
        QTest::newRow("five with blanks") << " 12345 " << "/products/new?barcode=12345";
        QTest::newRow("encoded") << "AB&C+1" << "/products/new?barcode=AB%26C%2B1";
    }
    void scanLocation()
    {
        QFETCH(QString, code);
        QTEST(productsScanLocation(code), "location");
    }

    void navigation()
    {
        auto c = screen(QStringLiteral("all"));
        c->openNew();
        // Ids are encoded for their place: the blank becomes %20 in the query, and the slash of
        // "p/2" becomes %2F, so that it stays one path segment. The edit address also carries the
        // current location, with its status filter, as the return path.
        c->duplicate(QStringLiteral("p 1"));
        c->openEdit(QStringLiteral("p/2"));
        // Too short, so it adds nothing: five calls leave four visited addresses.
        c->onWedgeScan(QStringLiteral("12"));
        c->onWedgeScan(QStringLiteral(" 4006 "));
        QCOMPARE(m_nav.visited, (QStringList{"/products/new", "/products/new?clone=p%201",
                                          "/products/p%2F2/edit?returnTo=%2Fproducts%3Fstatus%3Dlow",
                                          "/products/new?barcode=4006"}));
        // The row cursor opens the item on show at that index.
        m_nav.visited.clear();
        const QList<Product> items = c->provider()->items();
        // Guards items.at(1) below, and gives openRow(1) a row to open.
        QVERIFY(items.size() > 1);
        c->openRow(1);
        // One past the last row. It must be ignored, which is why exactly one visit is expected.
        c->openRow(items.size());
        QCOMPARE(m_nav.visited.size(), 1);
        QVERIFY(m_nav.visited.first().startsWith("/products/" + items.at(1).id + "/edit"));
    }

    void deleteAsksThenToasts()
    {
        auto c = screen();
        const int before = c->provider()->items().size();
        awaitTask(c->runDelete(QStringLiteral("p-soap"), QStringLiteral("Bath soap")));
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked.first().title, m_translator.text("common.delete"));
        QCOMPARE(m_asked.first().message, m_translator.text("product.deleteConfirm") + " (Bath soap)");
        QCOMPARE(m_asked.first().variant, ConfirmationDialogState::Variant::Destructive);
        QCOMPARE(m_successes, QStringList{m_translator.text("product.deleteSuccess")});
        // The list may shrink only after the delete task has ended, hence the wait here and not
        // for the toast.
        QTRY_COMPARE(c->provider()->items().size(), before - 1);

        // A refused delete: its toast, the list as it was.
        ReportedErrors reported;
        m_api.backend().on("DELETE", "/products/:id", FakeResponse::error(409, "IN_USE", "Product has sales"));
        awaitTask(c->runDelete(QStringLiteral("p-tea-200"), QStringLiteral("Black tea 200 g")));
        // The server's message is shown as it is. The whole list is compared, so this also proves
        // that the first delete raised no error toast.
        QCOMPARE(m_errors, QStringList{"Product has sales"});
        QCOMPARE(reported.count(), 1);
        QCOMPARE(c->provider()->items().size(), before - 1);
    }

    void storeSwitchResetsOnce()
    {
        auto c = screen(QStringLiteral("low"));
        c->provider()->setSearch(QStringLiteral("tea"));
        // Generation 0 is no change for this screen and leaves the search alone; 2 is a new one
        // and clears it.
        c->storeGenerationSeen(0);
        QCOMPARE(c->provider()->search(), QStringLiteral("tea"));
        c->storeGenerationSeen(2);
        QCOMPARE(c->provider()->search(), QString());
        // The status filter survives the switch, and m_made stays at 1 because the existing
        // provider is reset and not replaced.
        QCOMPARE(c->provider()->status(), QStringLiteral("low"));
        QCOMPARE(m_made, 1);
        // The status is read once.
        c->setStatus(QStringLiteral("out"));
        QCOMPARE(c->status(), QStringLiteral("low"));
    }
};

QTEST_MAIN(TestProductsScreen)
#include "test_products_screen.moc"
