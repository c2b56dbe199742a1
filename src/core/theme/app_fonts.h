#pragma once

#include <QStringList>

namespace tillora {

// Registers every font file shipped under ":/assets/fonts" with the toolkit, so that text falls back to them
// for the signs and scripts the system's own fonts may lack (the taka, rupee and riyal signs, Bengali and
// Devanagari). A file the toolkit cannot read is reported and skipped. Returns the registered families.
QStringList loadShippedFonts();

} // namespace tillora
