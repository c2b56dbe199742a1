#include "handler_owned_field_keys.h"

#include <QKeyEvent>

namespace tillora {

HandlerOwnedFieldKeys::HandlerOwnedFieldKeys(QObject *parent) : QObject(parent) {}

HandlerOwnedFieldKeys::~HandlerOwnedFieldKeys()
{
    if (m_field)
        m_field->removeEventFilter(this);
}

void HandlerOwnedFieldKeys::setField(QQuickItem *field)
{
    if (m_field == field)
        return;
    if (m_field)
        m_field->removeEventFilter(this);
    m_field = field;
    if (m_field)
        m_field->installEventFilter(this);
    emit fieldChanged();
}

void HandlerOwnedFieldKeys::setOwnsTab(bool ownsTab)
{
    if (m_ownsTab == ownsTab)
        return;
    m_ownsTab = ownsTab;
    emit ownsTabChanged();
}

bool HandlerOwnedFieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::NoModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Skip the field but leave the event unaccepted, so it travels on to the parents.
        key->ignore();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!m_ownsTab)
            return false;
        // Focus moves at the field or further up when nobody took the key: stop it here.
        key->accept();
        return true;
    default: return false;
    }
}

} // namespace tillora
