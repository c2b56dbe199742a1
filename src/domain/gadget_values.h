#pragma once

#include "date_time.h"

#include <QDateTime>
#include <QList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace tillora {

// How record fields appear to QML: a missing value is null, a time is a QDateTime in UTC
// (its microseconds stay in the C++ field).
template <typename T> QVariant gadgetValue(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
inline QDateTime gadgetValue(const DateTime &value)
{
    return value.toUtc();
}
inline QVariant gadgetValue(const std::optional<DateTime> &value)
{
    return value ? QVariant(value->toUtc()) : QVariant();
}

// A list of records as QML sees it.
template <typename T> QVariantList gadgetList(const QList<T> &list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const T &item : list)
        out.append(QVariant::fromValue(item));
    return out;
}

} // namespace tillora
