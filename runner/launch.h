#pragma once

#include <QString>

namespace tillora {

// Loads a module of the app that lies beside the program (in the build folder) or in the
// program's private library folder (installed: ../lib/tillora), and answers the address of its
// entry; null when it cannot, with the reason in *error.
void *loadAppEntry(const char *module, const char *entry, QString *error);

} // namespace tillora
