/*
 * Sorts a sale's payment record into one of three kinds by testing the transfer id first and the
 * cash keys second.
 */
#include "payment_details.h"

#include "json_reader.h"

namespace tillora {

// The shared instance is built on first use and lives until the program ends, so the reference
// stays valid.
const PaymentDetails &PaymentDetails::none()
{
    static const PaymentDetails empty;
    return empty;
}

PaymentDetails PaymentDetails::fromJson(const std::optional<QJsonObject> &json)
{
    if (!json)
        return none();
    const JsonReader r(*json);
    PaymentDetails d;
    // A transfer wins: with "txnId" "T1" and "change" 5, the change is ignored.
    if (const auto txnId = r.textOrNull(QStringLiteral("txnId")); txnId && !txnId->isEmpty()) {
        d.m_kind = Kind::Transfer;
        d.m_txnId = *txnId;
        return d;
    }
    // Presence decides here, not the value: {"change": null} is still a cash payment.
    if (r.hasKey(QStringLiteral("cashReceived")) || r.hasKey(QStringLiteral("change"))) {
        d.m_kind = Kind::Cash;
        d.m_cashReceived = r.dblOrNull(QStringLiteral("cashReceived"));
        d.m_change = r.dblOrNull(QStringLiteral("change"));
        return d;
    }
    return none();
}

} // namespace tillora
