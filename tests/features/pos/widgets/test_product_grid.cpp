// The sale screen's product grid: which state it shows, what each product draws (stock,
// promotions, tile colours), that a cart change or a stock change repaints only its own rows,
// and the view itself (lazy cells, columns, the states in place of the grid).
#include "../pos_test_util.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/catalog_pool.h"
#include "core/services/translations.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_keyboard.h"
#include "features/pos/widgets/pos_product_grid_model.h"
#include "manual_timers.h"
#include "platform/preferences.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QQmlEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

Product product(const QString &id, double stock = 20, std::function<void(QJsonObject &)> edit = {})
{
    QJsonObject json = productJson(ProductSeed{.id = id, .stock = stock});
    if (edit)
        edit(json);
    return Product::fromJson(json);
}

QList<Product> products(int count, const QString &prefix = QStringLiteral("p"))
{
    QList<Product> out;
    for (int i = 0; i < count; ++i)
        out.append(product(prefix + QString::number(i)));
    return out;
}

// A product card's face and one of the rectangles it draws a part in.
QQuickItem *faceOf(QQuickView &view, const QString &productId)
{
    QQuickItem *card = findInWindow(view, QStringLiteral("product_") + productId);
    return card ? card->findChild<QQuickItem *>(QStringLiteral("cardFace")) : nullptr;
}

QRectF rect(QQuickItem *face, const char *part) { return face->property(part).toRectF(); }

// One card alone, 160 by 142, showing the model's first row.
std::unique_ptr<QQuickView> cardView(PosProductGridModel &model)
{
    QStringList errors;
    auto view = loadModuleView("features/pos/widgets/PosProductCard.qml", &errors,
                               {{"model", QVariant::fromValue(static_cast<QAbstractItemModel *>(&model))}, {"row", 0}});
    if (!view)
        qWarning() << errors;
    else
        view->resize(160, 142);
    return view;
}

QStringList idsOf(const PosProductGridModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), PosProductGridModel::ProductIdRole).toString());
    return ids;
}

} // namespace

class TestProductGrid : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    Preferences m_prefs;
    std::unique_ptr<ManualClock> m_clock;

    void addToCart(CartProvider &cart, const QString &id, double quantity)
    {
        cart.addItem(id, id, std::nullopt, 100, std::nullopt, 80.0, quantity, 20, "pcs", false, 0);
    }

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        // 2026-01-15 10:00 UTC: 16:00 in the shop's zone.
        m_clock = std::make_unique<ManualClock>();
    }

    void stateChoice_data()
    {
        QTest::addColumn<bool>("loading");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("catalogue");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("state");
        QTest::newRow("loading wins over a listed page") << true << 5 << false << 5 << "" << "loading";
        QTest::newRow("a pending server search") << true << 0 << false << 8 << "ab" << "loading";
        QTest::newRow("products hide an error") << false << 3 << true << 3 << "" << "grid";
        QTest::newRow("nothing listed with an error") << false << 0 << true << 0 << "" << "error";
        QTest::newRow("no hit in a catalogue") << false << 0 << false << 8 << "zz" << "noResults";
        QTest::newRow("a search on an empty catalogue") << false << 0 << false << 0 << "zz" << "noResults";
        QTest::newRow("empty catalogue") << false << 0 << false << 0 << "" << "welcome";
    }

    void stateChoice()
    {
        QFETCH(bool, loading);
        QFETCH(int, listed);
        QFETCH(bool, error);
        QFETCH(int, catalogue);
        QFETCH(QString, search);
        QTEST(productGridStateName(productGridState(loading, listed, error, catalogue, search)), "state");
    }

    void whatAProductDraws_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QJsonValue>("promoPrice");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QString>("endsAt");
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("low");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("promo");
        QTest::addColumn<QString>("shortPromo");
        QTest::addColumn<QString>("longPromo");
        const QJsonValue none;
        QTest::newRow("10 is low, bar full") << 10.0 << none << "" << "" << false << true << 1.0 << "10 PCS" << "৳100"
                                             << false << "" << "";
        QTest::newRow("10.5 is not low") << 10.5 << none << "" << "" << false << false << 1.0 << "10.5 PCS" << "৳100"
                                         << false << "" << "";
        QTest::newRow("2.5 fills a quarter") << 2.5 << none << "" << "" << false << true << 0.25 << "2.5 PCS"
                                             << "৳100" << false << "" << "";
        QTest::newRow("0 is out") << 0.0 << none << "" << "" << true << false << 1.0 << "OUT OF STOCK" << "৳100"
                                  << false << "" << "";
        QTest::newRow("negative is out") << -3.0 << none << "" << "" << true << false << 1.0 << "OUT OF STOCK"
                                         << "৳100" << false << "" << "";
        QTest::newRow("a running promo") << 20.0 << QJsonValue(80) << "" << "" << false << false << 1.0 << "20 PCS"
                                         << "৳80" << true << "\u221220%" << "20% off";
        QTest::newRow("99.6 of 100 rounds to no tag") << 20.0 << QJsonValue(99.6) << "" << "" << false << false << 1.0
                                                      << "20 PCS" << "৳99.6" << true << "" << "";
        QTest::newRow("87.5 of 100 rounds half away") << 20.0 << QJsonValue(87.5) << "" << "" << false << false << 1.0
                                                      << "20 PCS" << "৳87.5" << true << "\u221213%" << "13% off";
        QTest::newRow("a scheduled promo") << 20.0 << QJsonValue(80) << "2026-02-01T00:00:00.000Z" << "" << false
                                           << false << 1.0 << "20 PCS" << "৳100" << false << "" << "";
        QTest::newRow("an expired promo") << 20.0 << QJsonValue(80) << "" << "2026-01-01T00:00:00.000Z" << false
                                          << false << 1.0 << "20 PCS" << "৳100" << false << "" << "";
    }

    void whatAProductDraws()
    {
        QFETCH(double, stock);
        QFETCH(QJsonValue, promoPrice);
        QFETCH(QString, startsAt);
        QFETCH(QString, endsAt);
        PosProductGridModel model;
        model.setTimeZone(QStringLiteral("Asia/Dhaka"));
        model.setListing({product("p1", stock,
                                  [&](QJsonObject &json) {
                                      json["promoPrice"] = promoPrice;
                                      if (!startsAt.isEmpty())
                                          json["promoStartsAt"] = startsAt;
                                      if (!endsAt.isEmpty())
                                          json["promoEndsAt"] = endsAt;
                                  })},
                         false, QString(), 1, QString());
        const QModelIndex at = model.index(0);
        QTEST(at.data(PosProductGridModel::OutOfStockRole).toBool(), "out");
        QTEST(at.data(PosProductGridModel::LowStockRole).toBool(), "low");
        QTEST(at.data(PosProductGridModel::StockFillRole).toDouble(), "fill");
        QTEST(at.data(PosProductGridModel::StockTagTextRole).toString(), "tag");
        QTEST(at.data(PosProductGridModel::PriceTextRole).toString(), "price");
        QTEST(at.data(PosProductGridModel::PromoActiveRole).toBool(), "promo");
        QTEST(at.data(PosProductGridModel::ShortPromoTextRole).toString(), "shortPromo");
        QTEST(at.data(PosProductGridModel::LongPromoTextRole).toString(), "longPromo");
    }

    void tileFamilies()
    {
        // h = h * 31 + unit, wrapping at 2^32: "a" = 97 -> 1; "ab" = 97 * 31 + 98 = 3105 -> 1.
        QCOMPARE(tintFamilyFor(QString()), 0);
        QCOMPARE(tintFamilyFor(QStringLiteral("a")), 1);
        QCOMPARE(tintFamilyFor(QStringLiteral("ab")), 1);
        // A long id wraps: computed here with 64-bit arithmetic masked to 32 bits.
        const QString longId = QStringLiteral("prod-7f3a9c2e-41d8-4b6a-9e0f-2c5d8a1b3e47");
        quint64 h = 0;
        for (QChar c : longId)
            h = (h * 31 + c.unicode()) & 0xFFFFFFFFu;
        QCOMPARE(tintFamilyFor(longId), int(h % 8));

        const TileTint &sky = kTileTints[0];
        QCOMPARE(sky.surface, QColor("#F0F9FF"));
        QCOMPARE(sky.border, QColor("#BAE6FD"));
        QCOMPARE(sky.inCartFill, QColor("#E0F2FE"));
        QCOMPARE(sky.accent, QColor("#0EA5E9"));
        QCOMPARE(sky.nameText, QColor("#082F49"));
        QCOMPARE(sky.price, QColor("#0369A1"));
        QCOMPARE(sky.badge, QColor("#0284C7"));
        // Every family is opaque and distinct.
        QSet<QRgb> accents;
        for (const TileTint &tint : kTileTints) {
            QCOMPARE(tint.surface.alpha(), 255);
            accents.insert(tint.accent.rgb());
        }
        QCOMPARE(accents.size(), 8);
    }

    void aCartChangeRepaintsOnlyItsRows()
    {
        CartProvider cart(m_prefs);
        QTRY_VERIFY(cart.isDraftRestored());
        PosProductGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCart(&cart);
        model.setListing(products(50), false, QString(), 50, QString());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        addToCart(cart, "p7", 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 7);
        QCOMPARE(model.index(7).data(PosProductGridModel::InCartTextRole).toString(), QStringLiteral("2"));
        QVERIFY(model.index(7).data(PosProductGridModel::InCartRole).toBool());

        // Raising one line and adding another: two rows; a line of a product not listed: none.
        changed.clear();
        cart.updateQuantity("p7", 3);
        addToCart(cart, "p9", 1);
        addToCart(cart, "elsewhere", 1);
        QCOMPARE(changed.size(), 2);

        // Closing the cart empties both rows again.
        changed.clear();
        cart.closeCart(cart.activeCartId());
        QCOMPARE(changed.size(), 2);
        QVERIFY(!model.index(7).data(PosProductGridModel::InCartRole).toBool());

        // The flashed product: the old and the new row.
        model.setFlashedProductId(QStringLiteral("p1"));
        changed.clear();
        model.setFlashedProductId(QStringLiteral("p2"));
        QCOMPARE(changed.size(), 2);
        QVERIFY(model.index(2).data(PosProductGridModel::HighlightedRole).toBool());
        QVERIFY(!model.index(1).data(PosProductGridModel::HighlightedRole).toBool());
        QCOMPARE(reset.size(), 0);
    }

    void catalogueChangesKeepCellsWherePossible()
    {
        PosProductGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<Product> list = products(10);
        model.setListing(list, false, QString(), 10, QString());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        // The same list again: nothing.
        model.setListing(list, false, QString(), 10, QString());
        QCOMPARE(changed.size() + reset.size(), 0);

        // A stock change: its row alone.
        list[4] = list[4].withStock(3);
        model.setListing(list, false, QString(), 10, QString());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 4);
        QVERIFY(model.index(4).data(PosProductGridModel::LowStockRole).toBool());

        // A product gone and one new, the others in their order: a removal and an insertion.
        list.removeAt(2);
        list.insert(5, product("new"));
        model.setListing(list, false, QString(), 10, QString());
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.rowOf("new"), 5);
        QCOMPARE(model.rowOf("p9"), 9);

        // A new order (a search) starts over.
        std::reverse(list.begin(), list.end());
        model.setListing(list, false, QString(), 10, QString());
        QCOMPARE(reset.size(), 1);
        QCOMPARE(idsOf(model).first(), QStringLiteral("p9"));
        QCOMPARE(model.rowOf("p9"), 0);
    }

    // The rows as positions in the shared catalogue: a change in place repaints its row, a
    // small change of the list keeps the other rows' cells, also when the catalogue itself
    // moved its products (a sync removed one); until the list is given again, rows of a moved
    // catalogue read nothing rather than a neighbour's product.
    void catalogueRowsFollowTheCatalogue()
    {
        auto pool = std::make_shared<CatalogPool>(products(10));
        PosProductGridModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QList<qsizetype> positions{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        model.setListing(pool, positions, false, QString(), 10, QString());
        QCOMPARE(model.count(), 10);
        QCOMPARE(model.rowOf("p3"), 3);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

        // A stock change in place: its row alone.
        pool->apply({CatalogChange{"p4", pool->products().at(4).withStock(3)}});
        model.setListing(pool, positions, false, QString(), 10, QString());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 4);
        QVERIFY(model.index(4).data(PosProductGridModel::LowStockRole).toBool());

        // A search keeping some rows in their order: removals only.
        model.setListing(pool, {1, 3, 5, 7}, false, QString(), 10, QStringLiteral("x"));
        QCOMPARE(removed.size(), 6);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(idsOf(model), (QStringList{"p1", "p3", "p5", "p7"}));
        QCOMPARE(model.rowOf("p5"), 2);
        QCOMPARE(model.rowOf("p4"), -1);

        // A sync removes p3 and adds one: the positions after it move.
        pool->apply({CatalogChange{"p3", std::nullopt}, CatalogChange{"new", product("new")}});
        QVERIFY(!model.productAt(2));
        QVERIFY(!model.index(2).data(PosProductGridModel::ProductIdRole).isValid());
        QCOMPARE(model.rowOf("p5"), -1);
        changed.clear();
        removed.clear();
        const QList<qsizetype> after{pool->indexOf("p1"), pool->indexOf("p5"), pool->indexOf("p7"), pool->indexOf("new")};
        model.setListing(pool, after, false, QString(), 10, QStringLiteral("x"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(idsOf(model), (QStringList{"p1", "p5", "p7", "new"}));
        QCOMPARE(model.rowOf("p7"), 2);

        // A new order starts over; rows of their own (the server's answers) too.
        model.setListing(pool, {after[3], after[0]}, false, QString(), 10, QStringLiteral("y"));
        QCOMPARE(reset.size(), 1);
        QCOMPARE(idsOf(model), (QStringList{"new", "p1"}));
        QCOMPARE(model.rowOf("p1"), 1);
        model.setListing(products(2, "s"), false, QString(), 10, QStringLiteral("y"));
        QCOMPARE(reset.size(), 2);
        QCOMPARE(idsOf(model), (QStringList{"s0", "s1"}));
        QCOMPARE(model.rowOf("s1"), 1);
    }

    void followsTheCatalogueState()
    {
        ApiClient::resetForTests();
        Preferences::shared().clear();
        Preferences::shared().setString(ProductProvider::kActiveStoreKey, "st-1");
        FakeBackend backend;
        QVERIFY(backend.start());
        HttpClient client{QUrl(backend.baseUrl())};
        ApiClient::initialize(client, [] {});
        QJsonArray catalogue{productJson("a"), productJson("b"), productJson("c")};
        backend.on("GET", "/products/sync",
                   FakeResponse::json(QJsonObject{{"changed", catalogue}, {"deletedIds", QJsonArray()},
                                                  {"hasMore", false}}));
        ManualTimers timers;
        ProductProvider provider(nullptr, client, Preferences::shared(), timers);
        PosProductGridModel model;
        model.setProducts(&provider);
        QTRY_COMPARE(model.count(), 3);
        QCOMPARE(model.state(), ProductGridState::Grid);

        // A sale recorded here moves one product's stock: that row alone repaints.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QVERIFY(provider.applyStockDelta(StockDelta{"st-1", {{"b", -4}}}, QStringLiteral("st-1")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.index(1).data(PosProductGridModel::StockTagTextRole).toString(), QStringLiteral("6 PCS"));

        // A search without hits.
        provider.setSearchQuery(QStringLiteral("x"));
        QCOMPARE(model.state(), ProductGridState::NoResults);
        provider.dispose();
    }

    void theGridBuildsOnlyWhatItShows()
    {
        CartProvider cart(m_prefs);
        QTRY_VERIFY(cart.isDraftRestored());
        PosKeyboard keyboard;
        QStringList errors;
        auto view = loadModuleView("features/pos/widgets/ProductGridSliver.qml", &errors,
                                   {{"cart", QVariant::fromValue(&cart)},
                                    {"keyboard", QVariant::fromValue(&keyboard)},
                                    {"layoutId", "grid"}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(1212, 700); // 1180 available: 5 columns
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *root = view->rootObject();
        auto *model = root->property("model").value<PosProductGridModel *>();
        QVERIFY(model);

        QTRY_VERIFY(findInWindow(*view, "gridWelcome")->isVisible());
        QVERIFY(!findInWindow(*view, "quickSaleStart")->isVisible());
        root->setProperty("quickSaleAvailable", true);
        QVERIFY(findInWindow(*view, "quickSaleStart")->isVisible());

        QList<Product> listed = products(1000);
        listed[2] = product(QStringLiteral("p2"), 20, [](QJsonObject &json) { json["promoPrice"] = 83; });
        model->setListing(listed, false, QString(), 1000, QString());
        QQuickItem *grid = findInWindow(*view, "posProductGrid");
        QTRY_VERIFY(grid->isVisible());
        QCOMPARE(grid->property("cellWidth").toDouble(), (1180.0 + 12) / 5);
        QCOMPARE(grid->property("cellHeight").toDouble(), 142.0 + 12);
        const int built = root->property("cellsBuilt").toInt();
        QVERIFY2(built > 0 && built < 100, qPrintable(QString::number(built)));

        // A cart change builds nothing and shows the badge.
        addToCart(cart, "p3", 4);
        QQuickItem *face3 = faceOf(*view, "p3");
        QTRY_VERIFY(face3->property("inCart").toBool());
        QVERIFY(!rect(face3, "badgeRect").isEmpty());
        QCOMPARE(face3->property("inCartText").toString(), QStringLiteral("4"));
        QCOMPARE(root->property("cellsBuilt").toInt(), built);

        // The price is drawn whole. A promotion's price stays whole beside the struck list
        // price and the tag (it was elided to "৳..." with room to spare), and the line keeps
        // inside the card, also on the sale screen's narrower cards beside the cart (four
        // columns, 133 wide), where the struck price gives way first.
        QCOMPARE(face3->property("priceText").toString(), QStringLiteral("৳100"));
        QVERIFY(rect(face3, "priceRect").width() > 20);
        QQuickItem *face2 = faceOf(*view, "p2");
        QCOMPARE(face2->property("priceText").toString(), QStringLiteral("৳83"));
        const auto promoLineFits = [face2] {
            const QRectF price = rect(face2, "priceRect");
            const QRectF list = rect(face2, "listPriceRect");
            const QRectF tag = rect(face2, "promoTagRect");
            const QRectF content(12, 0, face2->width() - 24, face2->height());
            QFont priceFont = QGuiApplication::font();
            priceFont.setPixelSize(16);
            priceFont.setWeight(QFont::Black);
            return price.width() >= QFontMetricsF(priceFont).horizontalAdvance("৳83") - 0.5
                   && content.contains(price) && content.contains(tag) && list.left() >= price.right()
                   && tag.left() >= list.right();
        };
        QVERIFY(promoLineFits());
        QCOMPARE(face2->property("shownListPrice").toString(), QStringLiteral("৳100"));
        view->resize(612, 700);
        QTRY_COMPARE(grid->property("cellWidth").toDouble(), (580.0 + 12) / 4);
        QTRY_VERIFY(promoLineFits());
        view->resize(1212, 700);
        QTRY_COMPARE(grid->property("cellWidth").toDouble(), (1180.0 + 12) / 5);

        // A tap adds through the host.
        QSignalSpy added(root, SIGNAL(addProduct(QString)));
        QQuickItem *card = findInWindow(*view, "product_p6");
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, card->mapToScene(QPointF(20, 20)).toPoint());
        QTRY_COMPARE(added.size(), 1);
        QCOMPARE(added[0][0].toString(), QStringLiteral("p6"));

        // The mouse over a card hovers that card alone (one handler for the whole grid); the
        // gap beside it hovers none.
        QTest::mouseMove(view.get(), card->mapToScene(QPointF(30, 30)).toPoint());
        QTRY_VERIFY(card->property("hovered").toBool());
        QVERIFY(!findInWindow(*view, "product_p7")->property("hovered").toBool());
        QTest::mouseMove(view.get(), card->mapToScene(QPointF(-6, 30)).toPoint());
        QTRY_VERIFY(!card->property("hovered").toBool());
        QVERIFY(!findInWindow(*view, "product_p5")->property("hovered").toBool());

        // The keyboard's pick far below is brought into view and outlined, the outline over
        // its cell; no pick, no outline.
        keyboard.setHighlightProductId(QStringLiteral("p900"));
        QTRY_VERIFY(findInWindow(*view, "product_p900"));
        QQuickItem *outline = findInWindow(*view, "keyboardOutline");
        QTRY_VERIFY(outline->isVisible());
        QQuickItem *picked = findInWindow(*view, "product_p900");
        QTRY_COMPARE(outline->mapToScene(QPointF(0, 0)), picked->mapToScene(QPointF(0, 0)));
        QCOMPARE(outline->size(), picked->size());
        keyboard.setHighlightProductId(std::nullopt);
        QTRY_VERIFY(!outline->isVisible());

        // The counter's rows: one column, 54 high.
        root->setProperty("layoutId", "counter");
        QMetaObject::invokeMethod(grid, "positionViewAtBeginning");
        QTRY_COMPARE(grid->property("cellHeight").toDouble(), 54.0);
        QCOMPARE(grid->property("cellWidth").toDouble(), 1180.0);
        QTRY_VERIFY(findInWindow(*view, "product_p0"));
        QVERIFY(findInWindow(*view, "rowQtyBox"));

        // Nothing listed and an error: the error with its retry.
        model->setListing({}, false, QStringLiteral("Server unreachable"), 0, QString());
        QTRY_VERIFY(findInWindow(*view, "gridError")->isVisible());
        QVERIFY(!grid->isVisible());
    }

    // The in-cart badge takes the card's top end corner: the right, or the left when the layout is mirrored, and
    // the name and price start at the other side, clear of it (mirrored, the badge covered the name's start).
    void theInCartBadgeKeepsClearOfTheNameBothWays_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void theInCartBadgeKeepsClearOfTheNameBothWays()
    {
        QFETCH(bool, rtl);
        CartProvider cart(m_prefs);
        QTRY_VERIFY(cart.isDraftRestored());
        PosKeyboard keyboard;
        QStringList errors;
        auto view = loadModuleView("features/pos/widgets/ProductGridSliver.qml", &errors,
                                   {{"cart", QVariant::fromValue(&cart)},
                                    {"keyboard", QVariant::fromValue(&keyboard)},
                                    {"layoutId", "grid"}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(rtl));
        view->resize(612, 700);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *model = root->property("model").value<PosProductGridModel *>();
        QVERIFY(model);
        model->setListing(products(4), false, QString(), 4, QString());
        addToCart(cart, "p1", 12);
        QTRY_VERIFY(findInWindow(*view, "product_p1"));
        QQuickItem *card = findInWindow(*view, "product_p1");
        QQuickItem *face = faceOf(*view, "p1");
        QTRY_VERIFY(face->property("inCart").toBool());
        const QRectF badgeRect = rect(face, "badgeRect");
        QVERIFY(badgeRect.width() > 0);
        QVERIFY(!rect(face, "nameRect").intersects(badgeRect));
        QCOMPARE(badgeRect.center().x() < card->width() / 2, rtl);
        QCOMPARE(badgeRect.top(), 0.0);
        // The price starts at the start edge, as the name does.
        const QRectF priceRect = rect(face, "priceRect");
        if (rtl)
            QCOMPARE(priceRect.right(), card->width() - 12);
        else
            QCOMPARE(priceRect.left(), 12.0);

        // And it is drawn where it says: the badge's blue in its corner, the price's blue ink
        // inside its own box and none of it beside the box.
        const QImage shot = view->grabWindow();
        const auto pixel = [&](QPointF at) { return QColor(shot.pixel(face->mapToScene(at).toPoint())); };
        QCOMPARE(pixel(badgeRect.bottomLeft() + QPointF(rtl ? 20 : 3, -3)), QColor(0x25, 0x63, 0xEB));
        const auto inkIn = [&](const QRectF &box) {
            int ink = 0;
            for (int x = int(box.left()); x < int(box.right()); ++x)
                for (int y = int(box.top()); y < int(box.bottom()); ++y)
                    ink += pixel(QPointF(x, y)).blue() > 150 && pixel(QPointF(x, y)).red() < 120;
            return ink;
        };
        QVERIFY(inkIn(priceRect) > 20);
        QCOMPARE(inkIn(priceRect.translated(rtl ? -priceRect.width() - 4 : priceRect.width() + 4, 0)), 0);
    }

    // What a card's face draws from its row: the name in two lines at most (the second
    // elided), the stock tag above the bar, or at the bottom without a bar when out of stock,
    // and room in the tag for the warning icon while low.
    void aCardFaceLaysOutItsRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("stock");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<QString>("tag");
        QTest::newRow("short name, in stock") << "Tea" << 20.0 << 1 << false << true << "20 PCS";
        QTest::newRow("long name, two lines") << "Basmati rice premium long grain family pack extra"
                                              << 20.0 << 2 << true << true << "20 PCS";
        QTest::newRow("one unbroken word wraps anywhere") << QString(40, QLatin1Char('W')) << 20.0 << 2 << true
                                                          << true << "20 PCS";
        QTest::newRow("a line break in the name") << "Soap\nBath" << 20.0 << 2 << false << true << "20 PCS";
        QTest::newRow("out of stock") << "Tea" << 0.0 << 1 << false << false << "OUT OF STOCK";
        QTest::newRow("low") << "Tea" << 4.0 << 1 << false << true << "4 PCS";
    }

    void aCardFaceLaysOutItsRow()
    {
        QFETCH(QString, name);
        QFETCH(double, stock);
        PosProductGridModel model;
        model.setListing({product("p1", stock, [&](QJsonObject &json) { json["name"] = name; })}, false, QString(), 1,
                         QString());
        auto view = cardView(model);
        QVERIFY(view);
        QQuickItem *face = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("cardFace"));
        const QStringList lines = face->property("nameLines").toStringList();
        QTEST(int(lines.size()), "lines");
        QTEST(lines.last().endsWith(QChar(0x2026)), "elided");
        QTEST(!rect(face, "stockBarRect").isEmpty(), "bar");
        QTEST(face->property("stockTagText").toString(), "tag");
        const QRectF tag = rect(face, "stockTagRect");
        const QRectF bar = rect(face, "stockBarRect");
        const double faceHeight = face->property("faceHeight").toDouble();
        QCOMPARE(faceHeight, 142.0);
        if (bar.isEmpty())
            QCOMPARE(tag.bottom(), faceHeight - 12);
        else
            QCOMPARE(tag.bottom(), bar.top() - 4);
        const QRectF nameRect = rect(face, "nameRect");
        QVERIFY(nameRect.bottom() <= rect(face, "priceRect").top());
        // The tag holds its text, and the icon's room while low.
        const double textWidth = QFontMetricsF([] {
            QFont font = QGuiApplication::font();
            font.setPixelSize(10);
            font.setWeight(QFont::Bold);
            return font;
        }()).horizontalAdvance(face->property("stockTagText").toString());
        QVERIFY(tag.width() >= textWidth + 12 + (stock > 0 && stock <= 10 ? 13 : 0) - 1);
    }

    // Hovering fades the card to its hovered look with a shadow below; leaving fades it back.
    // A cart line's look wins over the hover, and drops the shadow.
    void theLookFollowsHoverAndCart()
    {
        PosProductGridModel model;
        CartProvider cart(m_prefs);
        QTRY_VERIFY(cart.isDraftRestored());
        model.setCart(&cart);
        model.setListing(products(1), false, QString(), 1, QString());
        auto view = cardView(model);
        QVERIFY(view);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *face = view->rootObject()->findChild<QQuickItem *>(QStringLiteral("cardFace"));
        QTRY_VERIFY(face->property("faceColor").value<QColor>() == QColor(Qt::white));
        view->grabWindow(); // on screen: changes fade from here

        face->setProperty("hovered", true);
        QCOMPARE(face->property("look").toString(), QStringLiteral("hovered"));
        QVERIFY(face->property("shadowOpacity").toDouble() < 0.08); // fading in, not there at once
        QTRY_COMPARE(face->property("shadowOpacity").toDouble(), 0.08);
        QCOMPARE(face->property("faceColor").value<QColor>(), QColor(0xF8, 0xFA, 0xFC));

        addToCart(cart, "p0", 2);
        QTRY_COMPARE(face->property("look").toString(), QStringLiteral("inCart"));
        QTRY_COMPARE(face->property("shadowOpacity").toDouble(), 0.0);
        face->setProperty("hovered", false);
        QCOMPARE(face->property("look").toString(), QStringLiteral("inCart"));
    }
};

QTEST_MAIN(TestProductGrid)
#include "test_product_grid.moc"
