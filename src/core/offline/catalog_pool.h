#pragma once

#include "core/offline/catalog_query.h"
#include "domain/product.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// A store's cached catalogue decoded once, with what makes the reads that screens repeat
// cheap: every product's lower-cased search texts, the name-then-id order, and the first
// position of every id and lower-cased barcode. Immutable once built, so one pool can be
// shared by every reader (and built on another thread).
//
// Every answer equals the plain catalogue query over products() (queryCatalog,
// findByBarcode), which a test checks case by case.
class CatalogPool {
public:
    CatalogPool() = default;
    // Builds the index on up to `threads` threads.
    explicit CatalogPool(QList<Product> products, int threads = 1);

    const QList<Product> &products() const { return m_products; }
    bool isEmpty() const { return m_products.isEmpty(); }
    qsizetype size() const { return m_products.size(); }

    // queryCatalog(products(), limit, search, filter); limit below 1 throws
    // std::invalid_argument.
    CatalogPage query(int limit, const QString &search, const CatalogFilter &filter = {}) const;
    // findByBarcode(products(), code).
    std::optional<Product> byBarcode(const QString &code) const;
    // The first product with the id.
    std::optional<Product> byId(const QString &id) const;

private:
    QList<Product> m_products;
    // Positions in products() in name-then-id order (stable).
    QList<qsizetype> m_sorted;
    // The lower-cased name, SKU and barcode of every product in that order, each followed by a
    // NUL, in one text: a search is one scan of it. m_starts[r] is where the r-th product's
    // part begins; one more entry marks the end.
    QString m_searchText;
    QList<qsizetype> m_starts;
    QHash<QString, qsizetype> m_firstById;
    QHash<QString, qsizetype> m_firstByBarcode;
};

// What decoding a cached catalogue text gave, before anything is reported.
struct DecodedProducts {
    QList<Product> products;
    bool undecodable = false; // not JSON, or not a JSON list: no products
    int skipped = 0;          // elements that are not objects or not readable products
    QString firstProblem;

    // Hands the problems to ErrorReporter, once per decode. UI thread.
    void report() const;
};

// Decodes a JSON list of product objects (the product cache's text), element by element, on up
// to `threads` threads. Safe on any thread; reports nothing.
DecodedProducts decodeProductList(QByteArrayView payloadJson, int threads = 1);

// The products of a cached catalogue text. An element that is not an object or is not a
// readable product is skipped, and the skips are reported once per call, so one bad element
// never empties the offline catalogue. A text that is not JSON, or not a list, gives no
// products (reported).
QList<Product> decodeProducts(const QString &payloadJson);

} // namespace tillora
