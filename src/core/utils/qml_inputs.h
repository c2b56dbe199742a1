#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tillora {

// A text input a view hands over, such as a route's query value: nothing when it is undefined
// or null, else its text (an empty text stays an empty text).
std::optional<QString> optionalText(const QVariant &value);

} // namespace tillora
