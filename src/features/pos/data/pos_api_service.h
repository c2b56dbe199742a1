#pragma once

#include "core/db/product_cache_data.h"
#include "domain/customer.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "domain/smart_suggestion.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The server's position in the catalogue ordered by last change: the last product seen.
using ProductSyncCursor = ProductCursor;

// One page of the catalogue's delta since a cursor.
struct ProductSyncPage {
    QList<QJsonObject> changed; // product objects, as sent
    QStringList deletedIds;
    std::optional<ProductSyncCursor> cursor;
    bool hasMore = false;
};

// One page of a product listing.
struct ProductPage {
    QJsonArray data; // product objects, as sent
};

// The sale screen's REST client: catalogue delta sync, product search and lookups, customer
// search and creation for checkout, and barcode link suggestions and linking.
//
// Every failure reaches the caller as the HTTP client's exception, except for the two product
// lookups, which answer nothing (and report why). Ids and codes put into a path are one
// percent-encoded segment each; "", "." and ".." are refused before anything is sent.
class PosApiService {
public:
    static constexpr int kProductPageLimit = 100;
    static constexpr int kCustomerLimit = 40;

    // On the shared client.
    PosApiService();
    explicit PosApiService(HttpClient &client);

    // GET "/products/sync", bypassing the response cache; the cursor goes in the query only
    // when there is one.
    QCoro::Task<ProductSyncPage> syncProductsPage(std::optional<ProductSyncCursor> cursor);

    // GET "/products" sorted by popularity, first page of 100; "search" only when not empty,
    // "isLooseGood" only when given.
    QCoro::Task<ProductPage> getProductsPage(std::optional<bool> isLooseGood, QString search);
    QCoro::Task<QJsonArray> getProductsRaw(std::optional<bool> isLooseGood, QString search);
    QCoro::Task<QList<Product>> getProducts(std::optional<bool> isLooseGood, QString search);

    // Nothing when the answer has no "id", and on any failure (reported).
    QCoro::Task<std::optional<Product>> getProductById(QString id);
    QCoro::Task<std::optional<Product>> getProductByBarcode(QString code);

    // GET "/customers": "search" only when not empty, at most 40.
    QCoro::Task<QList<Customer>> searchCustomers(QString search);
    // POST "/customers" with the body as given.
    QCoro::Task<Customer> createCustomer(OrderedJson body);

    // GET "/products/smart-suggestions" for a scanned code.
    QCoro::Task<QList<SmartSuggestion>> getSmartSuggestions(QString barcode);
    // POST "/products/<productId>/barcodes": the code becomes the product's primary barcode,
    // labelled with the month it was linked ("Lot Mar 2026", device's local date).
    QCoro::Task<void> linkBarcode(QString barcode, QString productId);

    // The label linkBarcode sends for a device-local date.
    static QString lotLabel(const QDate &localDate);

private:
    QCoro::Task<std::optional<Product>> lookup(QString prefix, QString key);

    HttpClient &m_client;
};

} // namespace tillora
