#pragma once

#include <QString>

namespace tillora {

// The text's first user-perceived character in upper case, for an avatar letter: one grapheme
// cluster, so "e" with a combining accent, a Bengali consonant with its vowel sign or a flag
// stays whole. The empty text for an empty text; the text is taken as it is (not trimmed).
QString upperFirstGrapheme(const QString &text);

} // namespace tillora
