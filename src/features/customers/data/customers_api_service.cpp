/*
 * Sends the requests of the customer endpoints and turns their answers into domain objects.
 * Queries and bodies are built here, while shared helpers check that an answer has the expected
 * shape before records are read from it. The directory page and the single customer are left
 * wholly to such helpers; the other calls await the client themselves, so a failure leaves through
 * the returned task.
 */
#include "customers_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_reader.h"
#include "domain/json_writer.h"
#include "domain/malformed_response.h"

#include <QJsonArray>

namespace tillora {

namespace {

const QString kCustomers = QStringLiteral("/customers");

QString customerPath(const QString &id)
{
    // The ledger, sales, update and payment calls all build on this path, so an id is handled by
    // one rule: customer 7's ledger is "/customers/7/ledger".
    return itemPath(kCustomers, id);
}

OrderedJson customerBody(const CustomerInput &customer)
{
    // Shared by create and update. Each key is written even when its text is empty, so an update
    // carries a cleared phone or address instead of leaving it out.
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("name"), customer.name);
    body.insert(QStringLiteral("phone"), customer.phone);
    body.insert(QStringLiteral("address"), customer.address);
    return body;
}

} // namespace

CustomersApiService::CustomersApiService() : m_client(ApiClient::client()) {}

CustomersApiService::CustomersApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<Paginated<Customer>> CustomersApiService::getCustomerPage(int page, QString search)
{
    QueryParams params = pageQuery(page, kPageSize);
    addIfNotEmpty(params, QStringLiteral("search"), search);
    // Not a coroutine: the helper's task is returned as it is, and this frame ends before the
    // answer arrives, so params is moved into the call.
    return readPage<Customer>(m_client, kCustomers, std::move(params), "customers");
}

QCoro::Task<QList<Customer>> CustomersApiService::getCustomers(QString search)
{
    QueryParams params;
    addIfNotEmpty(params, QStringLiteral("search"), search);
    // No page is sent, so customers beyond this limit are reached only through a narrower search.
    params.append({QStringLiteral("limit"), QString::number(kPickerLimit)});
    // Kept in a named task before the await, as in the calls below, because GCC 12 destroys
    // temporaries made inside a co_await expression twice.
    QCoro::Task<ApiResponse> call = m_client.get(kCustomers, params);
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<Customer>(arrayBody(response, "customers"), "customers");
}

QCoro::Task<CustomerStats> CustomersApiService::getStats()
{
    QCoro::Task<ApiResponse> call = m_client.get(kCustomers + QStringLiteral("/stats"));
    const ApiResponse response = co_await std::move(call);
    co_return CustomerStats::fromJson(objectBody(response, "customers/stats"));
}

QCoro::Task<Customer> CustomersApiService::getCustomer(QString id)
{
    return readItem<Customer>(m_client, kCustomers, std::move(id), RequestOptions(), "customers/:id");
}

QCoro::Task<QList<customer::CustomerTransaction>> CustomersApiService::getLedger(QString id)
{
    const QString path = customerPath(id) + QStringLiteral("/ledger");
    QCoro::Task<ApiResponse> call = m_client.get(path);
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<customer::CustomerTransaction>(arrayBody(response, "customers/:id/ledger"),
                                                       "customers/:id/ledger");
}

QCoro::Task<QList<Sale>> CustomersApiService::getCustomerSales(QString id)
{
    const QString path = customerPath(id) + QStringLiteral("/sales");
    QCoro::Task<ApiResponse> call = m_client.get(path);
    const ApiResponse response = co_await std::move(call);
    const QJsonObject body = objectBody(response, "customers/:id/sales");
    // objects() fails a "data" that is not an array, or one holding a non-object.
    QList<Sale> sales;
    // A row that makes Sale::fromJson throw ends the whole call: the caller gets the full list or
    // an exception, not a partial list.
    for (const QJsonObject &row : JsonReader(body).objects(QStringLiteral("data")))
        sales.append(Sale::fromJson(row));
    co_return sales;
}

QCoro::Task<Customer> CustomersApiService::createCustomer(CustomerInput customer)
{
    QCoro::Task<ApiResponse> call = m_client.post(kCustomers, customerBody(customer));
    const ApiResponse response = co_await std::move(call);
    // Read from the answer and not copied from the input, so the caller gets the customer as the
    // server states it.
    co_return Customer::fromJson(objectBody(response, "customers"));
}

QCoro::Task<Customer> CustomersApiService::updateCustomer(QString id, CustomerInput customer)
{
    const QString path = customerPath(id);
    QCoro::Task<ApiResponse> call = m_client.put(path, customerBody(customer));
    const ApiResponse response = co_await std::move(call);
    co_return Customer::fromJson(objectBody(response, "customers/:id"));
}

QCoro::Task<void> CustomersApiService::recordPayment(QString customerId, CustomerPaymentInput payment)
{
    const QString path = customerPath(customerId) + QStringLiteral("/payments");
    OrderedJson body = OrderedJson::object();
    body.insert(QStringLiteral("amount"), payment.amount);
    body.insert(QStringLiteral("paymentMethod"), payment.paymentMethod);
    body.insert(QStringLiteral("notes"), payment.notes);
    // Passed through and not made here: a fresh value on each call would make a retry look like a
    // second payment.
    body.insert(QStringLiteral("offlineSyncId"), payment.offlineSyncId);
    QCoro::Task<ApiResponse> call = m_client.post(path, std::move(body));
    // Awaited although the answer is dropped, so that a failed request still throws to the caller.
    co_await std::move(call);
}

} // namespace tillora
