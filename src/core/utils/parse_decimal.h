#pragma once

#include <QString>

#include <optional>

namespace tillora {

// The one parser for a number a person types into a field: an optional sign (only where the
// field allows one), digits, at most one point, and a finite value. Exponents, "inf", "nan",
// a decimal comma and surrounding blanks are not numbers. Numbers inside JSON (server or
// stored data) are read by JsonReader instead.
std::optional<double> parseDecimal(const QString &text, bool allowSign = false);

} // namespace tillora
