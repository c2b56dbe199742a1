#pragma once

#include <QStringList>

namespace tillora {

// Registers every font file shipped under ":/assets/fonts" with the toolkit: the theme's body family, and the
// fonts text falls back to for signs and scripts the system's own fonts may lack (the taka, rupee and riyal
// signs, Bengali and Devanagari). A file the toolkit cannot read is reported and skipped. Returns the families.
QStringList loadShippedFonts();

} // namespace tillora
