#pragma once

#include "core/db/outbox_data.h"
#include "domain/date_time.h"

#include <QList>

#include <cstddef>

namespace tillora {

// The sales of the shop day that still wait in the outbox, as the home dashboard sums them:
// how many, how much, and how much of it customers owe on credit.
struct QueuedTakings {
    int count = 0;
    double total = 0;
    double credit = 0;

    friend bool operator==(const QueuedTakings &, const QueuedTakings &) = default;
};

size_t qHash(const QueuedTakings &takings, size_t seed = 0) noexcept;

// Sums the rows created at or after since (as instants; a null since keeps every row):
// count, the sum of their total_amount, and the credit due of each. A row's credit due is
// total_amount less the cash received ("paymentDetails"."cashReceived" when it is a number,
// else 0), floored at 0, for a payload with "paymentMethod" "CREDIT" and a non-empty text
// "customerId"; 0 for any other payload. A payload that is not a JSON object is reported to
// ErrorReporter and counts no credit; the row still counts and adds its total. Never throws.
QueuedTakings queuedTakingsFrom(const QList<OutboxData> &rows, const DateTime &since);

} // namespace tillora
