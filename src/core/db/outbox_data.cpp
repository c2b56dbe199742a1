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

template <typename T> QString orNull(const std::optional<T> &value, auto &&text)
{
    return value ? text(*value) : QStringLiteral("null");
}

QString jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return JsonReader::numberText(value);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return QStringLiteral("null");
    }
}

size_t hashTime(const DateTime &time, size_t seed)
{
    return qHashMulti(seed, time.isNull(), time.isNull() ? 0 : time.toMSecsSinceEpoch(), time.microsecond());
}

} // namespace

QJsonObject OutboxData::payload() const
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(payloadJson.toUtf8(), &error);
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
    if (!doc.isArray() || doc.array().size() != 1 || !doc.array().first().isArray())
        return {};
    QStringList texts;
    for (const QJsonValue &item : doc.array().first().toArray())
        texts.append(jsonText(item));
    return texts;
}

QString OutboxData::toString() const
{
    const auto same = [](const QString &s) { return s; };
    return QStringLiteral("OutboxData(id: %1, kind: %2, endpoint: %3, offlineSyncId: %4, storeId: %5, "
                          "payloadJson: %6, totalAmount: %7, createdAt: %8, status: %9, retryCount: %10, "
                          "lastAttemptAt: %11, receiptNumber: %12, conflictsJson: %13)")
        .arg(QString::number(id), kind, endpoint, offlineSyncId, storeId, payloadJson,
             JsonReader::numberText(totalAmount), timeText(createdAt), status)
        .arg(QString::number(retryCount), orNull(lastAttemptAt, timeText), orNull(receiptNumber, same),
             orNull(conflictsJson, same));
}

size_t qHash(const OutboxData &row, size_t seed) noexcept
{
    seed = qHashMulti(seed, row.id, row.kind, row.endpoint, row.offlineSyncId, row.storeId, row.payloadJson,
                      row.totalAmount, row.status, row.retryCount);
    seed = hashTime(row.createdAt, seed);
    seed = row.lastAttemptAt ? hashTime(*row.lastAttemptAt, seed) : qHashMulti(seed, -1);
    return qHashMulti(seed, row.receiptNumber.has_value(), row.receiptNumber.value_or(QString()),
                      row.conflictsJson.has_value(), row.conflictsJson.value_or(QString()));
}

} // namespace tillora
