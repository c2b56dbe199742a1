#pragma once

#include "domain/malformed_response.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QVariant>
#include <QString>

#include <functional>

namespace tillora::testing {

// A JSON object from its text (an empty object when the text is not one).
inline QJsonObject jsonObject(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// base with every key of the JSON object text patch put over it (null stands for a missing key).
inline QJsonObject patched(const QByteArray &base, const QByteArray &patch)
{
    QJsonObject out = jsonObject(base);
    const QJsonObject p = jsonObject(patch);
    for (auto it = p.begin(); it != p.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The message of the MalformedResponseException the read throws, or "no failure".
inline QString failureOf(const std::function<void()> &read)
{
    try {
        read();
    } catch (const MalformedResponseException &e) {
        return e.message();
    }
    return QStringLiteral("no failure");
}

// A field as QML reads it, through the record's meta-object; invalid when there is no such property.
template <typename T> QVariant gadgetProperty(const T &record, const char *name)
{
    const QMetaObject &meta = T::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(&record);
}

} // namespace tillora::testing
