#pragma once

#include <QString>

namespace tillora {

// Whether a language code writes right to left: the part before the first "-" or "_",
// lower-cased, is "ar" or "ur" ("ar-EG", "UR_pk" too).
bool isRtlLanguage(const QString &code);

} // namespace tillora
