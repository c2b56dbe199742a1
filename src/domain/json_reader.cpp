/*
 * Reads typed values out of one JSON object and throws MalformedResponseException when a value
 * cannot serve. Undefined and null both count as missing. The read methods return nothing for a
 * missing value, convert the forms they accept and send the rest to bad(), which throws. The
 * getters then pass the absence on, put a fallback in its place or throw. The static helpers turn
 * number text into doubles and JSON values into text.
 */
#include "json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVariant>

#include <cmath>

namespace tillora {

namespace {

// These names appear in error messages after "want".
const QString kInteger = QStringLiteral("integer");
const QString kNumber = QStringLiteral("number");
const QString kString = QStringLiteral("String");
const QString kStringOrNumber = QStringLiteral("String or number");
const QString kBool = QStringLiteral("bool");
const QString kIso = QStringLiteral("ISO-8601");
const QString kStringOrNull = QStringLiteral("String?");
const QString kObject = QStringLiteral("object");
const QString kObjects = QStringLiteral("array of objects");
const QString kStrings = QStringLiteral("array of strings");

bool isMissingValue(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }

// Qt keeps a JSON number without fraction or exponent as a 64-bit integer.
bool holdsInteger(const QJsonValue &v) { return v.isDouble() && v.toVariant().typeId() == QMetaType::LongLong; }

// Names the type that was found, for error messages. Whole and fractional numbers share one
// QJsonValue type, so they are told apart here.
QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return holdsInteger(v) ? QStringLiteral("int") : QStringLiteral("double");
    case QJsonValue::String: return QStringLiteral("String");
    case QJsonValue::Array: return QStringLiteral("List");
    case QJsonValue::Object: return QStringLiteral("Map");
    default: return QStringLiteral("Null");
    }
}

// The whole 64-bit range as doubles: [-2^63, 2^63).
constexpr double kInt64Low = -9223372036854775808.0;
// The upper bound is exclusive because the largest qint64, 2^63 - 1, has no exact double; the
// nearest one is 2^63, which no longer fits.
constexpr double kInt64High = 9223372036854775808.0;

// Cuts the fraction toward zero, so -2.7 gives -2. NaN, infinity and values outside the qint64
// range give nothing, since casting them would be undefined behaviour.
std::optional<qint64> truncated(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    const double t = std::trunc(d);
    if (t < kInt64Low || t >= kInt64High)
        return std::nullopt;
    return static_cast<qint64>(t);
}

} // namespace

// Accepts decimal text with an optional sign, fraction and exponent, ignoring blanks around it: "
// 12.5 ", ".5", "5." and "1e3" pass, while an empty text, "0x10" and "1,5" give nothing.
std::optional<double> JsonReader::parseNumberText(const QString &text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = trimmed.toDouble(&ok);
    // toDouble refuses overflow ("1e400"): such a text is not a usable number.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Writes a finite double with the fewest digits that read back as the same value. Plain notation
// always has a decimal point, so 100 becomes "100.0".
QString JsonReader::numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Both zeros compare equal to 0, so the sign bit has to tell them apart.
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    // Shortest round-trip digits and the decimal exponent: "d.ddde±x".
    const QString e = QString::number(value, 'e', QLocale::FloatingPointShortest);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    const int exponent = e.mid(ePos + 1).toInt();
    const bool negative = mantissa.startsWith(QLatin1Char('-'));
    if (negative)
        mantissa.remove(0, 1);
    // 1234.5 arrives as "1.2345e+03", which leaves the digits "12345" and the exponent 3.
    QString digits = mantissa;
    digits.remove(QLatin1Char('.'));
    QString out;
    // Exponent notation starts at 1e21 and below 1e-6: 1.5e-7 gives "1.5e-7", and 1e21 gives
    // "1e+21" with no point, as it has a single digit.
    if (exponent >= 21 || exponent < -6) {
        out = digits.left(1);
        if (digits.size() > 1)
            out += QLatin1Char('.') + digits.mid(1);
        out += QLatin1Char('e') + (exponent >= 0 ? QStringLiteral("+") : QStringLiteral("-")) +
               QString::number(std::abs(exponent));
    } else if (exponent >= 0) {
        // For 1234.5 the exponent 3 means four integer digits, so the point goes after "1234". For
        // 1200 the digits are "12", so two zeros and ".0" are appended.
        const int intDigits = exponent + 1;
        if (digits.size() <= intDigits)
            out = digits + QString(intDigits - digits.size(), QLatin1Char('0')) + QStringLiteral(".0");
        else
            out = digits.left(intDigits) + QLatin1Char('.') + digits.mid(intDigits);
    } else {
        // 0.00123 has the exponent -3, so two zeros go between the point and "123".
        out = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString JsonReader::numberText(const QJsonValue &number)
{
    // An integer is written from its 64-bit value; going through a double would round large ones
    // beyond 2^53 and add ".0".
    if (holdsInteger(number))
        return QString::number(number.toInteger());
    return numberText(number.toDouble());
}

// A string is returned bare, without quotes, so the string "null" and a JSON null give the same
// text. Arrays and objects become compact JSON.
QString JsonReader::valueText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return numberText(value);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("null");
}

bool JsonReader::isMissing(const QString &key) const { return isMissingValue(m_object.value(key)); }

// Does not return: the callers rely on the throw to end their failing paths. The value is looked
// up again to report either a missing key or the type found, as in: "price" is String, want
// number.
void JsonReader::bad(const QString &key, const QString &wanted) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        throw MalformedResponseException(QStringLiteral("missing \"%1\" (want %2)").arg(key, wanted));
    // One arg call with all the strings replaces the markers in a single pass, so a "%2" inside a
    // key stays as it is.
    throw MalformedResponseException(QStringLiteral("\"%1\" is %2, want %3").arg(key, typeName(v), wanted));
}

// Returns nothing for a missing value and leaves the decision to the caller. Numbers and numeric
// text are both accepted and truncated, so 3.9 and "3.9" give 3.
std::optional<qint64> JsonReader::readInteger(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    // Integers are taken directly, because a detour through a double would lose digits above 2^53.
    if (holdsInteger(v))
        return v.toInteger();
    std::optional<qint64> result;
    if (v.isDouble())
        result = truncated(v.toDouble());
    else if (v.isString()) {
        if (const auto d = parseNumberText(v.toString()))
            result = truncated(*d);
    }
    if (!result)
        bad(key, kInteger);
    return result;
}

// Numeric text counts as a number; other text, a bool, an array or an object throws.
std::optional<double> JsonReader::readDouble(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (v.isDouble())
        return v.toDouble();
    if (v.isString()) {
        if (const auto d = parseNumberText(v.toString()))
            return d;
    }
    bad(key, kNumber);
}

// Strings pass unchanged, even empty ones, and numbers are written by numberText; a bool throws.
std::optional<QString> JsonReader::readText(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return numberText(v);
    bad(key, kStringOrNumber);
}

// Besides a JSON bool, only the numbers 1 and 0 and the exact texts "true" and "false" count. The
// number 2, "TRUE" and the text "1" throw.
std::optional<bool> JsonReader::readFlag(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (v.isBool())
        return v.toBool();
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d == 1)
            return true;
        if (d == 0)
            return false;
    }
    if (v.isString()) {
        if (v.toString() == QLatin1String("true"))
            return true;
        if (v.toString() == QLatin1String("false"))
            return false;
    }
    bad(key, kBool);
}

// A text without a zone is taken as UTC, since this uses parseIso and not parseIsoLocal.
std::optional<DateTime> JsonReader::readDate(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (v.isString()) {
        if (auto parsed = DateTime::parseIso(v.toString()))
            return parsed;
    }
    bad(key, kIso);
}

// One element that is not an object rejects the whole list. The error names the key and the type
// List, not the element at fault.
std::optional<QList<QJsonObject>> JsonReader::readObjects(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (!v.isArray())
        bad(key, kObjects);
    QList<QJsonObject> list;
    const QJsonArray array = v.toArray();
    list.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            bad(key, kObjects);
        list.append(item.toObject());
    }
    return list;
}

// The fallback covers only a missing or null value; an unusable one has already thrown in
// readInteger. The final bad() therefore reports a missing key. dbl, flag and date work the same
// way.
qint64 JsonReader::integer(const QString &key, std::optional<qint64> fallback) const
{
    if (auto v = readInteger(key))
        return *v;
    if (fallback)
        return *fallback;
    bad(key, kInteger);
}

double JsonReader::dbl(const QString &key, std::optional<double> fallback) const
{
    if (auto v = readDouble(key))
        return *v;
    if (fallback)
        return *fallback;
    bad(key, kNumber);
}

// Stricter than readText: a number is not turned into text but throws, even when a fallback is
// given.
QString JsonReader::str(const QString &key, std::optional<QString> fallback) const
{
    const QJsonValue v = m_object.value(key);
    if (v.isString())
        return v.toString();
    if (isMissingValue(v) && fallback)
        return *fallback;
    bad(key, kString);
}

// A missing value reads as "0", while an empty string stays empty.
QString JsonReader::text(const QString &key) const { return readText(key).value_or(QStringLiteral("0")); }

bool JsonReader::flag(const QString &key, std::optional<bool> fallback) const
{
    if (auto v = readFlag(key))
        return *v;
    if (fallback)
        return *fallback;
    bad(key, kBool);
}

DateTime JsonReader::date(const QString &key, std::optional<DateTime> fallback) const
{
    if (auto v = readDate(key))
        return *v;
    if (fallback)
        return *fallback;
    bad(key, kIso);
}

// An empty string is returned as a value and not treated as missing.
std::optional<QString> JsonReader::strOrNull(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (!v.isString())
        bad(key, kStringOrNull);
    return v.toString();
}

std::optional<QString> JsonReader::textOrNull(const QString &key) const { return readText(key); }

std::optional<double> JsonReader::dblOrNull(const QString &key) const { return readDouble(key); }

std::optional<qint64> JsonReader::integerOrNull(const QString &key) const { return readInteger(key); }

std::optional<bool> JsonReader::flagOrNull(const QString &key) const { return readFlag(key); }

std::optional<DateTime> JsonReader::dateOrNull(const QString &key) const { return readDate(key); }

std::optional<QJsonObject> JsonReader::objOrNull(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (!v.isObject())
        bad(key, kObject);
    return v.toObject();
}

// Missing and null become an empty list here; objectsOrNull keeps them distinct from a list that
// was sent empty.
QList<QJsonObject> JsonReader::objects(const QString &key) const { return readObjects(key).value_or(QList<QJsonObject>()); }

std::optional<QList<QJsonObject>> JsonReader::objectsOrNull(const QString &key) const { return readObjects(key); }

// A missing list gives nothing and an empty one an empty list. An item that is not a string, null
// included, throws.
std::optional<QStringList> JsonReader::stringsOrNull(const QString &key) const
{
    const QJsonValue v = m_object.value(key);
    if (isMissingValue(v))
        return std::nullopt;
    if (!v.isArray())
        bad(key, kStrings);
    QStringList list;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            bad(key, kStrings);
        list.append(item.toString());
    }
    return list;
}

} // namespace tillora
