#include "onboarding_screen_state.h"

#include "core/utils/detached_task.h"
#include "platform/app_exit.h"

namespace tillora {

namespace {

OnboardingScreenState::ExitConfirmation &confirmation()
{
    static OnboardingScreenState::ExitConfirmation hook;
    return hook;
}

OnboardingScreenState::ExitRequest &exitRequest()
{
    static OnboardingScreenState::ExitRequest hook = [] { AppExit::requestExit(); };
    return hook;
}

} // namespace

void OnboardingScreenState::setExitHooks(ExitConfirmation confirm, ExitRequest exit)
{
    confirmation() = std::move(confirm);
    exitRequest() = exit ? std::move(exit) : ExitRequest([] { AppExit::requestExit(); });
}

void OnboardingScreenState::requestBack(QObject *context)
{
    if (m_asking || !confirmation())
        return;
    m_asking = true;
    runDetached(askToExit(QPointer<QObject>(context)), QStringLiteral("OnboardingScreen.back"));
}

QCoro::Task<void> OnboardingScreenState::askToExit(QPointer<QObject> context)
{
    QPointer<OnboardingScreenState> self(this);
    bool leave = false;
    try {
        QCoro::Task<bool> asked = confirmation()(context.data());
        leave = co_await asked;
    } catch (...) {
        if (self)
            self->m_asking = false;
        throw;
    }
    if (self)
        self->m_asking = false;
    if (leave && exitRequest())
        exitRequest()(); // only a yes closes the app
}

} // namespace tillora
