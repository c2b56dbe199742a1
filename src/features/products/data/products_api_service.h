#pragma once

#include "domain/json_writer.h"
#include "domain/paginated.h"
#include "domain/product.h"
#include "domain/product_barcode.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// What the server knows of a scanned code. source "local_store": a product of the active
// store already has it; any other source names where the server found the data.
struct BarcodeLookupResult {
    std::optional<QString> source;
    std::optional<QString> productId;
    std::optional<QString> name;
    std::optional<QString> brand;
    std::optional<QString> category;

    // "source" and "found" at the top level ("found" is checked, not kept), the rest from
    // the object "data" (absent: all four absent). A text may also be null or absent; any
    // other type throws JsonTypeError.
    static BarcodeLookupResult fromJson(const QJsonObject &json);

    bool operator==(const BarcodeLookupResult &) const = default;
};

// The REST client of the product endpoints (list, one product, create, update, delete, stock
// adjustment, bulk prices, barcode look-up, a product's barcodes). It holds only the shared HTTP
// client: every user makes its own instance.
//
// Nothing is caught here (except the look-up's one retry): failures reach the caller as the
// HTTP client's exceptions, unreadable answers as the record readers' errors. An empty answer
// reads as {} (as [] for the barcode list), so a record reader then fails on its required
// fields. Every id and code put into a path is one percent-encoded segment; "", "." and ".."
// are refused before anything is sent. Bodies keep their key order.
class ProductsApiService {
public:
    static constexpr int kPageSize = 20;

    // On the shared client.
    ProductsApiService();
    explicit ProductsApiService(HttpClient &client);

    // GET "/products": "search" only when not empty (as given, blanks included), then
    // "stockStatus" (always, as given), "page", "limit" 20.
    QCoro::Task<Paginated<Product>> getProducts(int page, QString search, QString stockStatus);
    QCoro::Task<Product> getProduct(QString id);
    // GET "/products/lookup/<code>"; when that attempt fails in any way, the failure is
    // reported and the same attempt runs once more at once: its answer or failure is the
    // caller's.
    QCoro::Task<BarcodeLookupResult> lookupBarcode(QString code);

    // The caller's object goes out as it is, in its key order.
    QCoro::Task<Product> createProduct(OrderedJson body);
    QCoro::Task<Product> updateProduct(QString id, OrderedJson body);
    // The answer is not read.
    QCoro::Task<void> deleteProduct(QString id);

    // {"delta", "type", then "reason" only when given and not empty}; the product is read from
    // the answer's "product" object (absent: {}).
    QCoro::Task<Product> adjustStock(QString id, double delta, QString type);
    QCoro::Task<Product> adjustStock(QString id, double delta, QString type, std::optional<QString> reason);
    // PUT "/products/bulk-update-prices" with {"updates": the entries as given}; the answer is
    // not read.
    QCoro::Task<void> bulkUpdatePrices(QList<OrderedJson> updates);

    // Entries that are not objects are skipped; server order is kept.
    QCoro::Task<QList<ProductBarcode>> getBarcodes(QString productId);
    // {"autoGenerate": true} when the server is to make the code, else {"barcode": code}; then
    // "label" only when given; then "isPrimary", always.
    QCoro::Task<ProductBarcode> addBarcode(QString productId, bool autoGenerate, QString barcode, bool isPrimary);
    QCoro::Task<ProductBarcode> addBarcode(QString productId, bool autoGenerate, QString barcode, bool isPrimary,
                                           std::optional<QString> label);
    // The caller's fields go out as they are (only the changed keys).
    QCoro::Task<ProductBarcode> updateBarcode(QString productId, QString barcodeId, OrderedJson fields);
    QCoro::Task<void> removeBarcode(QString productId, QString barcodeId);

private:
    QCoro::Task<BarcodeLookupResult> lookupOnce(QString path);

    HttpClient &m_client;
};

} // namespace tillora
