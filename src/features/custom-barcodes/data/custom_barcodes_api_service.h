#pragma once

#include "domain/custom_barcode_row.h"
#include "domain/paginated.h"

#include <QString>

#include <QCoroTask>

namespace tillora {

class HttpClient;

// The REST client of the store's custom-barcode list. It holds only the shared HTTP client:
// every user makes its own instance. Nothing is caught here.
class CustomBarcodesApiService {
public:
    static constexpr int kPageSize = 20;

    // On the shared client.
    CustomBarcodesApiService();
    explicit CustomBarcodesApiService(HttpClient &client);

    // GET "/products/custom-barcodes" with "search" (only when not empty, as typed), "page",
    // "limit" 20. An empty answer reads as {}; one unreadable row fails the whole page.
    QCoro::Task<Paginated<CustomBarcodeRow>> getCustomBarcodes(int page, QString search);

private:
    HttpClient &m_client;
};

} // namespace tillora
