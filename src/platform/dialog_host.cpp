#include "platform/dialog_host.h"

#include "platform/error_reporter.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

namespace tillora {

QQuickWindow *windowOf(QObject *context)
{
    for (QObject *at = context; at; at = at->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(at); item && item->window())
            return item->window();
        if (auto *window = qobject_cast<QQuickWindow *>(at))
            return window;
    }
    return nullptr;
}

QObject *openDialogView(QObject *context, const QString &relativePath, QObject *state, const QString &reportContext)
{
    QQuickWindow *window = windowOf(context);
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!window || !engine) {
        ErrorReporter::report(QStringLiteral("No window to ask in"), reportContext);
        delete state;
        return nullptr;
    }

    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tillora/") + relativePath));
    // A view that failed to load cannot be created (Qt 6.4 crashes trying).
    QObject *dialog = component.isError() ? nullptr : component.createWithInitialProperties(
        {{QStringLiteral("state"), QVariant::fromValue(state)},
         {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!dialog) {
        ErrorReporter::report(component.errorString(), reportContext);
        delete state;
        return nullptr;
    }
    state->setParent(dialog);
    dialog->setParent(window); // goes with the window at the latest
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    // The view closes itself once answered; it is deleted when its exit has run.
    QObject::connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    // The page that asked went away (a save or a shortcut navigated on): the dialog does not
    // stay over the next page; closing it answers "no choice".
    QPointer<QObject> open(dialog);
    QObject::connect(context, &QObject::destroyed, dialog, [open] {
        if (open)
            QMetaObject::invokeMethod(open.data(), "close");
    });
    QMetaObject::invokeMethod(dialog, "open");
    return dialog;
}

} // namespace tillora
