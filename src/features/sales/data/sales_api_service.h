#pragma once

#include "domain/paginated.h"
#include "domain/sale.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The REST client of the sales endpoints: a page of sales, one sale, voiding a sale. Stateless
// over the shared HTTP client; nothing is caught. A sale id is one percent-encoded path
// segment ("", "." and ".." are refused before anything is sent): the detail route hands over a
// decoded id, and "a/../void" must never reach another endpoint with the user's token.
class SalesApiService {
public:
    SalesApiService();
    explicit SalesApiService(HttpClient &client);

    // GET "/sales": "page", "limit", then "search" when not empty, "status" only when it is
    // exactly "COMPLETED" or "VOIDED", then "from" and "to" when given.
    QCoro::Task<Paginated<Sale>> getSales(int limit);
    QCoro::Task<Paginated<Sale>> getSales(int limit, int page);
    QCoro::Task<Paginated<Sale>> getSales(int limit, int page, QString search, QString status,
                                          std::optional<QString> from, std::optional<QString> to);
    // An empty answer reads as {} and so fails on the sale's required keys.
    QCoro::Task<Sale> getSale(QString id);
    // The same past the response cache, and without sharing a request still on its way: what
    // the server holds now (after a void, an older GET in flight would still read completed).
    QCoro::Task<Sale> getSaleFresh(QString id);
    // PATCH "/sales/<id>/void" without a body. Voiding names the sale, so a repeated request
    // voids the same sale: the server answers it as already voided, never a second time.
    QCoro::Task<void> voidSale(QString id);

private:
    HttpClient &m_client;
};

} // namespace tillora
