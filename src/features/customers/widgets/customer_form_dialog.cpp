/*
 * Holds the fields of the dialog that adds or edits a customer, saves them through the API and
 * hands the outcome to whoever opened it. showCustomerFormDialog() creates the state, opens its
 * view and waits on the result, which answer() completes. Whether a customer was passed in decides
 * between editing and creating, from the title to the request.
 */
#include "customer_form_dialog.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <exception>

namespace tillora {

CustomerFormState::CustomerFormState(std::optional<Customer> customer, HttpClient &client, QObject *parent)
    : GuardedFormState(QStringLiteral("CustomerFormState"), parent), m_api(client), m_customer(std::move(customer))
{
    // A missing phone or address becomes an empty field.
    if (m_customer) {
        m_name = m_customer->name;
        m_phone = m_customer->phone.value_or(QString());
        m_address = m_customer->address.value_or(QString());
    }
}

QString CustomerFormState::title() const
{
    return isEdit() ? tr("common.edit") : tr("customers.add_new");
}

void CustomerFormState::setName(const QString &text)
{
    if (text == m_name)
        return;
    m_name = text;
    notify();
}

void CustomerFormState::setPhone(const QString &text)
{
    if (text == m_phone)
        return;
    m_phone = text;
    notify();
}

void CustomerFormState::setAddress(const QString &text)
{
    if (text == m_address)
        return;
    m_address = text;
    notify();
}

bool CustomerFormState::isDirty() const
{
    // Both sides are compared trimmed, as runSave() sends them, so "Ann " against a stored "Ann"
    // is no change, nor is an empty phone against a missing one.
    const QString name = m_name.trimmed();
    const QString phone = m_phone.trimmed();
    const QString address = m_address.trimmed();
    if (!m_customer)
        return !name.isEmpty() || !phone.isEmpty() || !address.isEmpty();
    return name != m_customer->name.trimmed() || phone != m_customer->phone.value_or(QString()).trimmed() ||
           address != m_customer->address.value_or(QString()).trimmed();
}

void CustomerFormState::submit()
{
    // Finished is checked as well, so another press while the dialog closes does not save twice.
    if (!canSave() || isFinished() || isGone())
        return;
    runDetached(runSave(), QStringLiteral("CustomerFormState.submit"));
}

QCoro::Task<void> CustomerFormState::runSave()
{
    QPointer<CustomerFormState> self(this);
    m_saving = true;
    notify();
    // Copied before the request, so later typing does not alter what is sent.
    const CustomerInput input{m_name.trimmed(), m_phone.trimmed(), m_address.trimmed()};
    const bool editing = isEdit();
    std::exception_ptr failure;
    try {
        if (editing) {
            const QString id = m_customer->id;
            QCoro::Task<Customer> call = m_api.updateCustomer(id, input);
            co_await std::move(call);
        } else {
            QCoro::Task<Customer> call = m_api.createCustomer(input);
            co_await std::move(call);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reported before the check below, so a failed save still reaches the reporter after the
    // dialog has closed.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("CustomerFormState.save"));
    // Closed meanwhile: its outcome is dropped.
    if (!self || self->isGone() || self->isFinished())
        co_return;
    if (failure) {
        // Ends the saving state but keeps the typed fields, so the user can try again.
        m_saving = false;
        notify();
        AppToast::instance().error(writeErrorMessage(failure, tr("expenses.error")));
        co_return;
    }
    // Saving stays set while the dialog closes.
    AppToast::instance().success(editing ? tr("common.saved") : tr("customers.created_success"));
    finish(true);
}

void CustomerFormState::answer(const QVariant &result)
{
    // An invalid variant means closed without an answer, which callers see as nullopt and not as
    // false.
    m_result.complete(result.isValid() ? std::optional<bool>(result.toBool()) : std::nullopt);
}

QCoro::Task<std::optional<bool>> showCustomerFormDialog(QObject *context, std::optional<Customer> customer)
{
    auto *state = new CustomerFormState(std::move(customer), ApiClient::client());
    QObject *view = openDialogView(context, QStringLiteral("features/customers/widgets/CustomerFormDialog.qml"), state,
                                   QStringLiteral("showCustomerFormDialog"));
    if (!view)
        co_return std::nullopt;
    state->setView(view);
    // With the state as context, the connection goes away if the state is destroyed first, so the
    // lambda cannot run on a dead pointer.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    // Taken into a local before waiting, so the wait does not reach through the state, which may
    // be gone by the time the dialog has closed.
    const Completer<std::optional<bool>> answer = state->result();
    const std::optional<bool> saved = co_await answer;
    co_return saved;
}

QCoro::Task<std::optional<bool>> showCustomerFormDialog(QObject *context)
{
    // Passing no customer makes it the form for a new one.
    QCoro::Task<std::optional<bool>> shown = showCustomerFormDialog(context, std::nullopt);
    co_return co_await std::move(shown);
}

} // namespace tillora
