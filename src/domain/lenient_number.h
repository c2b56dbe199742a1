#pragma once

#include <QJsonValue>

namespace tillora {

// Lenient reading of the figures of report and day-close answers, which never fail on a number:
// null (or a missing key) reads 0; any other value is read through its text form, so the number
// 12.5 and the text " 12.5 " both read 12.5; a text that does not parse, a flag, an object or an
// array reads 0. Nothing is rounded. Non-finite results read 0.
double asDouble(const QJsonValue &value);
// The same reading, truncated toward zero: "12.9" reads 12, -3.7 reads -3.
qint64 asInt(const QJsonValue &value);

} // namespace tillora
