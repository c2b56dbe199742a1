#include "core/utils/cash.h"

#include "core/utils/markets.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tillora {

namespace {

// Dues above this are beyond any till; they are offered as they are, and the thousandths
// below stay far inside 64 bits.
constexpr double kLargestDue = 1e12;
constexpr int kMaxNotes = 4;
constexpr qsizetype kMaxSuggestions = 6;

struct Search {
    const std::vector<qint64> &notes;
    qint64 base;
    qint64 remainder;
    std::set<qint64> &candidates;

    // Combinations in non-decreasing note order, so the first note taken is the smallest.
    void walk(size_t from, int count, qint64 sum, qint64 smallest) const
    {
        for (size_t i = from; i < notes.size(); ++i) {
            const qint64 s = sum + notes[i];
            const qint64 m = count == 0 ? notes[i] : smallest;
            if (s < remainder) {
                if (count + 1 < kMaxNotes)
                    walk(i, count + 1, s, m);
            } else if (s - remainder < m) {
                candidates.insert(base + s);
            }
        }
    }
};

} // namespace

QList<double> denominationsFor(const std::optional<QString> &country)
{
    return marketFor(country).denominations;
}

QList<double> cashSuggestions(const std::optional<QString> &country, double due)
{
    // Checked before any conversion to an integer: NaN, infinities and huge values would make
    // it undefined.
    if (!std::isfinite(due) || due <= 0)
        return {};
    if (due > kLargestDue)
        return {due};

    std::vector<qint64> notes;
    for (double d : denominationsFor(country)) {
        const double thousandths = std::round(d * 1000);
        if (thousandths > 0)
            notes.push_back(static_cast<qint64>(thousandths));
    }
    if (notes.empty())
        return {};
    std::sort(notes.begin(), notes.end());

    const auto amount = static_cast<qint64>(std::round(due * 1000));
    const qint64 largest = notes.back();
    const qint64 k = std::clamp<qint64>(amount / largest - 1, 0, amount);
    const qint64 base = k * largest;
    const qint64 remainder = amount - base;

    std::set<qint64> candidates{amount};
    Search{notes, base, remainder, candidates}.walk(0, 0, 0, 0);

    QList<double> out;
    for (qint64 c : candidates) {
        if (out.size() == kMaxSuggestions)
            break;
        out.append(static_cast<double>(c) / 1000);
    }
    return out;
}

} // namespace tillora
