/*
 * Turns calls about purchases, payments and suppliers into HTTP requests and their JSON answers
 * into domain objects. A method builds its path and its query or body, then either awaits the
 * client and parses the answer itself or hands the whole job to the shared page and item readers.
 * Parameters are taken by value so that a coroutine owns them while it is suspended. After a wait
 * the code here reads only locals, not the service's own member. Writes that return nothing are
 * awaited too, because that is how a failed request reaches the caller as an exception.
 */
#include "purchases_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_reader.h"
#include "domain/json_writer.h"
#include "domain/malformed_response.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tillora {

namespace {

const QString kPurchases = QStringLiteral("/stock-purchases");
const QString kSuppliers = QStringLiteral("/suppliers");

// Reserves for the whole array, though the list ends up shorter when entries are skipped. An
// exception from T::fromJson is not caught, so one malformed object fails the whole list.
template <typename T> QList<T> objectsOf(const QJsonArray &array)
{
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue &entry : array) {
        if (entry.isObject())
            out.append(T::fromJson(entry.toObject()));
    }
    return out;
}

// A number under key, 0 when absent or null; anything else present is a malformed answer.
double numberOrZero(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = body.value(key);
    if (value.isUndefined() || value.isNull())
        return 0;
    // A number sent as text, such as "12", is refused here rather than converted, so a changed
    // answer does not pass as a payment of 0.
    if (!value.isDouble())
        throw MalformedResponseException(QStringLiteral("bulk payment: \"%1\" is not a number").arg(key));
    return value.toDouble();
}

// Every path to a single purchase, its payments included, starts here, so the id goes through
// itemPath each time; joining it by hand would skip that treatment.
QString purchasePath(const QString &id)
{
    return itemPath(kPurchases, id);
}

QString supplierPath(const QString &id)
{
    return itemPath(kSuppliers, id);
}

} // namespace

PurchasesApiService::PurchasesApiService() : m_client(ApiClient::client()) {}

PurchasesApiService::PurchasesApiService(HttpClient &client) : m_client(client) {}

// Not a coroutine itself: it fills the parameters and returns the task of readPage, so the query
// is read before this method returns.
QCoro::Task<Paginated<StockPurchase>> PurchasesApiService::getPurchases(PurchaseListQuery query)
{
    QueryParams params = pageQuery(query.page, query.limit);
    addDateRange(params, query.from, query.to);
    addIfGiven(params, QStringLiteral("paymentStatus"), query.paymentStatus);
    addIfGiven(params, QStringLiteral("supplierId"), query.supplierId);
    // An absent search becomes an empty string here, and both are then left out.
    addIfNotEmpty(params, QStringLiteral("search"), query.search.value_or(QString()));
    // The flag is sent only when set; false leaves the parameter out instead of sending "false".
    if (query.due)
        params.append({QStringLiteral("due"), QStringLiteral("true")});
    return readPage<StockPurchase>(m_client, kPurchases, std::move(params), "stock-purchases");
}

QCoro::Task<StockPurchaseSummary> PurchasesApiService::getSummary(PurchaseSummaryQuery query)
{
    // Lives in the coroutine frame, so it outlasts the request even while this method is
    // suspended.
    QueryParams params;
    addDateRange(params, query.from, query.to);
    QCoro::Task<ApiResponse> call = m_client.get(kPurchases + QStringLiteral("/summary"), params);
    const ApiResponse response = co_await std::move(call);
    co_return StockPurchaseSummary::fromJson(objectBody(response, "stock-purchases/summary"));
}

QCoro::Task<QStringList> PurchasesApiService::getVendorNames()
{
    QCoro::Task<ApiResponse> call = m_client.get(kPurchases + QStringLiteral("/vendors"));
    const ApiResponse response = co_await std::move(call);
    QStringList names;
    // The answer is complete by now and the loop does not suspend, so the names keep the order of
    // the array.
    for (const QJsonValue &entry : arrayBody(response, "stock-purchases/vendors"))
        names.append(JsonReader::valueText(entry));
    co_return names;
}

QCoro::Task<std::optional<DuplicateInvoice>> PurchasesApiService::findDuplicateInvoice(QString invoiceNumber,
                                                                                       QString vendorName)
{
    // The invoice number goes out even when empty, while an empty vendor name is dropped and the
    // search then runs on the number alone.
    QueryParams params{{QStringLiteral("invoiceNumber"), invoiceNumber}};
    addIfNotEmpty(params, QStringLiteral("vendorName"), vendorName);
    QCoro::Task<ApiResponse> call = m_client.get(kPurchases + QStringLiteral("/duplicate-invoice"), params);
    const ApiResponse response = co_await std::move(call);
    // A null body is the ordinary answer for no duplicate, so anything but an object yields
    // nullopt instead of an exception.
    if (!response.data.isObject())
        co_return std::nullopt;
    co_return DuplicateInvoice::fromJson(response.data.toObject());
}

QCoro::Task<StockPurchaseDetail> PurchasesApiService::getPurchaseDetail(QString id)
{
    return readItem<StockPurchaseDetail>(m_client, kPurchases, std::move(id), RequestOptions(), "stock-purchases/:id");
}

QCoro::Task<StockPurchaseDetail> PurchasesApiService::getPurchaseDetailFresh(QString id)
{
    RequestOptions options;
    // The only difference from getPurchaseDetail: path and error label are the same, and this
    // option alone asks for a new read.
    options.extra.refresh = true;
    return readItem<StockPurchaseDetail>(m_client, kPurchases, std::move(id), std::move(options),
                                         "stock-purchases/:id");
}

// The answer is dropped, but the await must stay: it makes the returned task finish after the
// request does and carries its exception.
QCoro::Task<void> PurchasesApiService::createPurchase(OrderedJson payload)
{
    QCoro::Task<ApiResponse> call = m_client.post(kPurchases, std::move(payload));
    co_await std::move(call);
}

QCoro::Task<void> PurchasesApiService::updatePurchase(QString id, OrderedJson changes)
{
    QCoro::Task<ApiResponse> call = m_client.put(purchasePath(id), std::move(changes));
    co_await std::move(call);
}

QCoro::Task<void> PurchasesApiService::deletePurchase(QString id)
{
    QCoro::Task<ApiResponse> call = m_client.del(purchasePath(id));
    co_await std::move(call);
}

QCoro::Task<void> PurchasesApiService::recordPayment(QString purchaseId, PurchasePaymentInput payment)
{
    // Built before the body, so an id that is refused ends the call before anything else is done.
    const QString path = purchasePath(purchaseId) + QStringLiteral("/payments");
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("amount"), payment.amount);
    body.insert(QStringLiteral("paymentMethod"), payment.paymentMethod);
    if (!payment.notes.isEmpty())
        body.insert(QStringLiteral("notes"), payment.notes);
    // An absent list and an empty one are treated alike: the key is left out, and the payment goes
    // out as one amount for the purchase. With lines of 30 and 12.5 the body carries a two-entry
    // array beside the amount, each figure sent as given.
    if (payment.allocations && !payment.allocations->isEmpty()) {
        OrderedJson list = OrderedJson::array();
        for (const PurchasePaymentAllocationInput &a : *payment.allocations)
            list.append(OrderedJson::object(
                {{QStringLiteral("purchaseItemId"), a.purchaseItemId}, {QStringLiteral("amount"), a.amount}}));
        body.insert(QStringLiteral("allocations"), list);
    }
    // Sent in every case, unlike the notes. A retry has to pass the same value again, since no id
    // is created here.
    body.insert(QStringLiteral("offlineSyncId"), payment.offlineSyncId);
    QCoro::Task<ApiResponse> call = m_client.post(path, std::move(body));
    co_await std::move(call);
}

QCoro::Task<void> PurchasesApiService::deletePayment(QString purchaseId, QString paymentId)
{
    // Both ids are encoded separately, the second through pathSegment because it follows a fixed
    // part that itemPath does not add.
    const QString path = purchasePath(purchaseId) + QStringLiteral("/payments/") + pathSegment(paymentId);
    QCoro::Task<ApiResponse> call = m_client.del(path);
    co_await std::move(call);
}

QCoro::Task<BulkPayResult> PurchasesApiService::bulkPay(QStringList purchaseIds, QString paymentMethod)
{
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("purchaseIds"), OrderedJson::strings(purchaseIds));
    body.insert(QStringLiteral("paymentMethod"), paymentMethod);
    QCoro::Task<ApiResponse> call = m_client.post(kPurchases + QStringLiteral("/payments/bulk"), std::move(body));
    const ApiResponse response = co_await std::move(call);
    const QJsonObject answer = objectBody(response, "stock-purchases/payments/bulk");
    BulkPayResult result;
    // Truncated toward zero, as the count of purchases paid is whole.
    result.paidCount = qint64(numberOrZero(answer, QStringLiteral("paidCount")));
    // Kept as a fraction, unlike the count: an answer of 3 and 120.75 gives exactly those, and an
    // answer without either key gives 0 and 0.
    result.totalPaid = numberOrZero(answer, QStringLiteral("totalPaid"));
    co_return result;
}

QCoro::Task<QList<Supplier>> PurchasesApiService::getSuppliers()
{
    QCoro::Task<ApiResponse> call = m_client.get(kSuppliers);
    const ApiResponse response = co_await std::move(call);
    co_return objectsOf<Supplier>(arrayBody(response, "suppliers"));
}

QCoro::Task<Supplier> PurchasesApiService::getSupplier(QString id)
{
    return readItem<Supplier>(m_client, kSuppliers, std::move(id), RequestOptions(), "suppliers/:id");
}

QCoro::Task<QList<SupplierProduct>> PurchasesApiService::getSupplierProducts(QString supplierId)
{
    QCoro::Task<ApiResponse> call = m_client.get(supplierPath(supplierId) + QStringLiteral("/products"));
    const ApiResponse response = co_await std::move(call);
    co_return objectsOf<SupplierProduct>(arrayBody(response, "suppliers/:id/products"));
}

QCoro::Task<Supplier> PurchasesApiService::createSupplier(SupplierInput supplier)
{
    OrderedJson body = OrderedJson::object();
    // The name is sent even when empty; no check is made here.
    body.insert(QStringLiteral("name"), supplier.name);
    if (!supplier.phone.isEmpty())
        body.insert(QStringLiteral("phone"), supplier.phone);
    if (!supplier.notes.isEmpty())
        body.insert(QStringLiteral("notes"), supplier.notes);
    QCoro::Task<ApiResponse> call = m_client.post(kSuppliers, std::move(body));
    const ApiResponse response = co_await std::move(call);
    // The result is read from the server's answer, not from the input, so it carries what the
    // server stored, such as the new id.
    co_return Supplier::fromJson(objectBody(response, "suppliers"));
}

QCoro::Task<Supplier> PurchasesApiService::updateSupplier(QString id, SupplierInput supplier)
{
    const QString path = supplierPath(id);
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("name"), supplier.name);
    // A default OrderedJson is written as null. Leaving the key out, as createSupplier does, would
    // not tell the server to clear an old value.
    body.insert(QStringLiteral("phone"), supplier.phone.isEmpty() ? OrderedJson() : OrderedJson(supplier.phone));
    body.insert(QStringLiteral("notes"), supplier.notes.isEmpty() ? OrderedJson() : OrderedJson(supplier.notes));
    QCoro::Task<ApiResponse> call = m_client.put(path, std::move(body));
    const ApiResponse response = co_await std::move(call);
    co_return Supplier::fromJson(objectBody(response, "suppliers/:id"));
}

} // namespace tillora
