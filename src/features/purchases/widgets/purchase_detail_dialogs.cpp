/*
 * Runs one edit of a purchase from opening to a single answer. showEditPurchaseDialog builds the
 * state, hands it to the view and waits on the state's completer, which the first of a save, a
 * dismissal or the view's destruction completes. The day is kept as "yyyy-MM-dd" text and turned
 * into a full timestamp only when a save starts. After a wait, a save must check that the state
 * still exists and is still open before it touches members again.
 */
#include "purchase_detail_dialogs.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/services/translations.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>

#include <exception>

namespace tillora {

namespace {

QDate readDay(const QString &key)
{
    return QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString editStartDay(const QString &purchaseDate, const DateTime &shopNow)
{
    const std::optional<DateTime> stored = parseShopTimestamp(purchaseDate);
    return dayKey(stored ? *stored : shopNow);
}

QString resolvePurchaseDate(const QString &storedPurchaseDate, const QString &pickedDay, const DateTime &shopNow)
{
    const std::optional<DateTime> stored = parseShopTimestamp(storedPurchaseDate);
    // This test comes before the one for today, so a purchase stored earlier today keeps its own
    // time. If the stored text falls on 2024-03-05 at 14:20 and the day is still "2024-03-05", the
    // same text goes back and editing only the notes does not move the purchase to midnight.
    if (stored && dayKey(*stored) == pickedDay)
        return storedPurchaseDate;
    if (pickedDay == dayKey(shopNow))
        return shopNow.toIsoString();
    return pickedDay + QStringLiteral("T00:00:00.000Z");
}

OrderedJson editPurchaseBody(const QString &vendor, const QString &invoice, const QString &purchaseDate,
                             const QString &notes)
{
    OrderedJson body = OrderedJson::object();
    const auto add = [&body](const char *key, const QString &text) {
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            body.insert(QString::fromLatin1(key), trimmed);
    };
    add("vendorName", vendor);
    add("invoiceNumber", invoice);
    // The date goes in untrimmed, since resolvePurchaseDate may hand back the stored text, which
    // has to stay exactly as it was.
    if (!purchaseDate.isEmpty())
        body.insert(QStringLiteral("purchaseDate"), purchaseDate);
    add("notes", notes);
    return body;
}

// shopNow() reads m_zone and the controllers read m_purchase, so both members must stay declared
// before m_day and the controllers. The controllers are children of the state and are deleted with
// it.
EditPurchaseState::EditPurchaseState(StockPurchase purchase, QString shopZone, QStringList vendorNames,
                                     HttpClient &client, QObject *parent)
    : QObject(parent), m_api(client), m_purchase(std::move(purchase)), m_zone(std::move(shopZone)),
      m_vendorNames(std::move(vendorNames)),
      m_vendor(new TextController(m_purchase.vendorName.value_or(QString()), this)),
      m_invoice(new TextController(m_purchase.invoiceNumber.value_or(QString()), this)),
      m_notes(new TextController(m_purchase.notes.value_or(QString()), this)),
      m_day(editStartDay(m_purchase.purchaseDate, shopNow()))
{
}

EditPurchaseState::~EditPurchaseState()
{
    m_gone = true;
}

DateTime EditPurchaseState::shopNow() const
{
    return localNow(m_zone);
}

QString EditPurchaseState::dateLabel() const
{
    const QDate day = readDay(m_day);
    if (!day.isValid())
        return m_day;
    const std::optional<DateTime> value = DateTime::fromUtcFields(day.year(), day.month(), day.day());
    return value ? formatShopDateOnly(*value, interfaceLanguage()) : m_day;
}

QString EditPurchaseState::today() const
{
    return dayKey(shopNow());
}

void EditPurchaseState::pickDate(const QVariant &day)
{
    if (m_gone || isFinished())
        return;
    const QDate picked = calendarDay(day);
    // Both sides are compared as dates, so today itself passes.
    if (!picked.isValid() || picked > readDay(today()))
        return;
    const QString key = dayKey(picked);
    if (key == m_day)
        return;
    m_day = key;
    notify();
}

void EditPurchaseState::submit()
{
    if (m_saving || m_gone || isFinished())
        return;
    runDetached(runSave(), QStringLiteral("EditPurchaseState.submit"));
}

QCoro::Task<void> EditPurchaseState::runSave()
{
    // Checked again because runSave() is public and can start without submit().
    if (m_saving || m_gone || isFinished())
        co_return;
    QPointer<EditPurchaseState> self(this);
    // Set before the first wait, so a second tap already finds the save running.
    m_saving = true;
    notify();
    const QString id = m_purchase.id;
    OrderedJson body = editPurchaseBody(m_vendor->text(), m_invoice->text(),
                                        resolvePurchaseDate(m_purchase.purchaseDate, m_day, shopNow()),
                                        m_notes->text());
    std::exception_ptr failure;
    try {
        QCoro::Task<void> call = m_api.updatePurchase(id, std::move(body));
        co_await std::move(call);
    } catch (...) {
        // The exception is kept rather than handled here, so that success and failure both pass
        // the check below for a closed dialog.
        failure = std::current_exception();
    }
    // Reporting uses no member, so a failure is reported even when the state is gone by now.
    if (failure)
        ErrorReporter::report(failure, QStringLiteral("EditPurchaseState.save"));
    // Closed meanwhile: the outcome is dropped (the update may still have been applied).
    if (!self || self->m_gone || self->isFinished())
        co_return;
    if (failure) {
        // Turned off only on failure, so the user can try again with the typed texts still in
        // place.
        m_saving = false;
        notify();
        AppToast::instance().error(writeErrorMessage(failure, tr("purchases.updateError")));
        co_return;
    }
    // Saving stays on while the dialog closes.
    AppToast::instance().success(tr("purchases.updateSuccess"));
    finish(true);
}

void EditPurchaseState::dismiss()
{
    if (m_gone)
        return;
    finish(std::nullopt);
}

void EditPurchaseState::viewGone()
{
    // The result is completed directly instead of through finish(), because finished() asks the
    // view to close and the view is already gone.
    m_gone = true;
    if (!isFinished())
        m_result.complete(std::nullopt);
}

void EditPurchaseState::finish(std::optional<bool> saved)
{
    if (isFinished())
        return;
    // The result must be set before finished() goes out: closing the view ends in viewGone(),
    // which would otherwise complete with none and lose the true of a save.
    m_result.complete(saved);
    emit finished();
}

void EditPurchaseState::notify()
{
    if (!m_gone)
        emit changed();
}

QCoro::Task<std::optional<bool>> showEditPurchaseDialog(QObject *context, StockPurchase purchase, QString shopZone,
                                                        QStringList vendorNames)
{
    auto *state = new EditPurchaseState(std::move(purchase), std::move(shopZone), std::move(vendorNames),
                                        ApiClient::client());
    QObject *view = openDialogView(context, QStringLiteral("features/purchases/widgets/EditPurchaseDialog.qml"), state,
                                   QStringLiteral("showEditPurchaseDialog"));
    // Without a view nothing would ever complete the result, and the wait below would not end.
    if (!view)
        co_return std::nullopt;
    // Covers a view destroyed without a dismissal, so the caller still gets an answer. With the
    // state as context object, the connection ends if the state goes first.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const Completer<std::optional<bool>> answer = state->result();
    const std::optional<bool> saved = co_await answer;
    co_return saved;
}

} // namespace tillora
