/*
 * Compares money as whole cents, so the tiny remainders of floating-point sums do not decide a
 * comparison.
 */
#include "customer_due.h"

#include <cmath>

namespace tillora {

namespace {

qint64 cents(double value)
{
    // 0.004 becomes 0 cents, which dueTone reads as settled.
    return std::llround(value * 100.0);
}

} // namespace

QString dueTone(double due, const QString &owed, const QString &credit, const QString &settled)
{
    const qint64 dueCents = cents(due);
    return dueCents > 0 ? owed : dueCents < 0 ? credit : settled;
}

bool exceedsDue(double amount, double due)
{
    return cents(amount) > cents(due);
}

} // namespace tillora
