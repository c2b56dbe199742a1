/*
 * Builds JSON values as a tree and turns them into compact text with object keys in insertion
 * order. A kind tag on each value says which of its fields counts. Arrays and objects hold their
 * children through a shared pointer, so copies are cheap, and a call that changes a list first
 * clones it if another value still holds it. Text comes from one recursive pass that appends to a
 * single buffer; a second recursive pass builds Qt's own JSON classes instead.
 */
#include "json_writer.h"

#include "json_reader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <cmath>

namespace tillora {

OrderedJson::OrderedJson(bool value) : m_kind(Kind::Bool), m_bool(value) {}
// Needed beside the qint64 overload: a plain int converts equally well to bool, qint64 and double,
// so without it a call with 0 or 5 would be ambiguous.
OrderedJson::OrderedJson(int value) : m_kind(Kind::Integer), m_integer(value) {}
OrderedJson::OrderedJson(qint64 value) : m_kind(Kind::Integer), m_integer(value) {}
OrderedJson::OrderedJson(double value) : m_kind(Kind::Double), m_double(value) {}
OrderedJson::OrderedJson(const QString &value) : m_kind(Kind::String), m_string(value) {}
// Without this overload a string literal would turn into a bool, since the built-in pointer
// conversion ranks above the one through QString. The bytes are taken as UTF-8.
OrderedJson::OrderedJson(const char *value) : m_kind(Kind::String), m_string(QString::fromUtf8(value)) {}

OrderedJson::OrderedJson(const DateTime &value)
{
    if (!value.isNull()) {
        m_kind = Kind::String;
        m_string = value.toIsoString();
    }
}

// Members go through insert, so a key listed twice keeps its first position and takes the last
// value. The list is allocated even when there are no members, because every reader of an Object
// dereferences m_members unchecked.
OrderedJson OrderedJson::object(std::initializer_list<Member> members)
{
    OrderedJson o;
    o.m_kind = Kind::Object;
    o.m_members = std::make_shared<QList<Member>>();
    for (const Member &m : members)
        o.insert(m.first, m.second);
    return o;
}

OrderedJson OrderedJson::array(std::initializer_list<OrderedJson> items) { return array(QList<OrderedJson>(items)); }

OrderedJson OrderedJson::array(const QList<OrderedJson> &items)
{
    OrderedJson a;
    a.m_kind = Kind::Array;
    // The same rule for arrays: Kind::Array goes with a non-null m_items, even when empty.
    a.m_items = std::make_shared<QList<OrderedJson>>(items);
    return a;
}

OrderedJson OrderedJson::strings(const QStringList &items)
{
    OrderedJson a = array();
    for (const QString &s : items)
        a.append(s);
    return a;
}

OrderedJson OrderedJson::fromJsonValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return OrderedJson(value.toBool());
    case QJsonValue::Double:
        // Qt reports integers and fractions as one type; only the variant tells them apart.
        // Keeping the integer form saves digits a double would lose, such as 9007199254740993,
        // which would become 9007199254740992.
        if (value.toVariant().typeId() == QMetaType::LongLong)
            return OrderedJson(value.toInteger());
        return OrderedJson(value.toDouble());
    case QJsonValue::String: return OrderedJson(value.toString());
    case QJsonValue::Array: {
        OrderedJson a = array();
        for (const QJsonValue &item : value.toArray())
            a.append(fromJsonValue(item));
        return a;
    }
    case QJsonValue::Object: {
        OrderedJson o = object();
        const QJsonObject obj = value.toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it)
            o.insert(it.key(), fromJsonValue(it.value()));
        return o;
    }
    // Null and Undefined both end up as JSON null.
    default: return {};
    }
}

// Looks the key up by a linear scan, so the cost grows with the number of members. With
// {"a":1,"b":2}, inserting "a" as 3 gives {"a":3,"b":2}. Calling it on a value that is not an
// object drops the old content and starts a new object.
OrderedJson &OrderedJson::insert(const QString &key, const OrderedJson &value)
{
    if (m_kind != Kind::Object) {
        *this = object();
    } else if (m_members.use_count() > 1) {
        // Only this level is cloned. Nested values still share their lists with the other copy and
        // are cloned in turn when they change.
        m_members = std::make_shared<QList<Member>>(*m_members); // copy on write
    }
    for (Member &m : *m_members) {
        if (m.first == key) {
            m.second = value;
            return *this;
        }
    }
    m_members->append({key, value});
    return *this;
}

OrderedJson &OrderedJson::append(const OrderedJson &value)
{
    // As in insert, a value of another kind is discarded and replaced by an empty array before the
    // item is added.
    if (m_kind != Kind::Array) {
        *this = array();
    } else if (m_items.use_count() > 1) {
        m_items = std::make_shared<QList<OrderedJson>>(*m_items);
    }
    m_items->append(value);
    return *this;
}

// An absent key and a stored null look the same here; keys() tells them apart. The result can be
// changed without affecting this object, because its list is cloned on the first change.
OrderedJson OrderedJson::value(const QString &key) const
{
    if (m_kind == Kind::Object) {
        for (const Member &m : *m_members) {
            if (m.first == key)
                return m.second;
        }
    }
    return {};
}

QStringList OrderedJson::keys() const
{
    QStringList keys;
    if (m_kind == Kind::Object) {
        for (const Member &m : *m_members)
            keys.append(m.first);
    }
    return keys;
}

int OrderedJson::size() const
{
    if (m_kind == Kind::Object)
        return static_cast<int>(m_members->size());
    if (m_kind == Kind::Array)
        return static_cast<int>(m_items->size());
    return 0;
}

QByteArray JsonWriter::quote(const QString &text)
{
    // Escape on the UTF-16 text, then encode once, so that surrogate pairs (emoji in a product
    // name) stay one character.
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': escaped += QStringLiteral("\\\""); break;
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\b': escaped += QStringLiteral("\\b"); break;
        case '\f': escaped += QStringLiteral("\\f"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        default:
            if (u < 0x20)
                escaped += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    escaped += QLatin1Char('"');
    return escaped.toUtf8();
}

void OrderedJson::write(QByteArray &out) const
{
    switch (m_kind) {
    case Kind::Null: out += "null"; break;
    case Kind::Bool: out += m_bool ? "true" : "false"; break;
    case Kind::Integer: out += QByteArray::number(m_integer); break;
    // A whole number keeps its point, so a Double 5 is written as 5.0 and an Integer 5 as 5.
    case Kind::Double:
        // JSON has no infinity or NaN.
        out += std::isfinite(m_double) ? JsonReader::numberText(m_double).toLatin1() : QByteArray("null");
        break;
    case Kind::String: out += JsonWriter::quote(m_string); break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const OrderedJson &item : *m_items) {
            if (!first)
                out += ',';
            first = false;
            item.write(out);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const Member &m : *m_members) {
            if (!first)
                out += ',';
            first = false;
            out += JsonWriter::quote(m.first);
            out += ':';
            m.second.write(out);
        }
        out += '}';
        break;
    }
    }
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out;
    write(out);
    return out;
}

QJsonValue OrderedJson::toJsonValue() const
{
    switch (m_kind) {
    case Kind::Null: return QJsonValue(QJsonValue::Null);
    case Kind::Bool: return m_bool;
    case Kind::Integer: return m_integer;
    // Gives null for a non-finite number just as write does, so both output forms agree.
    case Kind::Double: return std::isfinite(m_double) ? QJsonValue(m_double) : QJsonValue(QJsonValue::Null);
    case Kind::String: return m_string;
    case Kind::Array: {
        QJsonArray a;
        for (const OrderedJson &item : *m_items)
            a.append(item.toJsonValue());
        return a;
    }
    case Kind::Object: {
        QJsonObject o;
        for (const Member &m : *m_members)
            o.insert(m.first, m.second.toJsonValue());
        return o;
    }
    }
    return {};
}

} // namespace tillora
