#pragma once

#include <QString>

namespace tillora {

// The back-end's API base for this run: the one the runner chose at start (setApiBase), else
// the build's (configuredApiBase()). The shared client reads it once, when it is created.
QString apiBase();
// Once, at start, before anything talks to the back-end; a value chooseApiBase accepted.
void setApiBase(const QString &base);

} // namespace tillora
