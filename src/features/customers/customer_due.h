#pragma once

#include <QString>

namespace tillora {

// A customer's due is weighed at the cent, half a cent away from zero: what rounds to no cent
// either way is settled, and an amount is over the due only by a whole cent.

// `owed` for a due of a cent or more, `credit` for one of minus a cent or less, else `settled`:
// each view names its own tones.
QString dueTone(double due, const QString &owed, const QString &credit, const QString &settled);

// Whether `amount` is more than `due` at the cent.
bool exceedsDue(double amount, double due);

} // namespace tillora
