#include "dialog_form_state.h"

#include "platform/error_reporter.h"
#include "core/services/follow_language.h"

namespace tillora {

DialogFormState::DialogFormState(QObject *parent) : QObject(parent)
{
    // Its texts (a shown error among them) are written when read: a switch has the dialog read them again.
    followLanguage(this, &DialogFormState::changed);
}

void DialogFormState::viewGone()
{
    m_viewGone = true;
    closedWithoutResult();
}

bool DialogFormState::beginSubmit()
{
    if (m_busy)
        return false;
    m_error.clear();
    return true;
}

void DialogFormState::refuse(const QString &key)
{
    m_error = ShownText::key(key);
    emit changed();
}

void DialogFormState::markBusy()
{
    m_busy = true;
    emit changed();
}

void DialogFormState::submitFailed(DialogFormState *form, std::exception_ptr failure,
                                   const QString &context)
{
    ErrorReporter::report(failure, context);
    if (!form || !form->shown())
        return;
    form->m_busy = false;
    form->m_error = ShownText::failure(failure, QStringLiteral("common.failed"));
    emit form->changed();
}

} // namespace tillora
