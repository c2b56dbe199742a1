#pragma once

#include <QJsonArray>

namespace tillora::testing {

class FakeBackend;

// Registers the demo shop's product list and editing routes over one catalogue that the
// requests change while the back-end runs: GET "/products" (search, stockStatus, page, limit,
// with the figures in "meta"), one product, create, update, delete, stock adjustment, bulk
// prices, a product's barcodes, and the barcode look-up. Replaces earlier routes of them.
void seedDemoProducts(FakeBackend &backend);
// The same with more products after the demo shop's own (the promoted ones of the demo).
void seedDemoProducts(FakeBackend &backend, const QJsonArray &extraProducts);

} // namespace tillora::testing
