#pragma once

namespace tillora {

// Writes each distinct warning once per run: a warning the toolkit gives on every repaint (a
// font shaping a currency sign whose script it lacks) or for every tile drawn would otherwise
// fill the log with one line per frame. Debug and info lines, and critical and fatal ones, pass
// as they are. The messages go on to the handler that was installed before (Qt's own when
// none). Past a bound of distinct warnings new ones are written without being remembered.
void installRepeatedWarningFilter();
// Back to the handler that was installed before; the warnings seen are forgotten.
void removeRepeatedWarningFilter();

} // namespace tillora
