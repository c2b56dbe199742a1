#pragma once

#include "date_time.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>

namespace tillora {

// A JSON value as the app writes it: objects keep the order in which keys were added, so
// request bodies, the sale payload, stored drafts and cache rows come out in the designed
// order. (QJsonObject sorts its keys.) Reading stays with QJsonDocument and JsonReader.
class OrderedJson {
public:
    enum class Kind { Null, Bool, Integer, Double, String, Array, Object };
    using Member = QPair<QString, OrderedJson>;

    OrderedJson() = default; // null
    OrderedJson(std::nullptr_t) {}
    OrderedJson(bool value);
    OrderedJson(int value);
    OrderedJson(qint64 value);
    OrderedJson(double value);
    OrderedJson(const QString &value);
    OrderedJson(const char *value);
    // A time as ISO 8601 UTC text; a null time as JSON null.
    OrderedJson(const DateTime &value);
    // Nothing as JSON null.
    template <typename T> OrderedJson(const std::optional<T> &value)
    {
        if (value)
            *this = OrderedJson(*value);
    }

    static OrderedJson object(std::initializer_list<Member> members = {});
    static OrderedJson array(std::initializer_list<OrderedJson> items = {});
    static OrderedJson array(const QList<OrderedJson> &items);
    static OrderedJson strings(const QStringList &items);
    // A value read elsewhere; objects come in Qt's (sorted) order.
    static OrderedJson fromJsonValue(const QJsonValue &value);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }

    // Objects: adds a member at the end (a key already present is replaced in place).
    OrderedJson &insert(const QString &key, const OrderedJson &value);
    // Arrays: appends an item.
    OrderedJson &append(const OrderedJson &value);
    // Objects: the member under key, or null.
    OrderedJson value(const QString &key) const;
    QStringList keys() const;
    int size() const;

    // Compact JSON text.
    QByteArray toJson() const;
    QString toJsonString() const { return QString::fromUtf8(toJson()); }
    // The same value for Qt's JSON classes (object keys then sorted).
    QJsonValue toJsonValue() const;

private:
    void write(QByteArray &out) const;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    qint64 m_integer = 0;
    double m_double = 0;
    QString m_string;
    std::shared_ptr<QList<OrderedJson>> m_items;
    std::shared_ptr<QList<Member>> m_members;
};

// Writing helpers shared by every toJson.
struct JsonWriter {
    // A value as compact JSON text, keys in the order they were added.
    static QByteArray write(const OrderedJson &value) { return value.toJson(); }
    // A JSON string literal with its quotes.
    static QByteArray quote(const QString &text);
};

} // namespace tillora
