/*
 * Runs one customer payment from the picker to the recorded answer, and opens the sheet that shows
 * it. Keypad and keyboard both end in handleNumpad, which edits a text; the amount, its checks and
 * the labels are worked out from that text and the chosen customer at each read, so one changed
 * signal refreshes them together. confirm starts runPayment, while typing in the picker starts
 * runSearch after a delay. A recorded payment, a close and a destroyed view all settle the same
 * result, of which only the first counts, and showReceivePaymentSheet waits for it.
 */
#include "receive_payment_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/app_audio.h"
#include "core/utils/first_grapheme.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/tenders.h"
#include "core/widgets/app_toast.h"
#include "features/customers/customer_due.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QKeyEvent>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace tillora {

// A customer given here locks the sheet for good: m_locked is set nowhere else, so the back arrow
// stays hidden and clearSelection refuses.
ReceivePaymentState::ReceivePaymentState(std::optional<Customer> customer, std::optional<QString> country,
                                         HttpClient &client, TimerFactory &timers, IdGenerator newId, QObject *parent)
    : QObject(parent), m_api(client), m_search(kSearchDelay, timers), m_payment(std::move(newId), [this] { notify(); }),
      m_locked(customer.has_value()), m_customer(std::move(customer)),
      m_methods(tendersFor(country, TenderContext::quickPay))
{
}

ReceivePaymentState::~ReceivePaymentState()
{
    // Set before the members are destroyed, so a notify called on the way out emits nothing.
    m_gone = true;
}

QString ReceivePaymentState::title() const
{
    return m_customer ? m_customer->name : tr("customers.receive_payment");
}

QString ReceivePaymentState::subtitle() const
{
    if (!m_customer)
        return tr("customers.pickCustomer");
    // A zero due and a negative one read the same, as no due.
    if (due() > 0)
        return tr("customers.total_due") + QStringLiteral(": ") + formatTotal(due(), Translations::figuresLanguage());
    return tr("customers.noDue");
}

QString ReceivePaymentState::readout() const
{
    return m_amountText.isEmpty() ? QStringLiteral("0") : m_amountText;
}

int ReceivePaymentState::readoutPixelSize() const
{
    // The point counts too: "1234.5" has six characters and stays at 40, "1234.56" has seven and
    // drops to 30.
    return m_amountText.size() >= 7 ? 30 : 40;
}

QString ReceivePaymentState::currencySymbolText() const
{
    return currencySymbol();
}

double ReceivePaymentState::due() const
{
    return m_customer ? m_customer->totalDue : 0.0;
}

QString ReceivePaymentState::fullDueLabel() const
{
    return tr("customers.fullDue") + QStringLiteral(" · ") + formatTotal(due(), Translations::figuresLanguage());
}

double ReceivePaymentState::amount() const
{
    const std::optional<double> parsed = parseDecimal(m_amountText);
    return parsed ? toMoney(*parsed) : 0.0;
}

bool ReceivePaymentState::overpay() const
{
    return exceedsDue(amount(), due());
}

QString ReceivePaymentState::overDueText() const
{
    if (due() > 0)
        return trParams(QStringLiteral("customers.overDue"),
                        {{QStringLiteral("due"), formatTotal(due(), Translations::figuresLanguage())}});
    return tr("customers.noDue");
}

bool ReceivePaymentState::isValid() const
{
    const double value = amount();
    // The upper bound is inclusive: 9999999 passes if the due allows it. Text that is not a number
    // reads as 0 and fails the first test.
    return value > 0 && value <= kMaxAmount && m_customer.has_value() && !overpay();
}

QString ReceivePaymentState::confirmLabel() const
{
    if (!isValid())
        return tr("customers.receive_payment");
    return tr("customers.receive_payment") + QStringLiteral(" · ") +
           formatMoney(amount(), Translations::figuresLanguage());
}

QVariantList ReceivePaymentState::pickerRows() const
{
    // Rows keep the order of m_rows, because selectRow takes the index of a row shown here.
    QVariantList rows;
    rows.reserve(m_rows.size());
    const QString language = Translations::figuresLanguage();
    for (const Customer &c : m_rows) {
        rows.append(QVariantMap{{QStringLiteral("name"), c.name},
                                {QStringLiteral("initial"), initialOf(c.name)},
                                {QStringLiteral("due"), formatTotal(c.totalDue, language)},
                                {QStringLiteral("tone"), dueTone(c.totalDue, QStringLiteral("red"),
                                                                 QStringLiteral("green"), QStringLiteral("grey"))}});
    }
    return rows;
}

QString ReceivePaymentState::trimZero(double due)
{
    // 'g' would write a due of a million as "1e+06".
    QString text = QString::number(due, 'f', QLocale::FloatingPointShortest);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

QString ReceivePaymentState::initialOf(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("?") : upperFirstGrapheme(name);
}

// Edits the text by one key. A key that is not taken returns before notify, so the view is not
// refreshed for it. Whole digits are not limited here; isValid refuses an amount that grows too
// large.
void ReceivePaymentState::handleNumpad(const QString &key)
{
    if (key == QLatin1String("BACK")) {
        if (!m_amountText.isEmpty())
            m_amountText.chop(1);
    } else if (key == QLatin1String(".")) {
        if (m_amountText.contains(QLatin1Char('.')))
            return;
        m_amountText.append(key);
    } else if (key.size() == 1 && key[0] >= QLatin1Char('0') && key[0] <= QLatin1Char('9')) {
        // With "12.34" the point is at 2 and the size is 5, so 5 - 2 - 1 = 2 decimals are present
        // and the next digit is dropped.
        const qsizetype point = m_amountText.indexOf(QLatin1Char('.'));
        // Cents are the smallest unit: a third decimal is not taken.
        if (point >= 0 && m_amountText.size() - point - 1 >= kMaxDecimals)
            return;
        // A lone zero is replaced, so "0" then "5" gives "5". The point is appended instead, so
        // "0" then "." then "5" gives "0.5".
        if (m_amountText == QLatin1String("0"))
            m_amountText = key;
        else
            m_amountText.append(key);
    } else {
        return;
    }
    notify();
}

void ReceivePaymentState::fillFullDue()
{
    if (!showFullDue())
        return;
    // Replaces whatever was typed. A due of 120.5 becomes "120.5", which the keypad can go on
    // editing: one more decimal is taken, a third is not.
    m_amountText = trimZero(due());
    notify();
}

QString ReceivePaymentState::methodLabel(const QString &code) const
{
    // The temporary byte array lives until the whole expression ends, so the pointer is valid
    // during tr. Stored in a variable of its own, the pointer would dangle.
    return tr(tenderLabelKey(code).toUtf8().constData()).toUpper();
}

void ReceivePaymentState::selectMethod(const QString &code)
{
    // A running payment has its own copy of the method, so a change now would show a method other
    // than the one being sent.
    if (busy() || code == m_method)
        return;
    m_method = code;
    notify();
}

void ReceivePaymentState::confirm()
{
    // A sheet closed without a payment is not busy and may still hold a valid amount, so
    // canConfirm alone would let a payment start after the close.
    if (!canConfirm() || isFinished())
        return;
    runDetached(runPayment(), QStringLiteral("ReceivePaymentState.confirm"));
}

QCoro::Task<void> ReceivePaymentState::runPayment()
{
    // Customer, amount and method are copied before the request is made, so later edits on the
    // sheet do not alter what this attempt sends.
    const QString customerId = m_customer->id;
    const double paying = amount();
    const QString method = m_method;
    // A failure keeps everything, the id included: the next confirm is the same payment. Once
    // recorded the busy flag stays set, as the sheet closes.
    QCoro::Task<RecordedPayment::Outcome> submitted = m_payment.submit(
        [this, customerId, paying, method](QString offlineSyncId) {
            return m_api.recordPayment(customerId, CustomerPaymentInput{paying, method, offlineSyncId, QString()});
        },
        [this] { return !m_gone; }, QStringLiteral("ReceivePaymentState.recordPayment"), tr("expenses.error"));
    const RecordedPayment::Outcome outcome = co_await std::move(submitted);
    if (outcome != RecordedPayment::Outcome::recorded)
        co_return;
    // Runs on its own, so the sheet does not wait for the sound before it closes.
    runDetached(AppAudio::play(QStringLiteral("success")), QStringLiteral("ReceivePaymentState.sound"));
    AppToast::instance().success(tr("customers.payment_success"));
    finish(true);
}

void ReceivePaymentState::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    notify();
    // The delay can outlast this object, so the callback checks the pointer before it touches a
    // member.
    QPointer<ReceivePaymentState> self(this);
    m_search.run([self] {
        if (!self || self->m_gone)
            return;
        // The text is read when the delay ends, not when it began, so the search uses what is
        // typed by then. After trimming, "a" is below kMinSearch and asks for the unfiltered list;
        // "an" is searched.
        const QString trimmed = self->m_searchText.trimmed();
        const QString query = trimmed.size() < kMinSearch ? QString() : trimmed;
        runDetached(self->runSearch(query), QStringLiteral("ReceivePaymentState.search"));
    });
}

void ReceivePaymentState::startPicker()
{
    if (m_customer || m_gone)
        return;
    // A delayed search still waiting would otherwise send a second request after this one.
    m_search.cancel();
    runDetached(runSearch(QString()), QStringLiteral("ReceivePaymentState.search"));
}

QCoro::Task<void> ReceivePaymentState::runSearch(QString query)
{
    QPointer<ReceivePaymentState> self(this);
    // Each search takes the next number. If search 1 answers after search 2 has started, the
    // counter is 2, so answer 1 is dropped.
    const int generation = ++m_searchGeneration;
    m_pickerLoading = true;
    notify();
    // Stays empty when the request fails, which keeps the old rows apart from a successful answer
    // with no customers.
    std::optional<QList<Customer>> found;
    try {
        QCoro::Task<QList<Customer>> call = m_api.getCustomers(query);
        found = co_await std::move(call);
    } catch (...) {
        // Nothing is shown: the rows stay as they were.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ReceivePaymentState.getCustomers"));
    }
    // An older search's answer never replaces a newer one's rows.
    if (!self || self->m_gone || self->m_searchGeneration != generation)
        co_return;
    if (found) {
        // Largest due first; customers with equal dues keep the order in which they came.
        std::stable_sort(found->begin(), found->end(),
                         [](const Customer &a, const Customer &b) { return a.totalDue > b.totalDue; });
        m_rows = std::move(*found);
    }
    // Reached only by the newest search, so an outdated answer does not end the loading state
    // while a newer one is still running.
    m_pickerLoading = false;
    notify();
}

void ReceivePaymentState::selectRow(int index)
{
    if (busy() || index < 0 || index >= m_rows.size())
        return;
    // A copy, so the choice stays as it is when a search already under way replaces m_rows.
    m_customer = m_rows.at(index);
    m_search.cancel();
    notify();
}

void ReceivePaymentState::clearSelection()
{
    if (m_locked || busy() || !m_customer)
        return;
    m_customer.reset();
    // The amount was keyed against the previous customer's due, so it is not carried over to the
    // next one.
    m_amountText.clear();
    m_searchText.clear();
    notify();
    // Must follow the reset, as startPicker does nothing while a customer is set.
    startPicker();
}

bool ReceivePaymentState::requestClose()
{
    // busy stays set after a recorded payment, so without the isFinished test the finished sheet
    // could not be closed.
    if (busy() && !isFinished())
        return false;
    finish(std::nullopt);
    return true;
}

// Settles the result directly instead of through finish, as no view is left to hear the finished
// signal. Without it, a sheet destroyed before it was closed would leave showReceivePaymentSheet
// waiting.
void ReceivePaymentState::viewGone()
{
    m_gone = true;
    m_search.cancel();
    m_keys.remove();
    if (!isFinished())
        m_result.complete(std::nullopt);
}

bool ReceivePaymentState::handleKey(const QKeyEvent &event)
{
    // In the picker every key goes on: typing reaches the search field, Escape the popup.
    if (!m_customer || isFinished() || event.type() != QEvent::KeyPress)
        return false;
    // Digits are matched by the character produced, not by key code, so the number pad and layouts
    // that need Shift for digits work alike.
    const QString text = event.text();
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
        handleNumpad(text);
        return true;
    }
    if (text == QLatin1String(".")) {
        handleNumpad(text);
        return true;
    }
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: handleNumpad(QStringLiteral("BACK")); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: confirm(); return true;
    case Qt::Key_Escape:
        // Held while a payment runs; consumed either way.
        requestClose();
        return true;
    default: return false;
    }
}

void ReceivePaymentState::listenToKeys()
{
    QPointer<ReceivePaymentState> self(this);
    m_keys = AppKeyFilter::instance().add([self](const QKeyEvent &event) { return self && self->handleKey(event); },
                                          KeyClaimantTier::Modal);
}

void ReceivePaymentState::finish(std::optional<bool> paid)
{
    if (isFinished())
        return;
    // The result is completed before the signal, so a view that calls requestClose on finished is
    // told it may close, and the nested finish returns at once.
    m_search.cancel();
    m_keys.remove();
    m_result.complete(paid);
    emit finished();
}

void ReceivePaymentState::notify()
{
    if (!m_gone)
        emit changed();
}

QCoro::Task<std::optional<bool>> showReceivePaymentSheet(QObject *context, std::optional<Customer> customer)
{
    QQuickWindow *window = windowOf(context);
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!window || !engine) {
        ErrorReporter::report(QStringLiteral("No window to show the sheet in"),
                              QStringLiteral("showReceivePaymentSheet"));
        co_return std::nullopt;
    }
    std::optional<QString> country;
    if (const AuthProvider *auth = AuthProvider::shared(); auth && auth->user())
        country = auth->user()->organizationCountry;

    auto *state = new ReceivePaymentState(std::move(customer), country, ApiClient::client(), TimerFactory::system(),
                                          ReceivePaymentState::IdGenerator());
    // The state has no parent yet, and without this the QML engine could take ownership of it and
    // collect it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    QQmlComponent component(
        engine, QUrl(QStringLiteral("qrc:/qt/qml/Tillora/features/customers/widgets/ReceivePaymentSheet.qml")));
    QObject *sheet =
        component.createWithInitialProperties({{QStringLiteral("state"), QVariant::fromValue(state)},
                                               {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!sheet) {
        ErrorReporter::report(component.errorString(), QStringLiteral("showReceivePaymentSheet"));
        // Nothing owns the state until it gets the sheet as parent, so it is deleted by hand here.
        delete state;
        co_return std::nullopt;
    }
    // From here the state dies with the sheet, and the sheet at the latest with the window.
    state->setParent(sheet);
    sheet->setParent(window);
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    // The sheet is known here only as a QObject, so its closed signal has to be connected by name.
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    // QObject emits destroyed before it deletes its children, so the state still exists when
    // viewGone runs.
    QObject::connect(sheet, &QObject::destroyed, state, [state] { state->viewGone(); });
    state->listenToKeys();
    QMetaObject::invokeMethod(sheet, "open");

    // Held in the coroutine, as the state may be deleted with the sheet during the wait and must
    // not be read afterwards.
    const Completer<std::optional<bool>> answer = state->result();
    const std::optional<bool> paid = co_await answer;
    co_return paid;
}

} // namespace tillora
