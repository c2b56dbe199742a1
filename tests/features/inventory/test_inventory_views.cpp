// The inventory screen and the adjust-stock modal as a person sees them, over a real product
// cache and the fake back-end: the page at the width steps (filters, toggle, key figures,
// grid columns, list kept across a narrow window), the result hint, the empty tab, and the
// modal from a card: dialog or sheet, the pill and tile following the amount, the refused
// sign, the warnings and the save with its toast and the reload.
#include "api_fixture.h"
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "shelf_product.h"
#include "view_rig.h"

#include "core/db/app_database.h"
#include "core/keyboard/modal_tracker.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/app_toast.h"
#include "features/inventory/screens/inventory_screen_state.h"
#include "features/inventory/widgets/adjust_inventory_modal.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Drives the real InventoryScreen.qml in a window with clicks and keys, and reads the outcome from
// named items, the screen's state object and the state of the open modal. Each test gets a fresh
// database with eleven products and a fake back-end, then opens the view at the width it needs.
// Many effects arrive later, through bindings, cache queries or a reply, so those checks poll with
// the QTRY macros; a plain QCOMPARE is for what must already hold.
const QString kStore = QStringLiteral("st-1");

// Cost and price are the same for each product, so the modal's figures can be worked out: a gain
// of 10 on 35 is 28.6 %, shown as 29%.
Product product(const QString &id, const QString &name, double stock, qint64 threshold = 5)
{
    Product p = shelfProduct(kStore, id, name, stock, threshold);
    p.costPrice = 35;
    p.sellingPrice = 45;
    return p;
}

} // namespace

// Holds what one test needs. The database file lies in m_dir, and OfflineServices keeps a raw
// pointer to m_db, so init builds these from the ground up and cleanup takes them down in a fixed
// order. The translator is the exception: it is installed once and serves all the tests.
class TestInventoryViews : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<JsonTranslator> m_translator;
    // Empty until open() has run; the helpers below use it without a check.
    std::unique_ptr<QQuickView> m_view;

    // The result can be null, which shows() and click() test for; callers that read a property
    // straight away rely on the item being there.
    QQuickItem *item(const QString &name) const { return findInWindow(*m_view, name); }
    // Some item of that name is on show (the wide and the narrow filter bars share names).
    bool shows(const QString &name) const
    {
        QQuickItem *i = item(name);
        // In Qt Quick isVisible() is the effective state, so an item under a hidden parent counts
        // as not on show.
        if (i && i->isVisible())
            return true;
        for (QQuickItem *other : m_view->rootObject()->findChildren<QQuickItem *>(name)) {
            if (other->isVisible())
                return true;
        }
        return false;
    }
    InventoryScreenState *screenState() const
    {
        return m_view->rootObject()->property("screenState").value<InventoryScreenState *>();
    }
    // The state of the modal on show (the view is a child of the window, its state a child of
    // the view).
    AdjustInventoryBodyState *modalState() const
    {
        // More than one state may be found, so isShown() picks the one in use. Null means that no
        // modal is on show, which is why the tests wait for a result before they use it.
        for (AdjustInventoryBodyState *s : m_view->findChildren<AdjustInventoryBodyState *>()) {
            if (s->isShown())
                return s;
        }
        return nullptr;
    }
    // Returns true only once the window is exposed and the first query is done, so a test may read
    // rows and counts at once. False stands for a QML load error, which is logged, or for either
    // wait running out.
    bool open(int width, const QVariantMap &properties = {})
    {
        QStringList errors;
        m_view = loadModuleView(QStringLiteral("features/inventory/screens/InventoryScreen.qml"), &errors, properties);
        if (!m_view) {
            qWarning("%s", qPrintable(errors.join('\n')));
            return false;
        }
        // Sized before it is shown, so the first layout already has the tested width. The height
        // of 800 is what narrowSheet() measures the sheet against.
        m_view->resize(width, 800);
        m_view->show();
        return QTest::qWaitForWindowExposed(m_view.get()) &&
               QTest::qWaitFor([this] { return screenState()->provider()->isLoadedOnce(); }, 5000);
    }
    void shoot(const QString &name) { QVERIFY(saveShot(*m_view, name)); }
    // Sends a mouse click to the middle of the item in window coordinates, so whatever lies on top
    // at that point receives it. A failed QVERIFY2 leaves only this helper: the test is marked as
    // failed, but its next lines still run.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target && target->isVisible(), qPrintable(name));
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, centre.toPoint());
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = installEnglish();
    }

    // The active store and its cached products must be in place before a test calls open(),
    // because the first query reads them. No view is made here, since each test picks its own
    // width.
    void init()
    {
        ApiClient::resetForTests();
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        OfflineServices::setDatabase(m_db.get());
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        ApiFixture::signInAs("OWNER");
        Preferences::shared().setString(QStringLiteral("active_store_id"), kStore);
        QList<Product> products;
        // Nine items with stock 20 to 28 are ok against threshold 5, Bath soap with 3 is low and
        // Salt with 0 is out. The counts in the tests rest on this: eleven products, exactly one
        // of them low.
        for (int i = 0; i < 9; ++i)
            products.append(product(QStringLiteral("p%1").arg(i), QStringLiteral("Item %1").arg(i), 20 + i));
        products.append(product(QStringLiteral("soap"), QStringLiteral("Bath soap"), 3));
        products.append(product(QStringLiteral("salt"), QStringLiteral("Salt"), 0));
        awaitTask(m_db->saveProductCache(kStore, products, std::nullopt));
        // Index 9 is the soap, straight after the nine numbered items. The handler captures a
        // copy, as products is gone when init returns.
        const Product soap = products.at(9);
        // Answers any product id with the soap, and starts from its first stock each time: a delta
        // of 4 gives 3 + 4 = 7, and a second call would not add to that. A test that saves another
        // product needs its own handler.
        m_backend->on("POST", "/products/:id/stock-adjustment", [soap](const RecordedRequest &r) {
            const Product moved = soap.withStock(soap.stock + r.json().toObject().value("delta").toDouble());
            return FakeResponse::json(QJsonObject{{"product", moved.toJson().toJsonValue()}});
        });
        // The toasts belong to one instance for the whole process; one left from an earlier test
        // would upset the check for a single row.
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
    }

    void cleanup()
    {
        // The view goes first, since its screen state works on the database and the client that
        // are taken down below.
        m_view.reset();
        // The refresh is process-wide and can outlast the view, so the database and the back-end
        // stay until it has ended.
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        // Takes the raw pointer back before the database behind it is destroyed.
        OfflineServices::setDatabase(nullptr);
        m_db.reset();
        m_backend.reset();
        // Removed after the database, whose file lies in this directory.
        m_dir.reset();
        Preferences::shared().remove(QStringLiteral("active_store_id"));
        ApiClient::resetForTests();
    }

    // What each width shows.
    void widthSteps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("kpis");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("desktopRow");
        // The rows stand on both sides of each step: 639 and 640 for the key figures, 767 and 768
        // for the toggle, 1023 and 1024 for the desktop filter row. A limit that is off by one
        // fails a row.
        QTest::newRow("639") << 639 << false << false << false;
        QTest::newRow("640") << 640 << true << false << false;
        QTest::newRow("767") << 767 << true << false << false;
        QTest::newRow("768") << 768 << true << true << false;
        QTest::newRow("1023") << 1023 << true << true << false;
        QTest::newRow("1024") << 1024 << true << true << true;
    }
    void widthSteps()
    {
        QFETCH(int, width);
        QFETCH(bool, kpis);
        QFETCH(bool, toggle);
        QFETCH(bool, desktopRow);
        QVERIFY(open(width));
        QCOMPARE(shows("inventoryKpiStrip"), kpis);
        QCOMPARE(shows("inventoryDesktopFilters"), desktopRow);
        // Exactly one of the two filter bars is on show at each width.
        QCOMPARE(shows("inventoryMobileFilters"), !desktopRow);
        QCOMPARE(shows("desktopViewToggle") || shows("mobileViewToggle"), toggle);
        QVERIFY(shows("inventoryGrid"));
    }

    // 1,600 wide: content at most 1,280, so 4 columns; a list chosen at 1024 survives 700.
    void gridColumnsAndTheChosenList()
    {
        QVERIFY(open(1600));
        QCOMPARE(item("inventoryGrid")->property("columns").toInt(), 4);
        QCOMPARE(item("inventoryContent")->width(), 1280.0);
        shoot(QStringLiteral("inventory-1600-grid.png"));
        m_view->resize(1024, 800);
        click(QStringLiteral("viewToggle_list"));
        QTRY_VERIFY(shows("inventoryList"));
        QVERIFY(shows("inventoryListHeader"));
        // Too narrow for a list, so the grid stands in. Back at 1024 the list returns without
        // another click, which shows that the choice was kept and not overwritten.
        m_view->resize(700, 800);
        QTRY_VERIFY(shows("inventoryGrid"));
        QVERIFY(!shows("inventoryList"));
        m_view->resize(1024, 800);
        QTRY_VERIFY(shows("inventoryList"));
    }

    // The low tab from the route, the hint with its counts, a search with its quoted text, the
    // empty state.
    void filterHintAndEmpty()
    {
        QVERIFY(open(1280, {{"filter", "low"}, {"q", QVariant()}}));
        QCOMPARE(screenState()->provider()->filter(), QStringLiteral("low"));
        // 1 is the number of rows under the low tab; 11 is the total, which the filter does not
        // reduce.
        QCOMPARE(item("inventoryResultHint")->property("plainText").toString(), QStringLiteral("Showing 1 of 11 products"));
        QVERIFY(shows("inventoryCard_soap"));
        QCOMPARE(item("filterTabCount_low")->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(item("kpiAttentionPercent")->isVisible(), true);
        shoot(QStringLiteral("inventory-1280-low.png"));

        screenState()->provider()->setSearch(QStringLiteral("zzz"));
        QTRY_VERIFY(shows("inventoryEmpty"));
        // The search, unlike the filter, narrows the total as well: nothing matches "zzz", so both
        // numbers are 0.
        QCOMPARE(item("inventoryResultHint")->property("plainText").toString(),
                 QStringLiteral("Showing 0 of 0 products matching \"zzz\""));
    }

    // From a card at 1280: a dialog at most 560 wide; DAMAGE on stock 0 warns; a refused
    // sign; the pill follows the amount; a correction saves, toasts, closes and reloads.
    void modalFromACard()
    {
        QVERIFY(open(1280));
        click(QStringLiteral("inventoryCard_salt"));
        QTRY_VERIFY(modalState());
        AdjustInventoryBodyState *state = modalState();
        QVERIFY(!state->asSheet());
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QCOMPARE(item("adjustInventoryPanel")->width(), 560.0);

        // The pricing section's margin chip (35 / 45), then the profit line once a price
        // changed, then the loss warning below cost.
        QVERIFY(shows("adjustMarginChip"));
        QCOMPARE(item("adjustMarginChipText")->property("text").toString(), QStringLiteral("29%"));
        QVERIFY(!shows("adjustProfitLine"));
        QVERIFY(!shows("adjustLossLine"));
        QVERIFY(state->typeSell(QStringLiteral("50")));
        QTRY_VERIFY(shows("adjustProfitLine"));
        // 50 - 35 = 15.00. Only the end of the text is compared, which leaves room for a currency
        // in front.
        QVERIFY(item("adjustProfitAmount")->property("text").toString().endsWith(QStringLiteral("15.00")));
        QVERIFY(state->typeSell(QStringLiteral("30")));
        QTRY_VERIFY(shows("adjustLossLine"));
        QVERIFY(!shows("adjustProfitLine"));
        // (30 - 35) / 35 is -14.3 %, shown as -14%.
        QCOMPARE(item("adjustMarginChipText")->property("text").toString(), QStringLiteral("-14%"));
        // Back to the product's own price, so the stock checks below run without a price change.
        QVERIFY(state->typeSell(QStringLiteral("45")));

        click(QStringLiteral("adjustTypeDamage"));
        // Salt has no stock, so this warning needs no amount; the one for exceeding the stock
        // waits until an amount is typed.
        QTRY_VERIFY(shows("adjustWarnZero"));
        QVERIFY(!shows("adjustWarnExceeds"));
        click(QStringLiteral("adjustAmountField"));
        // Selects the whole field so that the typed text replaces it instead of being added to it.
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_view.get(), Qt::Key_Minus);
        QTest::keyClick(m_view.get(), Qt::Key_1);
        QCOMPARE(state->adjustmentText(), QStringLiteral("1")); // the sign was refused
        QTRY_VERIFY(shows("adjustWarnExceeds"));
        // Damage of 1 on stock 0 leaves 0 - 1 = -1: the figure is still shown, but it cannot be
        // saved.
        QVERIFY(!item("adjustSave")->isEnabled());
        QCOMPARE(item("adjustResultingStockValue")->property("text").toString(), QStringLiteral("-1"));
        shoot(QStringLiteral("inventory-modal-damage.png"));

        click(QStringLiteral("adjustTypeCorrection"));
        // Changing the type puts the amount back to 0, so the 1 typed as damage does not turn into
        // a correction of +1.
        QCOMPARE(state->adjustmentText(), QStringLiteral("0"));
        click(QStringLiteral("adjustPlus"));
        click(QStringLiteral("adjustPlus"));
        QCOMPARE(item("adjustAmountField")->property("text").toString(), QStringLiteral("2"));
        // Two steps make a resulting stock of 2, above 0 and within the threshold of 5, so the
        // pill says low although Salt is still out.
        QCOMPARE(item("adjustStatusPill")->property("status").toString(), QStringLiteral("low"));
        click(QStringLiteral("adjustCancel"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        QTest::qWait(400); // the exit motion still takes the taps

        // Soap: 3 + 4 saves, toasts and reloads the list.
        click(QStringLiteral("inventoryCard_soap"));
        QTRY_VERIFY(modalState());
        // Fetched again, because the state of the cancelled modal may no longer exist.
        state = modalState();
        QVERIFY(state->typeAdjustment(QStringLiteral("4")));
        // 3 + 4 = 7 is above the threshold of 5.
        QTRY_COMPARE(item("adjustStatusPill")->property("status").toString(), QStringLiteral("ok"));
        // Read before the click, so that the reload after the save can be told from earlier
        // queries.
        const int generation = screenState()->provider()->generation();
        click(QStringLiteral("adjustSave"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        QTRY_VERIFY(screenState()->provider()->generation() > generation);
        QTRY_COMPARE(AppToast::instance().rowCount(), 1);
        QCOMPARE(AppToast::instance().data(AppToast::instance().index(0), AppToast::MessageRole).toString(),
                 QStringLiteral("Stock updated"));
        // Reads the cache through a separate CachedProducts, which proves that the new stock was
        // stored and not merely displayed.
        QTRY_COMPARE(awaitTask(CachedProducts(m_db.get()).byId(QStringLiteral("soap")))->stock, 7.0);
    }

    // Below 768 the modal is a sheet across the window with its drag handle.
    void narrowSheet()
    {
        QVERIFY(open(700));
        click(QStringLiteral("inventoryCard_soap"));
        QTRY_VERIFY(modalState());
        QVERIFY(modalState()->asSheet());
        QVERIFY(shows("adjustDragHandle"));
        QCOMPARE(item("adjustInventoryPanel")->width(), 700.0);
        // The sheet may take 92 % of the window's height, 736 of 800; the extra 0.5 allows for
        // fractional sizes.
        QVERIFY(item("adjustInventoryPanel")->height() <= 800 * 0.92 + 0.5);
        shoot(QStringLiteral("inventory-modal-sheet.png"));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        // The tracker is shared by the whole process, so the count also has to be back at 0 for
        // the next test.
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
    }
};

// Needs a full GUI application, as real windows are shown; on a platform that never exposes them
// open() returns false.
QTEST_MAIN(TestInventoryViews)
#include "test_inventory_views.moc"
