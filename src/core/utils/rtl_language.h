#pragma once

#include <QList>
#include <QString>

namespace tillora {

// Whether a language code writes right to left: the part before the first "-" or "_",
// lower-cased, is "ar" or "ur" ("ar-EG", "UR_pk" too).
bool isRtlLanguage(const QString &code);

// The text with every left-to-right run (Latin words, numbers, amounts with their currency sign
// and minus, phone numbers, times, codes) wrapped in the isolates LRI ... PDI, so that in a
// right-to-left line each run keeps its own order: "12 Market Road", "+8801700000000",
// "1 x ৳150", "-₨10" and "7:20:27 PM" read as written instead of being turned around their
// neutral characters. A run starts at a Latin letter or digit (or a sign or minus right before
// one), takes everything up to the next right-to-left letter, and ends at its last letter or
// digit (with a sign right after it). When given, `positions` receives for each position of the
// text, and its end, where that character stands in the answer.
QString isolateLeftToRightRuns(const QString &text, QList<qsizetype> *positions = nullptr);

} // namespace tillora
