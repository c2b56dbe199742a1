#include "lenient_number.h"

#include "json_reader.h"

#include <cmath>
#include <limits>

namespace tillora {

double asDouble(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double number = value.toDouble();
        return std::isfinite(number) ? number : 0.0;
    }
    case QJsonValue::String: {
        const std::optional<double> parsed = JsonReader::parseNumberText(value.toString());
        return parsed && std::isfinite(*parsed) ? *parsed : 0.0;
    }
    default:
        // null, undefined; a flag's text form ("true") and an object's or array's do not parse.
        return 0.0;
    }
}

qint64 asInt(const QJsonValue &value)
{
    const double number = std::trunc(asDouble(value));
    constexpr double kLimit = 9.2e18; // within qint64 on both sides
    if (number > kLimit || number < -kLimit)
        return 0;
    return qint64(number);
}

} // namespace tillora
