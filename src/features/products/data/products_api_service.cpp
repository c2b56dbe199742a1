/*
 * Builds the product requests, sends them through the shared HttpClient and turns the answers into
 * records. Paths grow from kProducts through productPath and barcodesPath, so ids are encoded in
 * one place. Most calls are coroutines that take their arguments by value, because a reference
 * could dangle once the caller has moved on while the request waits. The client is held by
 * reference and must outlive the service, and the service must outlive a running look-up, which
 * uses it again for the second attempt.
 */
#include "products_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_type_error.h"
#include "domain/malformed_response.h"
#include "platform/error_reporter.h"

#include <QJsonArray>
#include <QJsonValue>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

const QString kProducts = QStringLiteral("/products");

QString productPath(const QString &id)
{
    return itemPath(kProducts, id);
}

// For the product "p1" this gives "/products/p1/barcodes".
QString barcodesPath(const QString &productId)
{
    return productPath(productId) + QStringLiteral("/barcodes");
}

// A text, null or absent; anything else is a type error.
std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // Absent and null both become "no value", but an empty text stays a present, empty value.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonTypeError(QStringLiteral("barcode look-up: \"%1\" is not a text").arg(key));
    return value.toString();
}

} // namespace

BarcodeLookupResult BarcodeLookupResult::fromJson(const QJsonObject &json)
{
    const QJsonValue found = json.value(QStringLiteral("found"));
    // The flag does not reach the result, yet a wrong type such as "yes" still fails the whole
    // look-up instead of passing as a valid answer.
    if (!found.isUndefined() && !found.isNull() && !found.isBool())
        throw JsonTypeError(QStringLiteral("barcode look-up: \"found\" is not a flag"));
    const QJsonValue dataValue = json.value(QStringLiteral("data"));
    // Stays empty when "data" is null or absent, so the four reads below give no value without a
    // special case. An answer with only "source" and a "name" inside "data" fills those two and
    // leaves the rest unset.
    QJsonObject data;
    if (dataValue.isObject())
        data = dataValue.toObject();
    else if (!dataValue.isUndefined() && !dataValue.isNull())
        throw JsonTypeError(QStringLiteral("barcode look-up: \"data\" is not an object"));
    BarcodeLookupResult result;
    result.source = optionalText(json, QStringLiteral("source"));
    result.productId = optionalText(data, QStringLiteral("productId"));
    result.name = optionalText(data, QStringLiteral("name"));
    result.brand = optionalText(data, QStringLiteral("brand"));
    result.category = optionalText(data, QStringLiteral("category"));
    return result;
}

ProductsApiService::ProductsApiService() : m_client(ApiClient::client()) {}

ProductsApiService::ProductsApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<Paginated<Product>> ProductsApiService::getProducts(int page, QString search, QString stockStatus)
{
    QueryParams query;
    // Page 2 with an empty search and the status "all" asks for stockStatus=all, page=2 and
    // limit=20, in that order.
    addIfNotEmpty(query, QStringLiteral("search"), search);
    query.append({QStringLiteral("stockStatus"), stockStatus});
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("limit"), QString::number(kPageSize)});
    return readPage<Product>(m_client, kProducts, std::move(query), "products");
}

QCoro::Task<Product> ProductsApiService::getProduct(QString id)
{
    // Not a coroutine itself: it passes on the task of readItem, so the id is moved and no extra
    // frame is needed.
    return readItem<Product>(m_client, kProducts, std::move(id), RequestOptions(), "product");
}

// One attempt, request and reading together, so that lookupBarcode also repeats when the answer
// arrives but cannot be read.
QCoro::Task<BarcodeLookupResult> ProductsApiService::lookupOnce(QString path)
{
    QCoro::Task<ApiResponse> call = m_client.get(path);
    const ApiResponse response = co_await std::move(call);
    co_return BarcodeLookupResult::fromJson(objectBody(response, "barcode look-up"));
}

QCoro::Task<BarcodeLookupResult> ProductsApiService::lookupBarcode(QString code)
{
    // Built before the try block, so a code refused as a path segment fails at once and is neither
    // reported here nor tried again.
    const QString path = kProducts + QStringLiteral("/lookup/") + pathSegment(code);
    try {
        QCoro::Task<BarcodeLookupResult> first = lookupOnce(path);
        co_return co_await std::move(first);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductsApiService.lookupBarcode"));
    }
    // The second attempt stands after the handler because C++ does not allow co_await inside a
    // catch block. Its own failure is not caught, so it reaches the caller.
    QCoro::Task<BarcodeLookupResult> second = lookupOnce(path);
    co_return co_await std::move(second);
}

QCoro::Task<Product> ProductsApiService::createProduct(OrderedJson body)
{
    QCoro::Task<ApiResponse> call = m_client.post(kProducts, std::move(body));
    const ApiResponse response = co_await std::move(call);
    // The product returned is the one in the server's answer, not the body that was sent.
    co_return Product::fromJson(objectBody(response, "product"));
}

QCoro::Task<Product> ProductsApiService::updateProduct(QString id, OrderedJson body)
{
    const QString path = productPath(id);
    QCoro::Task<ApiResponse> call = m_client.put(path, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return Product::fromJson(objectBody(response, "product"));
}

QCoro::Task<void> ProductsApiService::deleteProduct(QString id)
{
    const QString path = productPath(id);
    QCoro::Task<ApiResponse> call = m_client.del(path);
    co_await std::move(call);
}

QCoro::Task<Product> ProductsApiService::adjustStock(QString id, double delta, QString type)
{
    // Passing nullopt explicitly picks the overload with a reason, so both forms share one
    // request.
    return adjustStock(std::move(id), delta, std::move(type), std::nullopt);
}

QCoro::Task<Product> ProductsApiService::adjustStock(QString id, double delta, QString type,
                                                     std::optional<QString> reason)
{
    const QString path = productPath(id) + QStringLiteral("/stock-adjustment");
    // delta is a change to the stock, not the new level: -2 asks for two fewer.
    OrderedJson body = OrderedJson::object({{QStringLiteral("delta"), delta}, {QStringLiteral("type"), type}});
    // An empty reason is treated like a missing one, so the key is left out.
    if (reason && !reason->isEmpty())
        body.insert(QStringLiteral("reason"), *reason);
    QCoro::Task<ApiResponse> call = m_client.post(path, std::move(body));
    const ApiResponse response = co_await std::move(call);
    const QJsonValue product = objectBody(response, "stock adjustment").value(QStringLiteral("product"));
    // This check is needed because toObject() turns a list or a text into {} without complaint,
    // which would hide the wrong shape. Null and absent pass and are left to Product::fromJson.
    if (!product.isUndefined() && !product.isNull() && !product.isObject())
        throw MalformedResponseException(QStringLiteral("stock adjustment: \"product\" is not an object"));
    co_return Product::fromJson(product.toObject());
}

QCoro::Task<void> ProductsApiService::bulkUpdatePrices(QList<OrderedJson> updates)
{
    // The entries are wrapped in one object and sent in a single request, in the order of the
    // list.
    OrderedJson body = OrderedJson::object({{QStringLiteral("updates"), OrderedJson::array(updates)}});
    const QString path = kProducts + QStringLiteral("/bulk-update-prices");
    QCoro::Task<ApiResponse> call = m_client.put(path, std::move(body));
    co_await std::move(call);
}

QCoro::Task<QList<ProductBarcode>> ProductsApiService::getBarcodes(QString productId)
{
    const QString path = barcodesPath(productId);
    QCoro::Task<ApiResponse> call = m_client.get(path);
    const ApiResponse response = co_await std::move(call);
    QList<ProductBarcode> barcodes;
    // No content means a product without barcodes, while any other answer that is not a list is an
    // error.
    if (response.data.isNull() || response.data.isUndefined())
        co_return barcodes;
    if (!response.data.isArray())
        throw MalformedResponseException(QStringLiteral("barcodes: the answer is not a list"));
    for (const QJsonValue &entry : response.data.toArray()) {
        if (entry.isObject())
            barcodes.append(ProductBarcode::fromJson(entry.toObject()));
    }
    co_return barcodes;
}

QCoro::Task<ProductBarcode> ProductsApiService::addBarcode(QString productId, bool autoGenerate, QString barcode,
                                                           bool isPrimary)
{
    return addBarcode(std::move(productId), autoGenerate, std::move(barcode), isPrimary, std::nullopt);
}

QCoro::Task<ProductBarcode> ProductsApiService::addBarcode(QString productId, bool autoGenerate, QString barcode,
                                                           bool isPrimary, std::optional<QString> label)
{
    const QString path = barcodesPath(productId);
    OrderedJson body = OrderedJson::object();
    // With autoGenerate the barcode argument is ignored, so the request never carries both keys.
    if (autoGenerate)
        body.insert(QStringLiteral("autoGenerate"), true);
    else
        body.insert(QStringLiteral("barcode"), barcode);
    // Unlike the reason in adjustStock, an empty label is sent as it is; only a missing one is
    // left out.
    if (label)
        body.insert(QStringLiteral("label"), *label);
    body.insert(QStringLiteral("isPrimary"), isPrimary);
    QCoro::Task<ApiResponse> call = m_client.post(path, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return ProductBarcode::fromJson(objectBody(response, "barcode"));
}

QCoro::Task<ProductBarcode> ProductsApiService::updateBarcode(QString productId, QString barcodeId, OrderedJson fields)
{
    // Both ids go into the path, as in "/products/p1/barcodes/b2", so the barcode is addressed
    // under its product.
    const QString path = itemPath(barcodesPath(productId), barcodeId);
    QCoro::Task<ApiResponse> call = m_client.patch(path, std::move(fields));
    const ApiResponse response = co_await std::move(call);
    co_return ProductBarcode::fromJson(objectBody(response, "barcode"));
}

QCoro::Task<void> ProductsApiService::removeBarcode(QString productId, QString barcodeId)
{
    const QString path = itemPath(barcodesPath(productId), barcodeId);
    QCoro::Task<ApiResponse> call = m_client.del(path);
    co_await std::move(call);
}

} // namespace tillora
