/*
 * Ties a screen's state to its view and the session's store. A new store generation queues
 * storeSwitched() for a later turn of the event loop, and shown() is tested only then, so a
 * dispose() in between cancels the switch.
 */
#include "store_screen_state.h"

#include "core/widgets/view_visible.h"

#include <QTimer>

namespace tillora {

StoreScreenState::StoreScreenState(QObject *parent) : QObject(parent) {}

StoreScreenState::~StoreScreenState() = default;

void StoreScreenState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

bool StoreScreenState::shown() const
{
    if (m_disposed || !m_view)
        return false;
    return viewVisible(m_view.data());
}

void StoreScreenState::dispose()
{
    if (m_disposed)
        return;
    // Set before release(), so a dispose() called from inside it returns at once.
    m_disposed = true;
    release();
}

void StoreScreenState::storeGenerationSeen(int generation)
{
    if (generation == m_storeGenerationSeen)
        return;
    m_storeGenerationSeen = generation;
    // After the frame, and only while the screen is still shown.
    QTimer::singleShot(0, this, [this] {
        if (!shown())
            return;
        storeSwitched();
    });
}

} // namespace tillora
