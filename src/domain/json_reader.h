#pragma once

#include "date_time.h"
#include "malformed_response.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// Typed reads of one JSON object, tolerant in a fixed, small way (numbers may arrive as text,
// flags as 0 or 1, times without a zone) and strict otherwise. An absent key and a JSON null
// are the same: missing. A fallback is used only when the key is missing; a present value of
// a type no coercion accepts always throws MalformedResponseException naming the key:
//   missing "K" (want W)      or      "K" is T, want W
class JsonReader {
public:
    explicit JsonReader(const QJsonObject &object) : m_object(object) {}

    const QJsonObject &object() const { return m_object; }
    bool isMissing(const QString &key) const;
    // Whether the key is in the object at all (null counts as present here).
    bool hasKey(const QString &key) const { return m_object.contains(key); }

    // An integer as it is; a floating-point number truncated toward zero; a text parsed as a
    // decimal number, then truncated. Not finite or beyond 64 bits: throws.
    qint64 integer(const QString &key, std::optional<qint64> fallback = std::nullopt) const;
    // Any number; a text parsed as a decimal number.
    double dbl(const QString &key, std::optional<double> fallback = std::nullopt) const;
    // A text only.
    QString str(const QString &key, std::optional<QString> fallback = std::nullopt) const;
    // A text, or a number as its text form; missing gives "0".
    QString text(const QString &key) const;
    // A bool; a number equal to 1 or 0; the exact texts "true" and "false".
    bool flag(const QString &key, std::optional<bool> fallback = std::nullopt) const;
    // An ISO 8601 text; without a zone the fields are UTC. A fallback is returned as given.
    DateTime date(const QString &key, std::optional<DateTime> fallback = std::nullopt) const;

    std::optional<QString> strOrNull(const QString &key) const;
    std::optional<QString> textOrNull(const QString &key) const;
    std::optional<double> dblOrNull(const QString &key) const;
    std::optional<qint64> integerOrNull(const QString &key) const;
    std::optional<bool> flagOrNull(const QString &key) const;
    std::optional<DateTime> dateOrNull(const QString &key) const;
    std::optional<QJsonObject> objOrNull(const QString &key) const;
    // An array of objects, in order; missing gives an empty list.
    QList<QJsonObject> objects(const QString &key) const;
    std::optional<QList<QJsonObject>> objectsOrNull(const QString &key) const;
    std::optional<QStringList> stringsOrNull(const QString &key) const;

    // The text form of a number: an integer as its digits; a floating-point number as the
    // shortest text that reads back to it, always with a point or an exponent (1.5, 123.0, 1e+21).
    static QString numberText(double value);
    static QString numberText(qint64 value) { return QString::number(value); }
    // The text form of a JSON number value (integer or floating point as Qt holds it).
    static QString numberText(const QJsonValue &number);
    // The text form of any JSON value: a string as it stands, a number as numberText, true/false,
    // an array or object as compact JSON, and "null" for null or nothing.
    static QString valueText(const QJsonValue &value);

    // Decimal syntax with optional sign, fraction and exponent; blanks around are ignored.
    static std::optional<double> parseNumberText(const QString &text);

private:
    [[noreturn]] void bad(const QString &key, const QString &wanted) const;
    std::optional<qint64> readInteger(const QString &key) const;
    std::optional<double> readDouble(const QString &key) const;
    std::optional<QString> readText(const QString &key) const;
    std::optional<bool> readFlag(const QString &key) const;
    std::optional<DateTime> readDate(const QString &key) const;
    std::optional<QList<QJsonObject>> readObjects(const QString &key) const;

    QJsonObject m_object;
};

} // namespace tillora
