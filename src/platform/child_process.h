#pragma once

class QProcess;

namespace tillora {

// Makes a helper process that `process` starts end when the app ends, however the app ends
// (a session manager's SIGTERM, a crash, SIGKILL): on Linux the kernel sends the child SIGTERM
// when its parent dies. Call before start(). Elsewhere it does nothing.
void endWithThisProcess(QProcess &process);

} // namespace tillora
