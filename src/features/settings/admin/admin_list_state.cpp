/*
 * Keeps the loading flag and failure text that settings lists share: a subclass's runLoad() ends
 * in loaded() or loadFailed(), and both clear the flag and emit changed().
 */
#include "admin_list_state.h"

#include "platform/detached_task.h"

namespace tillora {

AdminListState::AdminListState(QString loadName, QObject *parent) : QObject(parent), m_loadName(std::move(loadName)) {}

AdminListState::~AdminListState() = default;

void AdminListState::setView(QObject *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

void AdminListState::load()
{
    // Does not set m_loading again, so a retry runs without the loading state.
    runDetached(runLoad(), m_loadName);
}

QCoro::Task<void> AdminListState::refresh()
{
    QCoro::Task<void> loading = runLoad();
    co_await std::move(loading);
}

void AdminListState::loaded()
{
    m_error.clear();
    m_loading = false;
    emit changed();
}

void AdminListState::loadFailed(std::exception_ptr failure, bool holdsRows)
{
    if (!holdsRows)
        m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    m_loading = false;
    emit changed();
}

} // namespace tillora
