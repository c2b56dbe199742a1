#pragma once

#include <QString>

#include <stdexcept>

namespace tillora {

// A record read with plain type checks (not through JsonReader) found a value of a type it does
// not accept. Unlike MalformedResponseException, the error text shown for it is the caller's
// own fallback, not "server unreachable".
class JsonTypeError : public std::runtime_error {
public:
    explicit JsonTypeError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tillora
