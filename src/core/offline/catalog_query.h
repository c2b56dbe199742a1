#pragma once

#include "domain/product.h"
#include "domain/smart_suggestion.h"

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// Catalogue questions answered from an in-memory product list (the cached catalogue of the
// active store), so that lists, pickers and barcode look-ups work without the server. No
// database, no network. Texts compare code unit by code unit (upper case before lower
// case); no locale collation anywhere.

// Also the server's "stockStatus" query values, by name.
enum class StockStatusFilter { All, Low, Out, Alerts };

// "all", "low", "out", "alerts".
QString stockStatusName(StockStatusFilter filter);

struct CatalogMeta {
    int totalCount = 0;
    int lowStockCount = 0;
    int outOfStockCount = 0;

    // Counts one match by its stock against its low-stock threshold (negative stock counts as low).
    void count(double stock, double threshold);

    friend bool operator==(const CatalogMeta &, const CatalogMeta &) = default;
};

// Whether a product with this stock and low-stock threshold passes the stock filter.
bool matchesStockStatus(StockStatusFilter filter, double stock, double threshold);

struct CatalogPage {
    QList<Product> products;
    int total = 0;      // matches of all filters
    int totalPages = 1; // at least 1
    CatalogMeta meta;   // over the matches before the stock filter

    friend bool operator==(const CatalogPage &, const CatalogPage &) = default;
};

struct CatalogFilter {
    StockStatusFilter stockStatus = StockStatusFilter::All;
    std::optional<bool> isLooseGood = std::nullopt;
    std::optional<bool> hasPromo = std::nullopt; // promo = a promo price is set
    int page = 1;                                // clamped to the pages there are
};

// One page of the products that match the search (name, SKU or barcode; trimmed, any case)
// and the filter, sorted by name then id. limit must be at least 1 (std::invalid_argument).
CatalogPage queryCatalog(const QList<Product> &products, int limit, const QString &search,
                         const CatalogFilter &filter = {});

// q already trimmed and lower-cased: the lower-cased name, SKU or barcode contains it.
bool matchesSearch(const Product &product, const QString &q);

// Less-than by name, then by id, code unit by code unit.
bool byNameThenId(const Product &a, const Product &b);

// The first product (input order) whose lower-cased barcode equals the code trimmed and
// lower-cased; none for an empty code.
std::optional<Product> findByBarcode(const QList<Product> &products, const QString &code);

// At most 100 products to link a scanned code to: no stock first, then low stock, then the
// rest, each by name; with a code of 3 or more characters, those whose barcode starts with its
// first 4 characters (case-sensitive) lead.
QList<SmartSuggestion> rankSmartSuggestions(const QList<Product> &products, const QString &code);

// At most 100 products whose name, SKU, barcode, category or brand contains the query (any
// case); an empty query keeps all. Sorted by name then id.
QList<SmartSuggestion> searchSmartSuggestions(const QList<Product> &products, const QString &query);

} // namespace tillora
