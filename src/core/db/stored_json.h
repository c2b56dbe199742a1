#pragma once

#include "domain/json_writer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// Reading JSON text that the app stored itself, keeping what QJsonDocument loses: the order
// of object keys, and the exact text of elements that an edit does not touch. Strict JSON
// (RFC 8259), strings well-formed UTF-8 as QJsonDocument requires; nesting deeper than 256
// levels is refused rather than risking the stack.
namespace StoredJson {

// The value of a JSON text, object keys in their written order; nothing when the text is not
// valid JSON. A repeated key keeps its first position and its last value.
std::optional<OrderedJson> parse(QByteArrayView text);

// One element of a stored JSON array: its exact text, and, when it is an object whose "id"
// is a text, that id.
struct Element {
    QByteArrayView text;
    bool isObject = false;
    std::optional<QString> id;
};

// The elements of a JSON array text, in order; nothing when the text is not valid JSON or
// not an array. The views point into text, which must outlive them.
std::optional<QList<Element>> splitArray(QByteArrayView text);

// Writes a JSON array from element texts, in one buffer.
class ArrayBuilder {
public:
    explicit ArrayBuilder(qsizetype expectedBytes = 0);
    void add(QByteArrayView elementText);
    // "[" + the texts joined by "," + "]".
    QByteArray finish();

private:
    QByteArray m_out;
    bool m_empty = true;
};

} // namespace StoredJson

} // namespace tillora
