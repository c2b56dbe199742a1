#pragma once

#include <QObject>
#include <QString>

class QQuickWindow;

namespace tillora {

// The window that holds `context` (an item of it, or the window itself); null when none does.
QQuickWindow *windowOf(QObject *context);

// Opens a dialog view of the app's module (e.g. "core/widgets/ConfirmationDialog.qml") over the window that holds
// `context`, with `state` handed in as its required "state" property, and answers the view. The state becomes the
// view's child; the view closes when `context` is destroyed, and is deleted once it has closed, and with the window at
// the latest. Without a window, or when
// the view fails to load, the failure is reported under `reportContext`, the state is deleted and null is answered.
QObject *openDialogView(QObject *context, const QString &relativePath, QObject *state, const QString &reportContext);

} // namespace tillora
