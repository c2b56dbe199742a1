/*
 * Keeps the process-wide launcher pointer, null until setShared() stores one.
 */
#include "url_launcher.h"

namespace tillora {

namespace {
UrlLauncher *g_shared = nullptr;
}

UrlLauncher *UrlLauncher::shared() { return g_shared; }

void UrlLauncher::setShared(UrlLauncher *launcher) { g_shared = launcher; }

} // namespace tillora
