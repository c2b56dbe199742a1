#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// How a recorded sale says it was paid: nothing, cash received and change, or the
// transaction id of a non-cash payment. Cash and transfer details are only ever read from a
// sale (fromJson); the empty kind is none().
class PaymentDetails {
    Q_GADGET
    Q_PROPERTY(Kind kind READ kind CONSTANT)
    Q_PROPERTY(QVariant cashReceived READ qmlCashReceived CONSTANT)
    Q_PROPERTY(QVariant change READ qmlChange CONSTANT)
    Q_PROPERTY(QString txnId READ txnId CONSTANT)

public:
    enum class Kind { None, Cash, Transfer };
    Q_ENUM(Kind)

    PaymentDetails() = default; // no details
    static const PaymentDetails &none();
    // No object: no details. A non-empty "txnId" (a number counts as its text): a transfer.
    // Otherwise a present "cashReceived" or "change" key, even holding null: cash.
    static PaymentDetails fromJson(const std::optional<QJsonObject> &json);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    bool isCash() const { return m_kind == Kind::Cash; }
    bool isTransfer() const { return m_kind == Kind::Transfer; }
    // Cash only; none for the other kinds.
    std::optional<double> cashReceived() const { return m_cashReceived; }
    std::optional<double> change() const { return m_change; }
    // Transfer only; empty for the other kinds.
    QString txnId() const { return m_txnId; }

    bool operator==(const PaymentDetails &) const = default;

private:
    QVariant qmlCashReceived() const { return gadgetValue(m_cashReceived); }
    QVariant qmlChange() const { return gadgetValue(m_change); }

    Kind m_kind = Kind::None;
    std::optional<double> m_cashReceived;
    std::optional<double> m_change;
    QString m_txnId;
};

} // namespace tillora
