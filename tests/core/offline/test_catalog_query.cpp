/*
 * Runs the catalogue's paging, filtering, barcode lookup and suggestion ranking over small product
 * lists built in memory, and compares the returned order and counts with fixed expectations. Most
 * cases are data-driven: a slot ending in _data fills a table, and QTest then runs the slot of the
 * same name once per row. QFETCH finds a column by its name and type, so both have to match
 * between the two slots. The expected lists also depend on the names, stocks and thresholds the
 * builders choose, so a change to a builder can shift results in several tests.
 */
#include "core/offline/catalog_query.h"

#include <QTest>

using namespace tillora;

namespace {

// With the defaults, stock 10 lies above threshold 2, so a product is neither low nor out unless a
// test asks for it. The sku is derived from the id, which the search by "sku-4" relies on.
// Barcode, brand, category and promo price are left for the tests to set.
Product product(const QString &id, const QString &name, double stock = 10, qint64 threshold = 2)
{
    Product p;
    p.id = id;
    p.storeId = QStringLiteral("st-1");
    p.name = name;
    p.sku = QStringLiteral("SKU-") + id;
    p.stock = stock;
    p.lowStockThreshold = threshold;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    return p;
}

// The zero padding makes text order equal to number order for up to 1000 items: "Item 009" sorts
// before "Item 010", whereas an unpadded "Item 10" would sort before "Item 9".
QList<Product> numbered(int n)
{
    QList<Product> out;
    for (int i = 0; i < n; ++i)
        out.append(product(QStringLiteral("p%1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0'))));
    return out;
}

QStringList namesOf(const QList<Product> &products)
{
    QStringList names;
    for (const Product &p : products)
        names.append(p.name);
    return names;
}

QStringList idsOf(const QList<SmartSuggestion> &suggestions)
{
    QStringList ids;
    for (const SmartSuggestion &s : suggestions)
        ids.append(s.id);
    return ids;
}

// Stock against a threshold of 5 (F: threshold 0).
QList<Product> stockShelf()
{
    // The names begin with A to F so that sorting by name keeps this order, which the expected
    // lists of stockFilters repeat. F has little stock, 0.5, but that is above its threshold of 0,
    // so it is neither low nor out.
    return {product("a", "A negative", -2, 5), product("b", "B empty", 0, 5),
            product("c", "C low", 3, 5),       product("d", "D at threshold", 5, 5),
            product("e", "E plenty", 6, 5),    product("f", "F no threshold", 0.5, 0)};
}

} // namespace

// The data tables carry these two types as columns, which go through Qt's meta-type system. The
// macro belongs outside any namespace.
Q_DECLARE_METATYPE(StockStatusFilter)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestCatalogQuery : public QObject {
    Q_OBJECT

private slots:
    // Pages count from 1 and hold 24 items here. 53 items make pages of 24, 24 and 5, so page 5 is
    // clamped to page 3, which starts at index 48. 48 items fill exactly two pages, with no empty
    // third one, and an empty list still reports one page.
    void pagesAreClamped_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("first");
        QTest::newRow("53, page 5 is the last") << 53 << 5 << 3 << 5 << "Item 048";
        QTest::newRow("53, page 0 is the first") << 53 << 0 << 3 << 24 << "Item 000";
        QTest::newRow("53, page 2") << 53 << 2 << 3 << 24 << "Item 024";
        QTest::newRow("48 fill two pages") << 48 << 3 << 2 << 24 << "Item 024";
        QTest::newRow("empty") << 0 << 1 << 1 << 0 << "";
    }

    void pagesAreClamped()
    {
        QFETCH(int, count);
        QFETCH(int, page);
        QFETCH(int, totalPages);
        QFETCH(int, size);
        QFETCH(QString, first);
        QList<Product> products = numbered(count);
        std::reverse(products.begin(), products.end()); // the page is sorted, whatever the input order
        const CatalogPage result = queryCatalog(products, 24, QString(), {.page = page});
        QCOMPARE(result.total, count);
        QCOMPARE(result.totalPages, totalPages);
        QCOMPARE(result.products.size(), size);
        // The name is read only from a page that has products, because QList::first() must not be
        // called on an empty list.
        QCOMPARE(result.products.isEmpty() ? QString() : result.products.first().name, first);
        QCOMPARE(result.meta.totalCount, count);
    }

    void stockFilters_data()
    {
        QTest::addColumn<StockStatusFilter>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << StockStatusFilter::All << QStringList{"A negative",     "B empty",  "C low",
                                                                      "D at threshold", "E plenty", "F no threshold"};
        QTest::newRow("low: above 0, at most the threshold")
            << StockStatusFilter::Low << QStringList{"C low", "D at threshold"};
        QTest::newRow("out: exactly 0") << StockStatusFilter::Out << QStringList{"B empty"};
        QTest::newRow("alerts: at most the threshold")
            << StockStatusFilter::Alerts << QStringList{"A negative", "B empty", "C low", "D at threshold"};
    }

    void stockFilters()
    {
        QFETCH(StockStatusFilter, filter);
        QFETCH(QStringList, names);
        // A limit of 50 keeps the whole shelf on one page, so the names show the effect of the
        // filter alone.
        const CatalogPage page = queryCatalog(stockShelf(), 50, QString(), {.stockStatus = filter});
        QCOMPARE(namesOf(page.products), names);
        QCOMPARE(page.total, names.size());
        // The counts are taken before the stock filter; negative stock counts as low.
        QCOMPARE(page.meta, (CatalogMeta{6, 3, 1}));
    }

    void searchAndFlags_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<bool>>("looseGood");
        QTest::addColumn<std::optional<bool>>("promo");
        QTest::addColumn<QStringList>("ids");
        // An empty optional leaves the flag unfiltered; true and false both narrow the result.
        const std::optional<bool> any;
        QTest::newRow("blank search: no text filter") << "   " << any << any << QStringList{"1", "2", "3", "4"};
        QTest::newRow("name, trimmed, any case") << "  COLA " << any << any << QStringList{"1", "3"};
        QTest::newRow("sku") << "sku-4" << any << any << QStringList{"4"};
        QTest::newRow("barcode") << "ab9" << any << any << QStringList{"2"};
        QTest::newRow("no match") << "tea" << any << any << QStringList{};
        QTest::newRow("loose goods") << "" << std::optional(true) << any << QStringList{"4"};
        QTest::newRow("packed goods") << "" << std::optional(false) << any << QStringList{"1", "2", "3"};
        QTest::newRow("with promo") << "" << any << std::optional(true) << QStringList{"3"};
        QTest::newRow("without promo") << "" << any << std::optional(false) << QStringList{"1", "2", "4"};
        // Both conditions must hold: "cola" matches products 1 and 3, and 3 then drops out because
        // it has a promo price.
        QTest::newRow("search and flag") << "cola" << any << std::optional(false) << QStringList{"1"};
    }

    void searchAndFlags()
    {
        QFETCH(QString, search);
        QFETCH(std::optional<bool>, looseGood);
        QFETCH(std::optional<bool>, promo);
        QFETCH(QStringList, ids);
        QList<Product> products{product("1", "Coca Cola"), product("2", "Biscuits"), product("3", "Cola Zero"),
                                product("4", "Rice")};
        // List indexes start at 0 and ids at 1, so index 1 is product "2". The search "ab9" has to
        // match inside this barcode, not just at its start.
        products[1].barcode = QStringLiteral("XAB99");
        products[2].promoPrice = 1.5;
        products[3].isLooseGood = true;
        const CatalogPage page = queryCatalog(products, 10, search, {.isLooseGood = looseGood, .hasPromo = promo});
        QStringList found;
        for (const Product &p : page.products)
            found.append(p.id);
        // The page comes back in name order, here 2, 1, 3, 4 for a blank search, while the table
        // lists ids in ascending order.
        found.sort();
        QCOMPARE(found, ids);
        // Unlike the stock filter, the search and the flags are applied before the counts are
        // taken.
        QCOMPARE(page.meta.totalCount, ids.size());
    }

    void namesSortByCodeUnits()
    {
        // Upper case before lower case; a character outside the BMP (a surrogate pair, D83D …)
        // before U+FF21; equal names by id.
        const QList<Product> products{product("1", "apple"),
                                      product("2", "Banana"),
                                      product("3", QStringLiteral("\uFF21")),
                                      product("4", QString::fromUtf8("\xF0\x9F\x98\x80")),
                                      product("6", "Banana"),
                                      product("5", "Banana")};
        const CatalogPage page = queryCatalog(products, 10, QString());
        QStringList ids;
        for (const Product &p : page.products)
            ids.append(p.id);
        // Comparing by code point would swap the last two, since product 4's character lies above
        // U+FFFF. The three equal names come out as 2, 5, 6 although 6 precedes 5 in the input.
        QCOMPARE(ids, (QStringList{"2", "5", "6", "1", "4", "3"}));
        QVERIFY(byNameThenId(product("9", "Banana"), product("1", "apple")));
        // A product must not sort before itself; sorting algorithms need such a strict order.
        QVERIFY(!byNameThenId(product("1", "Banana"), product("1", "Banana")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, queryCatalog(products, 0, QString()));
    }

    void findByBarcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found"); // id, or empty for none
        // Product 2's barcode has a trailing blank: it is not trimmed, so it does not match.
        QTest::newRow("trimmed and lower-cased") << " ABC123 "
                                                 << "3";
        QTest::newRow("first of two in input order") << "dup"
                                                     << "4";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("unknown") << "999"
                                 << "";
    }

    void findByBarcode()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        // Product 1 has no barcode, so the blank row also shows that a code which trims to nothing
        // does not find it.
        QList<Product> products{product("1", "No barcode"), product("2", "A"), product("3", "B"), product("4", "C"),
                                product("5", "D")};
        products[1].barcode = QStringLiteral("abc123 ");
        products[2].barcode = QStringLiteral("abc123");
        products[3].barcode = QStringLiteral("DUP");
        products[4].barcode = QStringLiteral("dup");
        // The qualification is needed because the slot of the same name hides the free function
        // inside this class.
        const std::optional<Product> result = tillora::findByBarcode(products, code);
        QCOMPARE(result ? result->id : QString(), found);
    }

    void rankSuggestions_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("ids");
        // Buckets: out of stock (0 or less), low (at most the threshold), the rest; then by name.
        const QStringList sorted{"none", "neg", "low2", "low1", "many2", "many1"};
        QTest::newRow("a 2-character prefix does not group") << "89" << sorted;
        // "AB12" leads the barcodes of low1 and many2 but not the lower-case one of low2. The
        // buckets still order the leading group, so low1 comes before many2, and the others follow
        // in their usual order.
        QTest::newRow("the first 4 characters lead, case-sensitive")
            << "AB12XY9" << QStringList{"low1", "many2", "none", "neg", "low2", "many1"};
        QTest::newRow("a 3-character code is a prefix")
            << "AB1" << QStringList{"low1", "many2", "none", "neg", "low2", "many1"};
    }

    void rankSuggestions()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, ids);
        QList<Product> products{product("many1", "Zed", 50, 5), product("low1", "Yak", 5, 5),
                                product("none", "Apple", 0, 5), product("many2", "Bean", 6, 5),
                                product("neg", "Melon", -1, 5), product("low2", "Kiwi", 1, 5)};
        products[1].barcode = QStringLiteral("AB12000");
        products[3].barcode = QStringLiteral("AB129");
        products[5].barcode = QStringLiteral("ab12000");
        QCOMPARE(idsOf(rankSmartSuggestions(products, code)), ids);
    }

    void suggestionsKeepAHundred()
    {
        // All 150 share one stock bucket, so names alone decide which 100 are kept. The cut comes
        // before the barcode grouping: p040 is kept and moves to the front, while p120 is lost
        // although its barcode matches too.
        QList<Product> products = numbered(150);
        products[120].barcode = QStringLiteral("7777001"); // beyond the first 100 by name: not kept
        products[40].barcode = QStringLiteral("7777002");
        const QList<SmartSuggestion> ranked = rankSmartSuggestions(products, QStringLiteral("7777"));
        QCOMPARE(ranked.size(), 100);
        QCOMPARE(ranked.first().id, QStringLiteral("p040"));
        QVERIFY(!idsOf(ranked).contains(QStringLiteral("p120")));
        QCOMPARE(searchSmartSuggestions(products, QString()).size(), 100);

        Product p = product("x", "Tea", 3.5, 4);
        p.barcode = QStringLiteral("123");
        p.sellingPrice = 12;
        p.category = QStringLiteral("Drinks");
        const SmartSuggestion s = rankSmartSuggestions({p}, QString()).first();
        QCOMPARE(s, SmartSuggestion::fromProduct(p));
        QCOMPARE(s.lowStockThreshold, 4.0);
    }

    void searchSuggestions_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // By name the order is Bread, Juice, Water, hence 2, 3, 1.
        QTest::newRow("empty keeps all, by name") << "" << QStringList{"2", "3", "1"};
        QTest::newRow("category") << " DRINK" << QStringList{"3", "1"};
        QTest::newRow("brand") << "acme" << QStringList{"2"};
        // The digits stand at the end of "89000042", so a query matches anywhere in a barcode,
        // unlike the prefix used for ranking.
        QTest::newRow("barcode") << "0042" << QStringList{"1"};
        QTest::newRow("nothing") << "zz" << QStringList{};
    }

    void searchSuggestions()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        QList<Product> products{product("1", "Water"), product("2", "Bread"), product("3", "Juice")};
        products[0].category = QStringLiteral("Drinks");
        products[0].barcode = QStringLiteral("89000042");
        products[1].brand = QStringLiteral("ACME");
        products[2].category = QStringLiteral("Soft drinks");
        QCOMPARE(idsOf(searchSmartSuggestions(products, query)), ids);
    }

    void filterNames() { QCOMPARE(stockStatusName(StockStatusFilter::Alerts), QStringLiteral("alerts")); }
};

// The macro supplies main() with a QCoreApplication. The class is declared in a .cpp file, so its
// moc output has to be included below.
QTEST_GUILESS_MAIN(TestCatalogQuery)
#include "test_catalog_query.moc"
