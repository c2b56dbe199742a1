#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tillora {

// Registers every font file shipped under ":/assets/fonts" with the toolkit: the theme's body family, and the
// fonts text falls back to for signs and scripts the system's own fonts may lack (the taka, rupee and riyal
// signs, Bengali, Devanagari, Arabic and Urdu). A file the toolkit cannot read is reported and skipped; the
// Nastaliq bold face stays out (the screens draw bold Urdu from the regular face). Returns the families.
QStringList loadShippedFonts();

// The shipped families that draw what the body and display faces cannot, in the order text of `language` tries
// them: the face its readers expect first (Urdu is read in Nastaliq, Arabic in Naskh, though both are written in
// one script), the body face for the punctuation inside such text, then the other script faces, so a name or a
// sign of another script still draws from a shipped font.
QStringList scriptFallbackFamilies(const QString &language);

// The shipped face `language`'s readers expect its script in (Urdu in Nastaliq, Arabic in Naskh, Bengali and
// Devanagari in theirs), or an empty text for a language the body face draws. A text that names a language in
// its own words (the language menu) is drawn in it whatever the interface language: the fallbacks follow the
// interface language, so under Urdu an Arabic name would be drawn in Nastaliq.
QString ownScriptFamily(const QString &language);

// How far a one-line `text` in `font` moves down (negative: up), in whole pixels, so its drawn ink sits in the
// middle of its line's box; 0 for a text without Nastaliq. The line takes Nastaliq's tall ascent, kept for the
// strokes that rise high, so a short Urdu word centred by its box sat low in a chip; other scripts centre by
// their box as they always have.
int nastaliqInkCentreShift(const QString &text, const QFont &font);

// Makes the families the views name (body, display, monospaced) fall back to scriptFallbackFamilies(language)
// before any font of the system, and drops the font engines made under the previous order, so text laid out
// from now on follows it. Start-up calls it once the language is known and again on every switch, before the
// views are retranslated.
void useScriptFontsFor(const QString &language);

} // namespace tillora
