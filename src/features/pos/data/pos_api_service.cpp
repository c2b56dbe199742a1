/*
 * Carries the till's requests for products, customers, suggestions and barcodes, and turns the
 * answers into domain types. Product lists pass through three layers: getProductsPage() fetches,
 * getProductsRaw() unwraps the array and getProducts() converts each element. Failures take two
 * ways: the single-product lookups report an error and answer none, while the other calls let it
 * reach whoever awaits them. No state is kept between calls beyond the client.
 */
#include "pos_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "core/utils/barcode_rules.h"
#include "domain/clock.h"
#include "domain/json_reader.h"
#include "domain/malformed_response.h"
#include "platform/error_reporter.h"

#include <QLocale>

namespace tillora {

namespace {

// what only names the request in the error text; it has no part in the check.
QJsonObject bodyObject(const ApiResponse &response, const char *what)
{
    if (!response.data.isObject())
        throw MalformedResponseException(QStringLiteral("%1: the answer is not an object").arg(QLatin1String(what)));
    return response.data.toObject();
}

QJsonArray bodyArray(const QJsonValue &value, const char *what)
{
    if (!value.isArray())
        throw MalformedResponseException(QStringLiteral("%1: the answer is not an array").arg(QLatin1String(what)));
    return value.toArray();
}

// All or nothing: one element that is not an object throws away the whole list, so a caller never
// gets a list that is silently shorter. T needs a static fromJson() taking a QJsonObject.
template <typename T> QList<T> readEach(const QJsonArray &array, const char *what)
{
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            throw MalformedResponseException(
                QStringLiteral("%1: an element is not an object").arg(QLatin1String(what)));
        out.append(T::fromJson(item.toObject()));
    }
    return out;
}

QueryParams productQuery(std::optional<bool> isLooseGood, const QString &search)
{
    // The page is fixed at 1, so products beyond the first kProductPageLimit are reached only by
    // narrowing the search.
    QueryParams query{{QStringLiteral("sortBy"), QStringLiteral("popular")},
                      {QStringLiteral("limit"), QString::number(PosApiService::kProductPageLimit)},
                      {QStringLiteral("page"), QStringLiteral("1")}};
    addIfNotEmpty(query, QStringLiteral("search"), search);
    // Three cases: none leaves the key out and so does not filter, while false is sent and asks
    // for the goods that are not loose.
    if (isLooseGood)
        query.append({QStringLiteral("isLooseGood"), *isLooseGood ? QStringLiteral("true") : QStringLiteral("false")});
    return query;
}

} // namespace

PosApiService::PosApiService() : m_client(ApiClient::client()) {}

// Kept as a reference, so the client has to live longer than the service and its running calls.
PosApiService::PosApiService(HttpClient &client) : m_client(client) {}

// Fetches one page. To go on, the caller passes the cursor of the returned page back in; none
// sends no cursor keys at all.
QCoro::Task<ProductSyncPage> PosApiService::syncProductsPage(std::optional<ProductSyncCursor> cursor)
{
    QueryParams query;
    if (cursor) {
        query.append({QStringLiteral("cursorUpdatedAt"), cursor->updatedAt});
        query.append({QStringLiteral("cursorId"), cursor->id});
    }
    RequestOptions options;
    // A sync has to see the server's present state, so the request asks not to be answered from a
    // cache.
    options.extra.noCache = true;
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/products/sync"), query, options);
    const ApiResponse response = co_await std::move(call);
    const JsonReader body(bodyObject(response, "products/sync"));

    ProductSyncPage page;
    page.changed = body.objects(QStringLiteral("changed"));
    // A missing or null list counts as no deletions.
    page.deletedIds = body.stringsOrNull(QStringLiteral("deletedIds")).value_or(QStringList());
    if (const auto next = body.objOrNull(QStringLiteral("cursor"))) {
        const JsonReader c(*next);
        page.cursor = ProductSyncCursor{c.str(QStringLiteral("id")), c.str(QStringLiteral("updatedAt"))};
    }
    // Without the key there is no further page, so a caller that loops on hasMore stops and does
    // not ask for ever.
    page.hasMore = body.flag(QStringLiteral("hasMore"), false);
    co_return page;
}

QCoro::Task<ProductPage> PosApiService::getProductsPage(std::optional<bool> isLooseGood, QString search)
{
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/products"), productQuery(isLooseGood, search));
    const ApiResponse response = co_await std::move(call);
    const QJsonObject body = bodyObject(response, "products");
    // The products sit under "data" in an object, unlike the customers and suggestions, whose
    // answers are bare arrays.
    co_return ProductPage{bodyArray(body.value(QStringLiteral("data")), "products data")};
}

// The elements are handed on as received and unchecked; a malformed one shows up only when
// getProducts() converts it.
QCoro::Task<QJsonArray> PosApiService::getProductsRaw(std::optional<bool> isLooseGood, QString search)
{
    QCoro::Task<ProductPage> call = getProductsPage(isLooseGood, std::move(search));
    const ProductPage page = co_await std::move(call);
    co_return page.data;
}

QCoro::Task<QList<Product>> PosApiService::getProducts(std::optional<bool> isLooseGood, QString search)
{
    QCoro::Task<QJsonArray> call = getProductsRaw(isLooseGood, std::move(search));
    const QJsonArray raw = co_await std::move(call);
    co_return readEach<Product>(raw, "products");
}

QCoro::Task<std::optional<Product>> PosApiService::getProductById(QString id)
{
    return lookup(QStringLiteral("/products/"), std::move(id));
}

QCoro::Task<std::optional<Product>> PosApiService::getProductByBarcode(QString code)
{
    const QString prefix = QStringLiteral("/products/by-barcode/");
    // code is copied and not moved, because it is read again after the wait.
    QCoro::Task<std::optional<Product>> exact = lookup(prefix, code);
    std::optional<Product> found = co_await std::move(exact);
    const std::optional<QString> stored = storedFormOfScan(code);
    // The exact code is tried first, so a product stored under the full scanned code wins. A
    // second request is made only when the first found nothing and the scan has another stored
    // form. A failed first request also answers none, so the second is still tried then.
    if (found || !stored)
        co_return found;
    // The scan of a 12-digit code's sticker carries the check digit the sticker added.
    QCoro::Task<std::optional<Product>> twelve = lookup(prefix, *stored);
    co_return co_await std::move(twelve);
}

QCoro::Task<std::optional<Product>> PosApiService::lookup(QString prefix, QString key)
{
    try {
        // Inside the try: an empty or dot key is refused here, and answers nothing like any
        // other failure.
        const QString path = prefix + pathSegment(key);
        QCoro::Task<ApiResponse> call = m_client.get(path);
        const ApiResponse response = co_await std::move(call);
        // A body that is no object, or one without an id, means no such product and is not
        // reported as an error.
        if (!response.data.isObject())
            co_return std::nullopt;
        const QJsonObject body = response.data.toObject();
        const QJsonValue id = body.value(QStringLiteral("id"));
        if (id.isNull() || id.isUndefined())
            co_return std::nullopt;
        // Conversion happens inside the try as well, so a product that cannot be read is reported
        // and answers none.
        co_return Product::fromJson(body);
    } catch (const std::exception &error) {
        // The report carries the prefix, which tells an id lookup from a barcode lookup, but not
        // the key itself.
        ErrorReporter::report(error, QStringLiteral("PosApiService.lookup ") + prefix);
    }
    co_return std::nullopt;
}

QCoro::Task<QList<Customer>> PosApiService::searchCustomers(QString search)
{
    QueryParams query;
    addIfNotEmpty(query, QStringLiteral("search"), search);
    // The limit is sent even without a search text, so an empty search brings at most
    // kCustomerLimit customers.
    query.append({QStringLiteral("limit"), QString::number(kCustomerLimit)});
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/customers"), query);
    const ApiResponse response = co_await std::move(call);
    co_return readEach<Customer>(bodyArray(response.data, "customers"), "customers");
}

QCoro::Task<Customer> PosApiService::createCustomer(OrderedJson body)
{
    QCoro::Task<ApiResponse> call = m_client.post(QStringLiteral("/customers"), std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return Customer::fromJson(bodyObject(response, "customers"));
}

QCoro::Task<QList<SmartSuggestion>> PosApiService::getSmartSuggestions(QString barcode)
{
    const QueryParams query{{QStringLiteral("barcode"), barcode}};
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/products/smart-suggestions"), query);
    const ApiResponse response = co_await std::move(call);
    co_return readEach<SmartSuggestion>(bodyArray(response.data, "smart-suggestions"), "smart-suggestions");
}

QCoro::Task<void> PosApiService::linkBarcode(QString barcode, QString productId)
{
    // There is no try here: a product id that pathSegment() refuses fails the call before anything
    // is sent, and the caller sees the error.
    const QString path = QStringLiteral("/products/") + pathSegment(productId) + QStringLiteral("/barcodes");
    // The local date is used because around midnight at a month's end the UTC date could put the
    // lot in the wrong month.
    const QDate today = Clock::shared().now().toLocalTime().date();
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("barcode"), barcode);
    body.insert(QStringLiteral("isPrimary"), true);
    body.insert(QStringLiteral("label"), lotLabel(today));
    QCoro::Task<ApiResponse> call = m_client.post(path, std::move(body));
    // The answer's body is ignored; finishing without an exception is the only sign of success.
    co_await std::move(call);
}

QString PosApiService::lotLabel(const QDate &localDate)
{
    // The locale is fixed so that the stored label does not change with the interface language.
    // The day is left out, so all barcodes linked in one month share a label.
    return QStringLiteral("Lot ") + QLocale(QStringLiteral("en_US")).toString(localDate, QStringLiteral("MMM yyyy"));
}

} // namespace tillora
