#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// The market's cash notes and coins, ascending (the default market's for an unknown country).
QList<double> denominationsFor(const std::optional<QString> &country);

// Amounts a customer is likely to hand over for the amount due, at most six, ascending: the
// exact amount first, then sums of notes on top of a base of the largest note in which no note
// could be taken away without falling short. Empty for a due that is not a positive number.
QList<double> cashSuggestions(const std::optional<QString> &country, double due);

} // namespace tillora
