#pragma once

class QQuickView;

namespace tillora {

// Shows the window with the splash screen's first look (its white page and the logo where the
// splash screen has it) and waits, at most a second, until that frame is drawn. The launcher
// calls it before it loads the app: loading and building the app takes longer than a bare window
// needs for its first frame, and the splash screen that the app then puts in the window takes
// over in the same look. Qt alone: nothing of the app library is needed. Without a GUI
// application it does nothing.
void showStartFrame(QQuickView &view);

} // namespace tillora
