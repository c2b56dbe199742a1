/*
 * Asks whether to leave the app, one dialog at a time, and exits on a yes.
 */
#include "onboarding_screen_state.h"

#include "core/layout/back_chain.h"
#include "platform/detached_task.h"

namespace tillora {

void OnboardingScreenState::requestBack(QObject *context)
{
    if (m_asking)
        return;
    m_asking = true;
    runDetached(askToExit(QPointer<QObject>(context)), QStringLiteral("OnboardingScreen.back"));
}

QCoro::Task<void> OnboardingScreenState::askToExit(QPointer<QObject> context)
{
    QPointer<OnboardingScreenState> self(this);
    bool leave = false;
    try {
        QCoro::Task<bool> asked = showExitConfirmDialog(context);
        leave = co_await asked;
    } catch (...) {
        if (self)
            self->m_asking = false;
        throw;
    }
    // The page may have closed while the dialog was open, so the flag is reset through the guarded
    // pointer; a yes still exits.
    if (self)
        self->m_asking = false;
    if (leave)
        exitApplication(); // only a yes closes the app
}

} // namespace tillora
