#include "focus_utils.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QVariant>

namespace tillora {

namespace {

// TextField and TextArea of the controls derive from these two.
bool isEditableText(const QObject *object)
{
    if (!object->inherits("QQuickTextInput") && !object->inherits("QQuickTextEdit"))
        return false;
    return !object->property("readOnly").toBool();
}

} // namespace

bool isTextInputObject(const QObject *object)
{
    const auto *item = qobject_cast<const QQuickItem *>(object);
    if (!item)
        return false;
    for (; item; item = item->parentItem()) {
        if (isEditableText(item))
            return true;
    }
    return false;
}

bool isTextInputFocused()
{
    // qGuiApp would cast a plain QCoreApplication (a test, a tool) to a type it is not.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
           isTextInputObject(QGuiApplication::focusObject());
}

bool isShownTextInputFocused()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const auto *item = qobject_cast<const QQuickItem *>(QGuiApplication::focusObject());
    return item && item->isVisible() && isTextInputObject(item);
}

} // namespace tillora
