#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tillora {

// Placeholder name and value, in the order they are filled.
using TrParams = QList<QPair<QString, QString>>;

// The translation of key with every "{{name}}" replaced by its value, entry after entry in the
// given order (so a value holding a later entry's placeholder is filled too). A placeholder
// without an entry stays as it is.
QString trParams(const QString &key, const TrParams &params = {});
// trParams for a text about a count: "<key>.one" when count is exactly 1 and the translations have
// that form ("1 item", "1 producto"), else key ("0 items", "2 items"). The count is passed apart
// from the parameters because those hold it already written (digits of the language, grouping).
QString trCount(const QString &key, double count, const TrParams &params = {});
// The same filling for a text already translated (a document in a language of its own).
QString fillTrParams(QString text, const TrParams &params);
// The translation of key, or nothing when the translations have no text for it (the lookup
// answers the key itself, or nothing).
std::optional<QString> translationOf(const QString &key);

} // namespace tillora
