/*
 * Reads the JSON texts held in an outbox row and turns the row into text and a hash value. The two
 * readers treat bad text differently: payload() throws, while conflicts() falls back to an empty
 * list. Neither keeps what it parsed, so every call parses the stored text again.
 */
#include "outbox_data.h"

#include "domain/json_reader.h"
#include "domain/malformed_response.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace tillora {

namespace {

QString timeText(const DateTime &time)
{
    return time.isNull() ? QStringLiteral("null") : time.toIsoString();
}

// Calls text only when a value is present, so the callback never has to deal with an absent one.
template <typename T> QString orNull(const std::optional<T> &value, auto &&text)
{
    return value ? text(*value) : QStringLiteral("null");
}

size_t hashTime(const DateTime &time, size_t seed)
{
    // The null flag goes in beside the 0, so a null time and the epoch itself feed different input
    // to the hash.
    return qHashMulti(seed, time.isNull(), time.isNull() ? 0 : time.toMSecsSinceEpoch(), time.microsecond());
}

} // namespace

QJsonObject OutboxData::payload() const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(payloadJson.toUtf8(), &error);
    // Valid JSON is not enough: "[]" parses without an error and is still refused, because only an
    // object can be returned here.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw MalformedResponseException(QStringLiteral("payload_json of outbox row %1 is not a JSON object").arg(id));
    return doc.object();
}

QString OutboxData::provisionalReceipt() const
{
    return QStringLiteral("T%1").arg(id);
}

QStringList OutboxData::conflicts() const
{
    if (!conflictsJson)
        return {};
    // Wrapped, so that a stored scalar is read as well (QJsonDocument takes only arrays and
    // objects at the top).
    const QJsonDocument doc = QJsonDocument::fromJson("[" + conflictsJson->toUtf8() + "]");
    // A stored ["a","b"] becomes [["a","b"]], one element that is an array. A stored "x" becomes
    // ["x"], whose element is no array, and 1,2 becomes [1,2] with two elements; both give an
    // empty list.
    if (!doc.isArray() || doc.array().size() != 1 || !doc.array().first().isArray())
        return {};
    QStringList texts;
    for (const QJsonValue &item : doc.array().first().toArray())
        texts.append(JsonReader::valueText(item));
    return texts;
}

QString OutboxData::toString() const
{
    // Joined, never substituted in two passes: a second QString::arg would also replace a "%1"
    // that the first put in with the payload or a name.
    const auto same = [](const QString &s) { return s; };
    const QStringList fields = {
        QStringLiteral("id: ") + QString::number(id),
        QStringLiteral("kind: ") + kind,
        QStringLiteral("endpoint: ") + endpoint,
        QStringLiteral("offlineSyncId: ") + offlineSyncId,
        QStringLiteral("storeId: ") + storeId,
        QStringLiteral("payloadJson: ") + payloadJson,
        QStringLiteral("totalAmount: ") + JsonReader::numberText(totalAmount),
        QStringLiteral("createdAt: ") + timeText(createdAt),
        QStringLiteral("status: ") + status,
        QStringLiteral("retryCount: ") + QString::number(retryCount),
        QStringLiteral("lastAttemptAt: ") + orNull(lastAttemptAt, timeText),
        QStringLiteral("receiptNumber: ") + orNull(receiptNumber, same),
        QStringLiteral("conflictsJson: ") + orNull(conflictsJson, same),
    };
    return QStringLiteral("OutboxData(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

size_t qHash(const OutboxData &row, size_t seed) noexcept
{
    seed = qHashMulti(seed, row.id, row.kind, row.endpoint, row.offlineSyncId, row.storeId, row.payloadJson,
                      row.totalAmount, row.status, row.retryCount);
    seed = hashTime(row.createdAt, seed);
    // An absent attempt time mixes in -1 instead, so the seed still changes for it.
    seed = row.lastAttemptAt ? hashTime(*row.lastAttemptAt, seed) : qHashMulti(seed, -1);
    return qHashMulti(seed, row.receiptNumber.has_value(), row.receiptNumber.value_or(QString()),
                      row.conflictsJson.has_value(), row.conflictsJson.value_or(QString()));
}

} // namespace tillora
