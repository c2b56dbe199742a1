/*
 * Answers list, search, barcode and suggestion queries by scanning a product list passed in by the
 * caller, keeping no state between calls. Catalogue pages go through search and flag filters, then
 * stock counting and the stock filter, then sorting and paging. Both suggestion functions filter
 * or rank whole products first and convert only the ones they return. The small helpers in the
 * unnamed namespace fix one text order and one reading of stock levels for the functions below.
 */
#include "catalog_query.h"

#include "core/utils/barcode_rules.h"

#include <algorithm>
#include <stdexcept>

namespace tillora {

namespace {

constexpr qsizetype kMaxSuggestions = 100;

// Code unit order, as a three-way answer; QString's own operators are not documented to be
// exactly this.
int unitsCompare(const QString &a, const QString &b)
{
    // The first differing code unit decides, so "Z" (0x5A) sorts before "a" (0x61). When one text
    // begins the other, the shorter comes first: "Tea" before "Teapot".
    const QChar *x = a.constData();
    const QChar *y = b.constData();
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (x[i] != y[i])
            return x[i].unicode() < y[i].unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool unitsLess(const QString &a, const QString &b)
{
    return unitsCompare(a, b) < 0;
}

double threshold(const Product &p)
{
    return double(p.lowStockThreshold);
}

bool hasPromo(const Product &p)
{
    return p.promoPrice.has_value();
}

bool containsLower(const std::optional<QString> &text, const QString &q)
{
    // A missing text never matches, not even an empty query.
    return text && text->toLower().contains(q);
}

// 0: no stock; 1: low stock; 2: above the threshold.
int stockBucket(const Product &p)
{
    // Negative stock shares the first bucket with zero. With a threshold of 5, stock 5 gives 1 and
    // stock 6 gives 2.
    if (p.stock <= 0)
        return 0;
    return p.stock <= threshold(p) ? 1 : 2;
}

QList<SmartSuggestion> suggestionsOf(const QList<Product> &products)
{
    QList<SmartSuggestion> out;
    out.reserve(products.size());
    for (const Product &p : products)
        out.append(SmartSuggestion::fromProduct(p));
    return out;
}

} // namespace

void CatalogMeta::count(double stock, double threshold)
{
    // Zero is tested first, so a product lands in at most one of the two counters even though 0 is
    // also within a threshold of 5.
    if (stock == 0)
        ++outOfStockCount;
    else if (stock <= threshold) // negative stock counts as low here
        ++lowStockCount;
}

bool matchesStockStatus(StockStatusFilter filter, double stock, double threshold)
{
    // With a threshold of 5, stock -2 passes All and Alerts but neither Low nor Out, while stock 0
    // passes Out and Alerts.
    switch (filter) {
    case StockStatusFilter::All: return true;
    case StockStatusFilter::Low: return stock > 0 && stock <= threshold;
    case StockStatusFilter::Out: return stock == 0;
    case StockStatusFilter::Alerts: return stock <= threshold;
    }
    // Reached only by a value outside the enumerators, which then filters nothing, matching the
    // "all" that stockStatusName falls back to.
    return true;
}

QString stockStatusName(StockStatusFilter filter)
{
    switch (filter) {
    case StockStatusFilter::All: return QStringLiteral("all");
    case StockStatusFilter::Low: return QStringLiteral("low");
    case StockStatusFilter::Out: return QStringLiteral("out");
    case StockStatusFilter::Alerts: return QStringLiteral("alerts");
    }
    return QStringLiteral("all");
}

bool matchesSearch(const Product &product, const QString &q)
{
    return product.name.toLower().contains(q) || product.sku.toLower().contains(q) || containsLower(product.barcode, q);
}

bool byNameThenId(const Product &a, const Product &b)
{
    if (const int byName = unitsCompare(a.name, b.name); byName != 0)
        return byName < 0;
    return unitsLess(a.id, b.id);
}

CatalogPage queryCatalog(const QList<Product> &products, int limit, const QString &search, const CatalogFilter &filter)
{
    // Checked before anything else because the page count below divides by limit.
    if (limit < 1)
        throw std::invalid_argument("a catalogue page holds at least one product");
    const QString q = search.trimmed().toLower();

    QList<Product> base;
    for (const Product &p : products) {
        if (!q.isEmpty() && !matchesSearch(p, q))
            continue;
        if (filter.isLooseGood && *filter.isLooseGood != p.isLooseGood)
            continue;
        if (filter.hasPromo && *filter.hasPromo != hasPromo(p))
            continue;
        base.append(p);
    }

    CatalogPage page;
    page.meta.totalCount = int(base.size());
    QList<Product> filtered;
    for (const Product &p : base) {
        // Counted before the stock filter is applied, so the counts stay the same whichever stock
        // status is chosen.
        page.meta.count(p.stock, threshold(p));
        if (matchesStockStatus(filter.stockStatus, p.stock, threshold(p)))
            filtered.append(p);
    }
    // Stable, so products equal in both name and id keep their input order.
    std::stable_sort(filtered.begin(), filtered.end(), byNameThenId);

    page.total = int(filtered.size());
    // Rounds up: 45 matches at limit 20 give (45 + 19) / 20 = 3 pages. The minimum of 1 also keeps
    // the clamp's bounds in order when nothing matches.
    page.totalPages = std::max<qsizetype>(1, (filtered.size() + limit - 1) / limit);
    const int number = std::clamp(filter.page, 1, page.totalPages);
    // Page 9 of those 3 is clamped to 3, and mid(40, 20) returns the last 5. Widening limit first
    // keeps the product from overflowing int.
    page.products = filtered.mid(qsizetype(limit) * (number - 1), limit);
    return page;
}

std::optional<Product> findByBarcode(const QList<Product> &products, const QString &code)
{
    const QString c = code.trimmed().toLower();
    if (c.isEmpty())
        return std::nullopt;
    for (const Product &p : products) {
        if (p.barcode && p.barcode->toLower() == c)
            return p;
    }
    // Tried only after the whole list has no direct match, so a direct match wins wherever it
    // stands. This pass compares the stored barcode exactly, without lower-casing it.
    if (const std::optional<QString> stored = storedFormOfScan(c)) {
        for (const Product &p : products) {
            if (p.barcode && *p.barcode == *stored)
                return p;
        }
    }
    return std::nullopt;
}

QList<SmartSuggestion> rankSmartSuggestions(const QList<Product> &products, const QString &code)
{
    QList<Product> sorted = products;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Product &a, const Product &b) {
        const int ba = stockBucket(a);
        const int bb = stockBucket(b);
        if (ba != bb)
            return ba < bb;
        return unitsLess(a.name, b.name);
    });
    // Cut before the prefix step, which therefore only reorders the products kept here.
    sorted = sorted.mid(0, kMaxSuggestions);
    const QString prefix = code.left(4);
    if (prefix.size() > 2) {
        // Stable, so the bucket-then-name order survives within both the matching and the
        // remaining group.
        std::stable_partition(sorted.begin(), sorted.end(),
                              [&](const Product &p) { return p.barcode && p.barcode->startsWith(prefix); });
    }
    return suggestionsOf(sorted);
}

QList<SmartSuggestion> searchSmartSuggestions(const QList<Product> &products, const QString &query)
{
    const QString q = query.trimmed().toLower();
    QList<Product> kept;
    for (const Product &p : products) {
        if (q.isEmpty() || matchesSearch(p, q) || containsLower(p.category, q) || containsLower(p.brand, q))
            kept.append(p);
    }
    std::stable_sort(kept.begin(), kept.end(), byNameThenId);
    return suggestionsOf(kept.mid(0, kMaxSuggestions));
}

} // namespace tillora
