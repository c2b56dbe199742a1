#pragma once

#include "domain/product.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// Reads the product objects of a cached catalogue straight from their UTF-8 JSON text, in one
// pass and without building a QJsonObject first: a large catalogue holds a hundred thousand of
// them and is read whole whenever it changed.
//
// Only the plain form is read here: the form Product::toJson writes (every value of its own
// JSON type, times as "2024-05-01T10:00:00.000Z", with or without three more digits), in any
// key order, with any other keys. Anything else (a number sent as text, a flag as 0 or 1, a
// time in another form, a missing key, a repeated key, an escape in a key) is declined, and
// the caller reads that object the general way (Product::fromJson); so the answer is always
// the one Product::fromJson gives. Plain objects are checked as strict JSON.
//
// One reader per thread: it keeps the texts that repeat between products (store, unit,
// category, brand) and hands out shared copies of them.
class StoredProductReader {
public:
    // The object's text must outlive the reader (the repeated texts are kept by their bytes).
    std::optional<Product> read(QByteArrayView objectText);

private:
    QString shared(QByteArrayView raw, QString decoded);

    QHash<QByteArrayView, QString> m_repeated;
};

// The elements of a JSON array text: each one's bytes and whether it is an object. Only the
// array's own punctuation is checked, and the nesting is limited to 256 levels; every element
// must still be read strictly by its reader. Nothing when the text is not such an array.
struct StoredElement {
    QByteArrayView text;
    bool isObject = false;
};
std::optional<QList<StoredElement>> splitStoredArray(QByteArrayView text);

} // namespace tillora
