#pragma once

#include "domain/date_time.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// One row of the outbox: a write (sale, stock purchase, expense) the client owes the server.
// Times are whole seconds (the database keeps no fraction).
struct OutboxData {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString endpoint MEMBER endpoint)
    Q_PROPERTY(QString offlineSyncId MEMBER offlineSyncId)
    Q_PROPERTY(QString storeId MEMBER storeId)
    Q_PROPERTY(double totalAmount MEMBER totalAmount)
    Q_PROPERTY(QDateTime createdAt READ createdAtValue)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(qint64 retryCount MEMBER retryCount)
    Q_PROPERTY(QString provisionalReceipt READ provisionalReceipt)

public:
    qint64 id = 0;
    QString kind;
    QString endpoint;
    QString offlineSyncId;
    QString storeId;
    QString payloadJson;
    double totalAmount = 0;
    DateTime createdAt;
    QString status;
    qint64 retryCount = 0;
    std::optional<DateTime> lastAttemptAt;
    std::optional<QString> receiptNumber;
    std::optional<QString> conflictsJson;

    // payloadJson as an object: the body the sync engine posts. Throws
    // MalformedResponseException when the stored text is not a JSON object.
    QJsonObject payload() const;
    // "T" followed by the row id: the receipt number shown until the server gives one.
    QString provisionalReceipt() const;
    // The server's conflict texts: a stored JSON array gives its elements as text; null, bad
    // JSON or any other value gives an empty list.
    QStringList conflicts() const;

    // "OutboxData(id: 7, kind: sale, …)", fields in column order; null as "null".
    QString toString() const;

    QDateTime createdAtValue() const { return createdAt.toUtc(); }

    friend bool operator==(const OutboxData &, const OutboxData &) = default;
};

size_t qHash(const OutboxData &row, size_t seed = 0) noexcept;

} // namespace tillora

Q_DECLARE_METATYPE(tillora::OutboxData)
