#pragma once

#include "core/offline/catalog_query.h"
#include "domain/product.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tillora {

// One change to a decoded catalogue: the product with the id now reads as `product`, or it
// is gone.
struct CatalogChange {
    QString id;
    std::optional<Product> product;
};

// A store's cached catalogue decoded once, with what makes the reads that screens repeat
// cheap: every product's lower-cased search texts, the name-then-id order, and the first
// position of every id and lower-cased barcode. Built on any thread; once handed to readers it
// belongs to their thread, where apply() keeps it current after each cache edit.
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

    // How many stored products could not be read when the pool was built (they are not in it).
    int unreadable() const { return m_unreadable; }
    void setUnreadable(int count) { m_unreadable = count; }

    // queryCatalog(products(), limit, search, filter); limit below 1 throws
    // std::invalid_argument.
    CatalogPage query(int limit, const QString &search, const CatalogFilter &filter = {}) const;
    // The places in products(), ascending, of the products that match the search
    // (matchesSearch with it trimmed and lower-cased; an empty search matches every product).
    QList<qsizetype> matches(const QString &search) const;
    // The places in products(), ascending, of the products whose lower-cased name or SKU
    // contains the text, or whose barcode contains it exactly as stored: the sale screen's
    // search, which lower-cases the typed text itself and does not trim it. An empty text
    // matches every product.
    QList<qsizetype> matchesAsTyped(const QString &lowered) const;
    // findByBarcode(products(), code).
    std::optional<Product> byBarcode(const QString &code) const;
    // The same product where it stands in products(), or null: no copy, for a caller that reads
    // it at once (the pointer holds until the pool next changes).
    const Product *atBarcode(const QString &code) const;
    // The first product with the id.
    std::optional<Product> byId(const QString &id) const;
    // The place of the first product with the id in products(); -1 when none.
    qsizetype indexOf(const QString &id) const { return m_firstById.value(id, -1); }
    // The first position of every id, and of every lower-cased barcode (an empty one
    // included), as products() stands now. Copies share them until either side changes.
    const QHash<QString, qsizetype> &firstPositionsById() const { return m_firstById; }
    const QHash<QString, qsizetype> &firstPositionsByBarcode() const { return m_firstByBarcode; }

    // Applies the changes in order, in place: a known id is replaced where it stands (the first
    // product with it), a new one goes to the end, a removed one's place closes. Only the
    // products changed are indexed again; every answer afterwards is the one a pool built from
    // the changed list gives.
    // A change that leaves a product exactly as it is changes nothing (and moves no revision).
    void apply(const QList<CatalogChange> &changes);

    // Moves with every apply() that changed something.
    quint64 revision() const { return m_revision; }
    // For a reader that keeps results over the pool: the places changed after the revision
    // `since`, when every change since then replaced a product where it stands and kept all a
    // list orders, filters or searches by (id, name, SKU, barcode, the loose flag, both
    // times): a stock, price or promotion change. None when anything else changed, or when
    // `since` is too old to tell: read everything again.
    std::optional<QList<qsizetype>> changedInPlaceSince(quint64 since) const;

private:
    bool rankLess(qsizetype a, qsizetype b) const;
    qsizetype rankOf(qsizetype index) const;
    void unindex(qsizetype index);
    void index(qsizetype index);
    void refreshFirst(QHash<QString, qsizetype> &firsts, const QString &key, bool byBarcode);
    void replace(qsizetype index, Product product);
    void append(Product product);
    void removeAt(qsizetype index);
    void logChange(qsizetype index);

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
    int m_unreadable = 0;
    // The changes of the recent revisions (index -1: something moved), complete for every
    // revision after m_logFrom.
    struct Touch {
        quint64 revision = 0;
        qsizetype index = -1;
    };
    QList<Touch> m_touched;
    quint64 m_revision = 0;
    quint64 m_logFrom = 0;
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

// Decodes stored product texts as they are handed over: the texts are gathered in batches, and
// each full batch is decoded on a helper thread while the next one is read, so a catalogue read
// row by row is decoded almost as soon as its last row arrives, and never joined into one text.
// A text that is not a readable product is skipped (counted, the first problem kept), as
// decodeProductList skips an element. add() from one thread at a time; finish() once, on any
// thread (it waits for the helpers and decodes what is left itself).
class ProductStreamDecoder {
public:
    // threads: how many threads may decode at once, the one calling finish() included.
    explicit ProductStreamDecoder(int threads = 1);
    ~ProductStreamDecoder();
    ProductStreamDecoder(const ProductStreamDecoder &) = delete;
    ProductStreamDecoder &operator=(const ProductStreamDecoder &) = delete;

    // How many rows will come, when known before the first add(): their products are then
    // decoded straight into their places in the one list finish() gives, never moved into it
    // afterwards. A wrong count costs only that saving.
    void expect(qsizetype rows);
    // The text is copied; the view may go once this returns.
    void add(QByteArrayView text);
    // The products in the order added.
    DecodedProducts finish();

private:
    struct Batch;
    struct Shared;
    void submit();

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<Batch> m_filling;
    qsizetype m_added = 0;
};

// Decodes a JSON list of product objects (the product cache's text), element by element, on up
// to `threads` threads. Safe on any thread; reports nothing.
DecodedProducts decodeProductList(QByteArrayView payloadJson, int threads = 1);

// One stored product text read as decodeProductList reads an element; none (with the reason)
// when it is not a readable product object.
std::optional<Product> decodeStoredProduct(QByteArrayView text, QString *problem = nullptr);

// The products of a cached catalogue text. An element that is not an object or is not a
// readable product is skipped, and the skips are reported once per call, so one bad element
// never empties the offline catalogue. A text that is not JSON, or not a list, gives no
// products (reported).
QList<Product> decodeProducts(const QString &payloadJson);

} // namespace tillora
