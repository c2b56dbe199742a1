#pragma once

#include <QDate>
#include <QJsonArray>

namespace tillora::testing {

class FakeBackend;

// Three more demo products with promo prices, their windows whole shop days around `today`:
// one running, one starting later, one already ended.
QJsonArray demoPromotedProducts(const QDate &today);

// The demo catalogue's routes (seedDemoProducts) with the promoted products added, windows set
// from the day the back-end starts.
void seedDemoPromotions(FakeBackend &backend);

} // namespace tillora::testing
