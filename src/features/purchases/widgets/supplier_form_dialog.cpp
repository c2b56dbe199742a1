/*
 * Runs the form that adds or edits a supplier, from opening the dialog to handing back the saved
 * record. showSupplierFormDialog creates the state, opens the view on it and waits on the state's
 * completer. The view's presses come in through submit, cancel and dismiss; submit starts runSave,
 * which calls the API while the form stays open. The completer is filled at most once, through
 * finish or viewGone, and that ends the wait. m_saving blocks a second save, and m_gone silences
 * signals once the view is gone.
 */
#include "supplier_form_dialog.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/http_types.h"
#include "core/utils/markets.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace tillora {

SupplierFormState::SupplierFormState(std::optional<Supplier> supplier, std::optional<QString> country,
                                     HttpClient &client, QObject *parent)
    : QObject(parent), m_api(client), m_supplier(std::move(supplier))
{
    // Stored texts are cut to the same limits as typed ones, so an edit starts within them; a
    // missing phone or notes becomes an empty text.
    if (m_supplier) {
        m_name = m_supplier->name.left(kNameLimit);
        m_phone = m_supplier->phone.value_or(QString()).left(kPhoneLimit);
        m_notes = m_supplier->notes.value_or(QString()).left(kNotesLimit);
    }
    if (const Market *market = findMarket(country))
        m_phoneHint = market->samplePhone;
}

SupplierFormState::~SupplierFormState()
{
    m_gone = true;
}

QString SupplierFormState::title() const
{
    return isEdit() ? tr("suppliers.edit") : tr("suppliers.add");
}

void SupplierFormState::setName(const QString &text)
{
    // The cut comes before the comparison: with 255 characters in place, a 256th typed at the end
    // gives the same cut text, so nothing is stored or signalled.
    const QString cut = text.left(kNameLimit);
    if (cut == m_name)
        return;
    m_name = cut;
    notify();
}

void SupplierFormState::setPhone(const QString &text)
{
    const QString cut = text.left(kPhoneLimit);
    if (cut == m_phone)
        return;
    m_phone = cut;
    notify();
}

void SupplierFormState::setNotes(const QString &text)
{
    const QString cut = text.left(kNotesLimit);
    if (cut == m_notes)
        return;
    m_notes = cut;
    notify();
}

void SupplierFormState::submit()
{
    if (!canSave() || isFinished() || m_gone)
        return;
    runDetached(runSave(), QStringLiteral("SupplierFormState.submit"));
}

// The error must not be null, since rethrowing is how its type is found. A 409 with another
// message, or one whose body is no object, is not a duplicate.
bool SupplierFormState::isDuplicateName(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpClientError &e) {
        if (e.statusCode() != 409 || !e.response() || !e.response()->data.isObject())
            return false;
        const QJsonValue message = e.response()->data.toObject().value(QStringLiteral("message"));
        return message.isString() && message.toString() == QLatin1String(kDuplicateNameMessage);
    } catch (...) {
        return false;
    }
}

QCoro::Task<void> SupplierFormState::runSave()
{
    QPointer<SupplierFormState> self(this);
    // Set before the first wait, so canSave is already false when a second press arrives.
    m_saving = true;
    notify();
    // Trimmed copies are sent, so typing during the save does not alter the request; " Acme " goes
    // out as "Acme" while the field keeps its spaces.
    const SupplierInput input{m_name.trimmed(), m_phone.trimmed(), m_notes.trimmed()};
    const bool editing = isEdit();
    std::optional<Supplier> saved;
    std::exception_ptr failure;
    try {
        if (editing) {
            const QString id = m_supplier->id;
            QCoro::Task<Supplier> call = m_api.updateSupplier(id, input);
            const Supplier answer = co_await std::move(call);
            saved = answer;
        } else {
            QCoro::Task<Supplier> call = m_api.createSupplier(input);
            const Supplier answer = co_await std::move(call);
            saved = answer;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const bool duplicate = failure && isDuplicateName(failure);
    // Reported before the check for a closed form, so a failure is recorded even when nobody sees
    // it. A taken name is an ordinary answer and is not reported.
    if (failure && !duplicate)
        ErrorReporter::report(failure, QStringLiteral("SupplierFormState.save"));
    // Closed meanwhile: the caller already has its answer (none), and nothing is shown.
    if (!self || self->m_gone || self->isFinished())
        co_return;
    if (failure) {
        // The completer stays open and the typed text is kept, so the user can correct it and save
        // again.
        m_saving = false;
        notify();
        AppToast::instance().error(duplicate ? tr("suppliers.nameTaken")
                                             : writeErrorMessage(failure, tr("suppliers.saveError")));
        co_return;
    }
    AppToast::instance().success(editing ? tr("suppliers.updateSuccess") : tr("suppliers.createSuccess"));
    finish(saved);
}

void SupplierFormState::cancel()
{
    if (m_saving)
        return;
    finish(std::nullopt);
}

void SupplierFormState::dismiss()
{
    finish(std::nullopt);
}

void SupplierFormState::viewGone()
{
    // Set first, so a save still running finds the form gone. The result is completed directly
    // because finish does nothing once m_gone is set.
    m_gone = true;
    if (!isFinished())
        m_result.complete(std::nullopt);
}

void SupplierFormState::finish(std::optional<Supplier> saved)
{
    if (isFinished() || m_gone)
        return;
    // The result is in place before the view is told to close; the viewGone that follows then
    // finds it completed and leaves it alone.
    m_result.complete(std::move(saved));
    emit finished();
}

void SupplierFormState::notify()
{
    if (!m_gone)
        emit changed();
}

QCoro::Task<std::optional<Supplier>> showSupplierFormDialog(QObject *context, std::optional<QString> country,
                                                            std::optional<Supplier> supplier)
{
    auto *state = new SupplierFormState(std::move(supplier), std::move(country), ApiClient::client());
    QObject *view = openDialogView(context, QStringLiteral("features/purchases/widgets/SupplierFormDialog.qml"),
                                   state, QStringLiteral("showSupplierFormDialog"));
    if (!view)
        co_return std::nullopt;
    // Without this, a view destroyed with its window would leave the wait below without an answer.
    // Naming state as the receiver drops the connection if state is destroyed first.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const Completer<std::optional<Supplier>> answer = state->result();
    const std::optional<Supplier> saved = co_await answer;
    co_return saved;
}

QCoro::Task<std::optional<Supplier>> showSupplierFormDialog(QObject *context, std::optional<QString> country)
{
    return showSupplierFormDialog(context, std::move(country), std::nullopt);
}

} // namespace tillora
