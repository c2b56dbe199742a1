#pragma once

#include "domain/customer.h"
#include "domain/paginated.h"
#include "domain/sale.h"

#include <QList>
#include <QString>

#include <QCoroTask>

namespace tillora {

class HttpClient;

// A customer as the customer form writes it: every text sent exactly as given.
struct CustomerInput {
    QString name;
    QString phone;
    QString address;
};

// One payment against a customer's due. The caller keeps one `offlineSyncId` across the
// retries of one payment and takes a new one only after a success, so the server records a
// repeated delivery once.
struct CustomerPaymentInput {
    double amount = 0;
    QString paymentMethod;
    QString offlineSyncId;
    QString notes; // sent as "" when there is none
};

// The REST client of the customer endpoints. Stateless over the shared HTTP client: every user
// makes its own instance. Nothing is caught, sorted or filtered here; failures reach the caller
// as the client's exceptions, broken answers as MalformedResponseException. A customer id is
// one percent-encoded path segment ("", "." and ".." are refused before anything is sent), so
// no id can carry the token and the store header to another endpoint.
class CustomersApiService {
public:
    static constexpr int kPageSize = 10;
    static constexpr int kPickerLimit = 40;

    CustomersApiService();
    explicit CustomersApiService(HttpClient &client);

    // The directory: "page", "limit" = 10, then "search" when not empty (untrimmed).
    QCoro::Task<Paginated<Customer>> getCustomerPage(int page, QString search);
    // The picker: "search" when not empty (untrimmed), then "limit" = 40.
    QCoro::Task<QList<Customer>> getCustomers(QString search);
    QCoro::Task<CustomerStats> getStats();
    QCoro::Task<Customer> getCustomer(QString id);
    QCoro::Task<QList<customer::CustomerTransaction>> getLedger(QString id);
    // The sales of "data"; a missing body or a missing or null "data" is no sales.
    QCoro::Task<QList<Sale>> getCustomerSales(QString id);
    // Body "name", "phone", "address"; the store travels in the client's store header.
    QCoro::Task<Customer> createCustomer(CustomerInput customer);
    QCoro::Task<Customer> updateCustomer(QString id, CustomerInput customer);
    // Body "amount", "paymentMethod", "notes", "offlineSyncId"; the answer is not read.
    QCoro::Task<void> recordPayment(QString customerId, CustomerPaymentInput payment);

private:
    HttpClient &m_client;
};

} // namespace tillora
