#pragma once

#include <QCoroTask>

namespace tillora {

// Where an app-review prompt would hook in after completed sales. There is no prompt: a
// recorded sale completes at once and changes nothing.
class ReviewService {
public:
    QCoro::Task<void> recordSale();
};

} // namespace tillora
