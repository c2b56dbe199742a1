/*
 * Adds up the outbox rows it is given. queuedTakingsFrom filters by creation time and sums, asking
 * creditDue for the part of each row still owed; creditDue turns an unreadable payload into 0, so
 * one such row does not stop the sum.
 */
#include "queued_takings.h"

#include "platform/error_reporter.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>

#include <exception>

namespace tillora {

namespace {

double creditDue(const OutboxData &row)
{
    QJsonObject payload;
    try {
        payload = row.payload();
    } catch (const std::exception &e) {
        // The id only: the payload itself is the customer's sale.
        ErrorReporter::report(e, QStringLiteral("queuedTakingsFrom row=%1").arg(row.id));
        return 0;
    }
    if (payload.value(QStringLiteral("paymentMethod")) != QJsonValue(QStringLiteral("CREDIT")))
        return 0;
    const QJsonValue customer = payload.value(QStringLiteral("customerId"));
    if (!customer.isString() || customer.toString().isEmpty())
        return 0;
    // A missing "paymentDetails" becomes an empty object, so the cash counts as 0 and the whole
    // total is owed.
    const QJsonValue cash =
        payload.value(QStringLiteral("paymentDetails")).toObject().value(QStringLiteral("cashReceived"));
    const double received = cash.isDouble() ? cash.toDouble() : 0;
    const double due = row.totalAmount - received;
    // A total of 100 with 30 received leaves 70; with 120 received it leaves 0.
    return due > 0 ? due : 0;
}

} // namespace

size_t qHash(const QueuedTakings &takings, size_t seed) noexcept
{
    return qHashMulti(seed, takings.count, takings.total, takings.credit);
}

QueuedTakings queuedTakingsFrom(const QList<OutboxData> &rows, const DateTime &since)
{
    QueuedTakings takings;
    for (const OutboxData &row : rows) {
        if (!since.isNull() && row.createdAt < since)
            continue;
        ++takings.count;
        takings.total += row.totalAmount;
        takings.credit += creditDue(row);
    }
    return takings;
}

} // namespace tillora
