// The purchase product picker and the small purchase form pieces: what the list shows for
// featured and other products under a search, taken and current products, the multi-select
// order, answers that arrive late or after closing, the picker as a dialog from 640 px and a
// sheet below, and the payment method labels and grid.
#include "api_fixture.h"
#include "await_task.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "view_rig.h"

#include "core/db/app_database.h"
#include "core/keyboard/modal_tracker.h"
#include "core/network/api_client.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/sync/offline_services.h"
#include "features/purchases/widgets/product_picker_state.h"
#include "features/purchases/widgets/purchase_form_rules.h"
#include "platform/preferences.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

const QString kStore = QStringLiteral("st-demo-main");

Product product(const QString &id, const QString &name, const QString &sku, double cost = 40)
{
    Product p;
    p.id = id;
    p.storeId = kStore;
    p.name = name;
    p.sku = sku;
    p.costPrice = cost;
    p.sellingPrice = cost + 10;
    p.stock = 12;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    p.updatedAt = p.createdAt;
    return p;
}

// What the rows say, one word per row: "caption:TEXT", "tile:id", "divider", "loading", "empty".
QStringList describe(const QVariantList &rows)
{
    QStringList out;
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        const QString kind = map.value("kind").toString();
        if (kind == QLatin1String("caption"))
            out.append("caption:" + map.value("text").toString());
        else if (kind == QLatin1String("tile"))
            out.append("tile:" + map.value("id").toString());
        else
            out.append(kind);
    }
    return out;
}

} // namespace

class TestProductPicker : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<JsonTranslator> m_translator;
    QTemporaryFile m_page;

    void cache(const QList<Product> &list)
    {
        awaitTask(m_db->saveProductCache(kStore, list, std::nullopt));
    }

    std::unique_ptr<ProductPickerState> picker(bool multi, std::optional<FeaturedProducts> featured = std::nullopt,
                                               std::optional<QString> current = std::nullopt,
                                               QSet<QString> taken = {})
    {
        auto state = std::make_unique<ProductPickerState>(multi, std::move(featured), std::move(current),
                                                          std::move(taken), CachedProducts(m_db.get(), m_client.get()),
                                                          *m_timers);
        state->open();
        return state;
    }

    static FeaturedProducts featured()
    {
        return {QStringLiteral("Karim Traders"),
                {product("f1", "Mustard Oil 1L", "oil-1"), product("f2", "Red Lentils 1kg", "dal-1")}};
    }

private slots:
    void initTestCase()
    {
        m_translator = installEnglish();
        QVERIFY(m_page.open());
        m_page.write("import QtQuick\nRectangle { color: \"#F1F5F9\" }\n");
        m_page.close();
    }

    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        // The catalogue's refresh asks the server; nothing has changed there.
        m_backend->on("GET", "/products/sync",
                      FakeResponse::json(QJsonObject{{"changed", QJsonArray{}}, {"deletedIds", QJsonArray{}},
                                                     {"hasMore", false}}));
        m_backend->on("GET", "/products", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0},
                                                                         {"totalPages", 1}}));
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        m_timers = std::make_unique<ManualTimers>();
        Preferences::shared().setString("active_store_id", kStore);
    }

    void cleanup()
    {
        if (!QTest::qWaitFor([] { return !CachedProducts::isRefreshing(); }, 5000))
            qWarning("a catalogue refresh outlived the test");
        QCoreApplication::processEvents();
        OfflineServices::clear();
        m_timers.reset();
        m_client.reset();
        m_backend.reset();
        m_db.reset();
        m_dir.reset();
        Preferences::shared().remove("active_store_id");
    }

    void sections_data()
    {
        QTest::addColumn<bool>("withFeatured");
        QTest::addColumn<bool>("withCatalogue");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("nothing at all") << false << false << "" << QStringList{"empty"};
        // Without featured products nothing is held back: the whole catalogue, by name.
        QTest::newRow("catalogue only") << false << true << ""
                                        << QStringList{"tile:f1", "tile:f2", "tile:p1", "tile:p2"};
        QTest::newRow("featured first, never twice")
            << true << true << ""
            << QStringList{"caption:FROM KARIM TRADERS", "tile:f1", "tile:f2", "divider", "caption:OTHER PRODUCTS",
                           "tile:p1", "tile:p2"};
        // "oil" is in f1's name and p1's name; f2 is hidden from both sections.
        QTest::newRow("search narrows both") << true << true << " OIL "
                                             << QStringList{"caption:FROM KARIM TRADERS", "tile:f1", "divider",
                                                            "caption:OTHER PRODUCTS", "tile:p1"};
        QTest::newRow("matches featured only") << true << true << "dal-"
                                               << QStringList{"caption:FROM KARIM TRADERS", "tile:f2"};
        QTest::newRow("featured but empty catalogue") << true << false << ""
                                                      << QStringList{"caption:FROM KARIM TRADERS", "tile:f1",
                                                                     "tile:f2"};
    }

    void sections()
    {
        QFETCH(bool, withFeatured);
        QFETCH(bool, withCatalogue);
        QFETCH(QString, search);
        QFETCH(QStringList, rows);
        // The catalogue also holds the featured products: they are listed once, first.
        if (withCatalogue)
            cache({product("p1", "Soybean Oil 5L", "soy-5"), product("f2", "Red Lentils 1kg", "dal-1"),
                   product("p2", "Sugar 1kg", "sug-1"), product("f1", "Mustard Oil 1L", "oil-1")});
        auto state = picker(false, withFeatured ? std::optional(featured()) : std::nullopt);
        if (withFeatured)
            QCOMPARE(describe(state->rows()).mid(0, 3),
                     (QStringList{"caption:FROM KARIM TRADERS", "tile:f1", "tile:f2"}).mid(0, 3));
        else
            QCOMPARE(describe(state->rows()), QStringList{"loading"});
        QTRY_VERIFY(!state->loading());
        if (!search.isEmpty()) {
            state->setSearch(search);
            QTest::qWait(50);
        }
        QTRY_COMPARE(describe(state->rows()), rows);
    }

    // Single choice: the line's own product and the other lines' products are listed but not
    // chosen; any other product closes the picker with it.
    void singleChoice()
    {
        cache({product("a", "Atta 2kg", "atta-2"), product("b", "Ghee", "ghee"), product("c", "Salt", "salt")});
        auto state = picker(false, std::nullopt, QString("a"), {"b"});
        QTRY_VERIFY(!state->loading());
        const QVariantList rows = state->rows();
        const QVariantMap current = rows[0].toMap();
        QVERIFY(current["current"].toBool() && current["highlighted"].toBool() && current["taken"].toBool());
        QVERIFY(!current["dimmed"].toBool());
        const QVariantMap other = rows[1].toMap();
        QVERIFY(other["taken"].toBool() && other["dimmed"].toBool() && !other["highlighted"].toBool());
        QCOMPARE(other["sku"].toString(), QStringLiteral("GHEE"));
        QCOMPARE(other["stock"].toString(), QStringLiteral("12 pcs"));
        QVERIFY(!rows[2].toMap()["showCheck"].toBool());
        state->tap("a");
        state->tap("b");
        QVERIFY(!state->isFinished());
        state->tap("c");
        QVERIFY(state->isFinished());
        QCOMPARE(state->result().value()->value<Product>().id, QStringLiteral("c"));
    }

    void multiSelectKeepsPickingOrder()
    {
        cache({product("a", "Atta", "a"), product("b", "Ghee", "b"), product("c", "Salt", "c")});
        auto state = picker(true, std::nullopt, std::nullopt, {"c"});
        QTRY_VERIFY(!state->loading());
        state->addPicked(); // nothing picked: stays open
        QVERIFY(!state->isFinished());
        for (const char *id : {"a", "b", "a", "a", "c"})
            state->tap(QString::fromLatin1(id));
        QCOMPARE(state->pickedCount(), 2);
        const QVariantList rows = state->rows();
        QVERIFY(rows[0].toMap()["picked"].toBool() && rows[0].toMap()["highlighted"].toBool());
        QVERIFY(!rows[2].toMap()["showCheck"].toBool());
        state->addPicked();
        const QVariantList result = state->result().value()->toList();
        QCOMPARE(result.size(), 2);
        QCOMPARE(result[0].value<Product>().id, QStringLiteral("b"));
        QCOMPARE(result[1].value<Product>().id, QStringLiteral("a"));
    }

    // Only the latest query's answer is applied, and nothing after closing; a closed picker
    // has left the catalogue's change subscription.
    void lateAnswersChangeNothing()
    {
        auto state = picker(true);
        // The first answer (empty catalogue, server's empty list) ends loading for good.
        QTRY_VERIFY(!state->loading());
        QCOMPARE(describe(state->rows()), QStringList{"empty"});
        cache({product("a", "Atta", "a")});
        m_timers->advance(std::chrono::milliseconds(300)); // the watch's pause
        QTRY_COMPARE(describe(state->rows()), QStringList{"tile:a"});

        // A failing server while the catalogue is empty: what is shown stays.
        awaitTask(m_db->saveProductCache(kStore, QList<Product>{}, std::nullopt));
        m_backend->on("GET", "/products", FakeResponse::error(500, "BOOM", "x"));
        ReportedErrors reported;
        state->setSearch("zzz");
        QTRY_VERIFY(reported.count() > 0);
        QCOMPARE(describe(state->rows()), QStringList{"tile:a"});
        QVERIFY(!state->loading());

        state->dismiss();
        QVERIFY(!state->result().value()->isValid()); // null, never an empty list
        cache({product("b", "Ghee", "b")});
        m_timers->advance(std::chrono::milliseconds(1000));
        QTest::qWait(100);
        QCOMPARE(describe(state->rows()), QStringList{"tile:a"});
        QCOMPARE(m_timers->activeCount(), 0);
    }

    // The picker over a window: a card at most 480 wide from 640 px, a sheet along the bottom
    // below; a search typed into its field reaches the catalogue after the pause; closing by
    // the close button or Escape answers none.
    void view_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("asDialog");
        QTest::newRow("639: sheet") << 639 << false;
        QTest::newRow("640: dialog") << 640 << true;
    }

    void view()
    {
        QFETCH(int, width);
        QFETCH(bool, asDialog);
        loadShippedFonts();
        OfflineServices::setDatabase(m_db.get());
        ApiClient::resetForTests();
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        cache({product("p1", "Soybean Oil 5L", "soy-5"), product("p2", "Sugar 1kg", "sug-1"),
               product("p3", "Salt 1kg", "salt-1")});
        QQuickView view;
        view.engine()->addImportPath(qmlImportDir());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl::fromLocalFile(m_page.fileName()));
        view.resize(width, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QCoro::Task<std::optional<QList<Product>>> shown =
            showProductMultiPickerDialog(view.rootObject(), featured(), {"p3"});
        QQuickItem *search = nullptr;
        QTRY_VERIFY((search = findInWindow(view, "searchInput")));
        QObject *popup = view.findChild<QObject *>("productPicker");
        QVERIFY(popup);
        QCOMPARE(popup->property("asDialog").toBool(), asDialog);
        const QRectF box(popup->property("x").toReal(), popup->property("y").toReal(), popup->property("width").toReal(),
                         popup->property("height").toReal());
        QCOMPARE(box.width(), asDialog ? 480.0 : width);
        if (asDialog)
            QCOMPARE(box.center().x(), width / 2.0);
        else
            QCOMPARE(box.bottom(), 800.0);
        QCOMPARE(ModalTracker::instance().openCount(), 1);
        auto *state = popup->property("state").value<ProductPickerState *>();
        QTRY_VERIFY(!state->loading());
        QTRY_VERIFY(findInWindow(view, "productTile_p1"));
        if (const QString dir = qEnvironmentVariable("TILLORA_SHOTS"); !dir.isEmpty()) {
            QTest::qWait(400);
            view.grabWindow().save(QDir(dir).filePath(QStringLiteral("product-picker-%1.png").arg(width)));
        }

        // Typed into the field: the catalogue hears of it after the pause.
        search->forceActiveFocus();
        for (const QChar c : QStringLiteral("sugar"))
            QTest::keyClick(&view, c.toLatin1()); // a window takes keys one at a time
        QCOMPARE(state->searchText(), QString());
        QTRY_COMPARE(state->searchText(), QStringLiteral("sugar"));
        QTRY_COMPARE(describe(state->rows()), QStringList{"tile:p2"});

        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          findInWindow(view, "productTile_p2")->mapToScene(QPointF(20, 30)).toPoint());
        QTRY_COMPARE(state->pickedCount(), 1);
        // Closing without adding answers none, not the one picked.
        QQuickItem *close = findInWindow(view, "sheetClose");
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, close->mapToScene(QPointF(18, 18)).toPoint());
        QCOMPARE(awaitTask(std::move(shown)), std::nullopt);
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        ApiClient::resetForTests();
    }

    void paymentMethodLabels_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::newRow("credit has its own") << "CREDIT" << "purchases.credit";
        QTest::newRow("cash") << "CASH" << "payment.cash";
        QTest::newRow("split as the tender table") << "SPLIT" << "payment.split";
        QTest::newRow("unknown") << "WAMPUM" << "payment.cash";
    }

    void paymentMethodLabels()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QCOMPARE(purchasePaymentMethodLabelKey(code), key);
    }

    // Pairs per row, a lone last code at half width, and a selection that is not offered
    // selects nothing; a tap reports also the selected code.
    void paymentMethodGrid()
    {
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("features/purchases/widgets/PaymentMethodGrid.qml"), &errors,
                                   {{"codes", QStringList{"CASH", "BKASH", "NAGAD"}}, {"selected", "CREDIT"}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *grid = view->rootObject();
        // The rows are placed when the window lays out its items: only a shown window does.
        view->resize(408, 200); // the grid takes the window's width
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QSignalSpy chosen(grid, SIGNAL(chosen(QString)));
        // The buttons are a Repeater's: items of the scene, not QObject children of the grid.
        QTRY_VERIFY(findInWindow(*view, "paymentMethod_NAGAD"));
        QQuickItem *cash = findInWindow(*view, "paymentMethod_CASH");
        QQuickItem *nagad = findInWindow(*view, "paymentMethod_NAGAD");
        QCOMPARE(cash->width(), 200.0);
        QCOMPARE(nagad->width(), 200.0);
        QTRY_COMPARE(nagad->mapToItem(grid, QPointF()).y(), 52.0);
        for (const char *code : {"CASH", "BKASH", "NAGAD"})
            QVERIFY(!findInWindow(*view, QStringLiteral("paymentMethod_") + code)->property("isSelected").toBool());
        grid->setProperty("selected", "CASH");
        QVERIFY(cash->property("isSelected").toBool());
        QMetaObject::invokeMethod(cash, "clicked");
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen[0][0].toString(), QStringLiteral("CASH"));
        grid->setProperty("codes", QStringList{});
        QTRY_VERIFY(!findInWindow(*view, "paymentMethodRow"));
    }

    // The caption shows what it is given, upper-cased, and follows a change.
    void fieldCaption()
    {
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("features/purchases/widgets/PurchaseFieldLabel.qml"), &errors,
                                   {{"caption", "Invoice no."}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *label = view->rootObject();
        QCOMPARE(label->property("text").toString(), QStringLiteral("INVOICE NO."));
        label->setProperty("caption", "Notes (optional)");
        QCOMPARE(label->property("text").toString(), QStringLiteral("NOTES (OPTIONAL)"));
    }
};

QTEST_MAIN(TestProductPicker)
#include "test_product_picker.moc"
