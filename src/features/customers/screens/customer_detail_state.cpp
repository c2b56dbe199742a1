/*
 * Keeps one customer's account page: it fetches the customer, ledger and sales as a single answer,
 * turns them into display text whenever the view reads them, and takes payments against the due.
 * An accepted id leads to load(), which runs runLoad() and fetchAccount(), and the flow object
 * stands between the answer and the stored members. A recorded payment and a saved edit both end
 * in another load(), so the due shown comes from a fetched customer and not from local arithmetic.
 * Without a customer the due reads as 0 and paying and editing are refused.
 */
#include "customer_detail_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/activity_styles.h"
#include "core/utils/first_grapheme.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/shop_time.h"
#include "core/utils/tenders.h"
#include "core/widgets/app_toast.h"
#include "features/customers/customer_due.h"
#include "features/customers/widgets/customer_form_dialog.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QUrl>
#include <QVariantMap>

#include <cmath>
#include <exception>

namespace tillora {

namespace {

// Both a missing auth provider and a missing user give no country, which setCountry() accepts like
// a real one.
std::optional<QString> signedInCountry()
{
    if (const AuthProvider *auth = AuthProvider::shared(); auth && auth->user())
        return auth->user()->organizationCountry;
    return std::nullopt;
}

} // namespace

CustomerDetailState::CustomerDetailState(QObject *parent)
    : CustomerDetailState(ApiClient::client(), IdGenerator(), parent)
{
    // The delegated constructor has already listed the tenders for no country; this replaces them.
    // The country is read once, so a later change has to come through setCountry().
    setCountry(signedInCountry());
}

CustomerDetailState::CustomerDetailState(HttpClient &client, IdGenerator newId, QObject *parent)
    : RecordDetailState(parent), m_api(client),
      m_editDialog([](QObject *context, Customer customer) { return showCustomerFormDialog(context, customer); }),
      m_payment(std::move(newId), [this] { notify(); }),
      m_methods(tendersFor(std::nullopt, TenderContext::payment))
{
    // The phone line, the dues and the ledger's rows are written when read, in the interface language.
    followLanguage(this, &CustomerDetailState::changed);
}

CustomerDetailState::~CustomerDetailState() = default;

void CustomerDetailState::setCustomerId(const QString &id)
{
    if (m_flow.setId(id))
        load();
}

void CustomerDetailState::setCountry(std::optional<QString> country)
{
    m_methods = tendersFor(country, TenderContext::payment);
    notify();
}

QString CustomerDetailState::name() const
{
    return m_customer ? m_customer->name : QString();
}

QString CustomerDetailState::initial() const
{
    return upperFirstGrapheme(name());
}

QString CustomerDetailState::phoneLine() const
{
    // An absent phone and an empty one are treated alike: both show the translated title.
    const QString phone = m_customer ? m_customer->phone.value_or(QString()) : QString();
    return phone.isEmpty() ? tr("customers.title") : phone;
}

QString CustomerDetailState::dueText() const
{
    return formatTotal(due(), interfaceLanguage());
}

QString CustomerDetailState::dueTone() const
{
    // The namespace is spelled out because the plain name would find this member, which takes no
    // arguments, and hide the free function.
    return tillora::dueTone(due(), QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("dark"));
}

void CustomerDetailState::setAmountText(const QString &text)
{
    // Returning before notify() on equal text keeps a bound field that writes back its own value
    // from setting off another round of changed.
    if (text == m_amountText)
        return;
    m_amountText = text;
    notify();
}

void CustomerDetailState::setNotes(const QString &text)
{
    if (text == m_notes)
        return;
    m_notes = text;
    notify();
}

void CustomerDetailState::setMethod(const QString &code)
{
    // The method is locked while a payment is being submitted, unlike the amount and notes, which
    // stay editable.
    if (code == m_method || submitting())
        return;
    m_method = code;
    notify();
}

std::optional<double> CustomerDetailState::amount() const
{
    // Typing " 12.346 " gives 12.35. An input of 0.004 rounds to 0 and so counts as no amount.
    const std::optional<double> parsed = parseDecimal(m_amountText.trimmed());
    if (!parsed)
        return std::nullopt;
    // Sub-cent input never reaches the check or the server.
    const double rounded = toMoney(*parsed);
    // Written as a negation so that NaN is refused too: every comparison with NaN is false, and a
    // plain "rounded <= 0" would let it through.
    if (!(rounded > 0))
        return std::nullopt;
    return rounded;
}

bool CustomerDetailState::overDue() const
{
    // No valid amount means not over the due, so an empty field leaves the button enabled and
    // submit() answers with the error toast.
    const std::optional<double> value = amount();
    return value && exceedsDue(*value, due());
}

QString CustomerDetailState::overDueText() const
{
    return trParams(QStringLiteral("customers.overDue"),
                    {{QStringLiteral("due"), formatTotal(due(), interfaceLanguage())}});
}

void CustomerDetailState::setTab(const QString &tab)
{
    // Any other code is dropped, so m_tab holds either "ledger" or "sales".
    if (tab == m_tab || (tab != QLatin1String("ledger") && tab != QLatin1String("sales")))
        return;
    m_tab = tab;
    notify();
}

QVariantList CustomerDetailState::ledgerRows() const
{
    const QString language = interfaceLanguage();
    QVariantList rows;
    rows.reserve(m_ledger.size());
    for (const customer::CustomerTransaction &entry : m_ledger) {
        const bool credit = entry.isCredit();
        const QString user = entry.userName.value_or(QString());
        // The sign comes from the entry's kind, not from its amount: a credit sale gets "+",
        // anything else U+2212, the true minus sign. Cash leaves the chip empty, so only other
        // methods are labelled.
        rows.append(QVariantMap{
            {QStringLiteral("credit"), credit},
            {QStringLiteral("title"), credit ? tr("customers.credit_sale") : tr("customers.payment_received")},
            {QStringLiteral("amount"), (credit ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                                           formatMoney(entry.amount, language)},
            {QStringLiteral("date"), formatShopDate(entry.createdAt, language)},
            {QStringLiteral("chip"), entry.paymentMethod == QLatin1String("CASH")
                                         ? QString()
                                         : paymentMethodLabel(entry.paymentMethod).toUpper()},
            {QStringLiteral("user"), user.isEmpty() ? QString() : QStringLiteral("\u2022 ") + user}});
    }
    return rows;
}

QVariantList CustomerDetailState::saleRows() const
{
    const QString language = interfaceLanguage();
    QVariantList rows;
    rows.reserve(m_sales.size());
    for (const Sale &sale : m_sales) {
        const QString user = sale.userName.value_or(QString());
        // Rows keep the order of m_sales, so a row's position is the index that saleLocation()
        // expects. Here cash gets a chip as well, unlike in the ledger.
        rows.append(QVariantMap{{QStringLiteral("id"), sale.id},
                                {QStringLiteral("title"), sale.receiptNumber},
                                {QStringLiteral("amount"), formatTotal(sale.total, language)},
                                {QStringLiteral("date"), formatShopInstant(sale.createdAt, language)},
                                {QStringLiteral("chip"), paymentMethodLabel(sale.paymentMethod).toUpper()},
                                {QStringLiteral("user"), user.isEmpty() ? QString() : QStringLiteral("\u2022 ") + user}});
    }
    return rows;
}

void CustomerDetailState::load()
{
    if (m_flow.gone() || m_flow.id().isEmpty())
        return;
    runDetached(runLoad(), QStringLiteral("CustomerDetailState.load"));
}

QCoro::Task<void> CustomerDetailState::refresh()
{
    // Same guard as load(), but the work is awaited here, so whoever awaits refresh() continues
    // only when the load has ended.
    if (m_flow.gone() || m_flow.id().isEmpty())
        co_return;
    QCoro::Task<void> loaded = runLoad();
    co_await std::move(loaded);
}

void CustomerDetailState::reloadFromServer()
{
    runDetached(refreshFromServer(*this), QStringLiteral("CustomerDetailState.refresh"));
}

// The id is taken by value so that the coroutine owns its copy across every suspension.
QCoro::Task<CustomerDetailState::Account> CustomerDetailState::fetchAccount(QString id)
{
    // The three requests go out together; the first failure, in this order, is the answer.
    QCoro::Task<Customer> customerCall = m_api.getCustomer(id);
    QCoro::Task<QList<customer::CustomerTransaction>> ledgerCall = m_api.getLedger(id);
    QCoro::Task<QList<Sale>> salesCall = m_api.getCustomerSales(id);
    // Errors are held back until all three calls have been awaited; throwing at once would leave
    // the later ones unawaited. If the ledger and the sales both fail, the ledger's error is the
    // one rethrown. The partly filled account is then discarded.
    std::exception_ptr failure;
    Account account;
    try {
        account.customer = co_await std::move(customerCall);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        account.ledger = co_await std::move(ledgerCall);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    try {
        account.sales = co_await std::move(salesCall);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return account;
}

QCoro::Task<void> CustomerDetailState::runLoad()
{
    const QString id = m_flow.id();
    // The last lambda resets the customer alone, which brings due() to 0 and so also hides the
    // payment form.
    QCoro::Task<bool> loaded = m_flow.load<Account>(
        {false, false}, [this, id] { return fetchAccount(id); },
        [this](Account account) {
            // The three parts are replaced together, so the page does not pair one load's customer
            // with another load's ledger.
            m_customer = std::move(account.customer);
            m_ledger = std::move(account.ledger);
            m_sales = std::move(account.sales);
        },
        // The ledger and sales stay behind the error view.
        [this] { m_customer.reset(); }, QStringLiteral("CustomerDetailState.load"));
    co_await std::move(loaded);
}

void CustomerDetailState::submit()
{
    // Being over the due is refused without a toast, since overDue and overDueText already expose
    // it to the view. A loaded customer is required because otherwise there is no due to check the
    // amount against.
    if (m_flow.gone() || submitting() || overDue() || !m_customer)
        return;
    const std::optional<double> value = amount();
    if (!value) {
        AppToast::instance().error(tr("expenses.error"));
        return;
    }
    runDetached(runPayment(*value), QStringLiteral("CustomerDetailState.submit"));
}

QCoro::Task<void> CustomerDetailState::runPayment(double amount)
{
    // These are copied before the wait because the notes can still be edited meanwhile. The amount
    // arrives already rounded by amount().
    const QString id = m_flow.id();
    const QString method = m_method;
    const QString notes = m_notes;
    // A failure keeps everything, the id included: the next submit is the same payment.
    QCoro::Task<RecordedPayment::Outcome> submitted = m_payment.submit(
        [this, id, amount, method, notes](QString offlineSyncId) {
            return m_api.recordPayment(id, CustomerPaymentInput{amount, method, offlineSyncId, notes});
        },
        [this] { return !m_flow.gone(); }, QStringLiteral("CustomerDetailState.recordPayment"), tr("expenses.error"));
    const RecordedPayment::Outcome outcome = co_await std::move(submitted);
    if (outcome != RecordedPayment::Outcome::recorded)
        co_return;
    AppToast::instance().success(tr("customers.payment_success"));
    // The payment still counts as busy here, so the form is emptied before submit() can pass its
    // guard again.
    m_amountText.clear();
    m_notes.clear();
    m_method = QStringLiteral("CASH");
    m_payment.setBusy(false);
    // Fetches the lowered due and the new ledger entry.
    load();
}

void CustomerDetailState::openEdit()
{
    if (m_flow.gone() || !m_customer)
        return;
    runDetached(runEdit(), QStringLiteral("CustomerDetailState.openEdit"));
}

QCoro::Task<void> CustomerDetailState::runEdit()
{
    // The page can be destroyed while the dialog is open, so members are touched after the wait
    // only through this pointer.
    QPointer<CustomerDetailState> self(this);
    // openEdit() has checked the customer, and the coroutine runs up to its first suspension
    // within that call, so the dereference holds. The dialog receives its own copy, which a reload
    // cannot change.
    QCoro::Task<std::optional<bool>> dialog = m_editDialog(m_flow.dialogContext(this), *m_customer);
    const std::optional<bool> saved = co_await std::move(dialog);
    if (!self || self->m_flow.gone())
        co_return;
    // A dismissed dialog answers nothing and is treated like false: no reload.
    if (saved.value_or(false))
        load();
}

QString CustomerDetailState::saleLocation(int index) const
{
    // A load may have shortened the list since the view took its index, so the range is checked on
    // each call. An id of "a/b" gives "/sales/a%2Fb".
    if (index < 0 || index >= m_sales.size())
        return QString();
    // One path segment, whatever the id holds.
    return QStringLiteral("/sales/") + QString::fromLatin1(QUrl::toPercentEncoding(m_sales.at(index).id));
}

} // namespace tillora
