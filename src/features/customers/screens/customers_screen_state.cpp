/*
 * Turns the provider's current customers and statistics into texts for the directory page and runs
 * the page's actions. It stores no customers of its own: row texts, links and row actions find
 * theirs through customerAt(), so an outdated index yields nothing instead of reading past the
 * list. Actions start detached coroutines that wait for a dialog or a launch. After a created
 * customer or a received payment the provider is asked for its data again, and the list is not
 * edited here.
 */
#include "customers_screen_state.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/utils/first_grapheme.h"
#include "core/utils/i18n_params.h"
#include "core/utils/messaging_links.h"
#include "core/utils/money.h"
#include "features/customers/customer_due.h"
#include "features/customers/providers/customers_provider.h"
#include "features/customers/screens/customer_detail_state.h"
#include "features/customers/widgets/customer_form_dialog.h"
#include "features/customers/widgets/receive_payment_state.h"
#include "platform/detached_task.h"

#include <QUrl>
#include <QHash>
#include <QRegularExpression>
#include <QVariantMap>

namespace tillora {

// The lambda is needed because showCustomerFormDialog is overloaded; it selects the one-argument
// form, which starts with empty fields.
CustomersScreenState::CustomersScreenState(QObject *parent)
    : QObject(parent), m_formDialog([](QObject *context) { return showCustomerFormDialog(context); }),
      m_paymentSheet([](QObject *context, Customer customer) { return showReceivePaymentSheet(context, customer); })
{
}

CustomersScreenState::~CustomersScreenState() = default;

void CustomersScreenState::setProvider(CustomersProvider *provider)
{
    if (provider == m_provider)
        return;
    // Held through a QPointer: the provider is not owned here and reads as null once destroyed, so
    // the code below checks it before use.
    m_provider = provider;
    emit providerChanged();
}

void CustomersScreenState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

// Returns a copy, so an action that waits on a dialog keeps its customer even if the provider's
// list is replaced meanwhile.
std::optional<Customer> CustomersScreenState::customerAt(int index) const
{
    if (!m_provider || index < 0 || index >= m_provider->customers().size())
        return std::nullopt;
    return m_provider->customers().at(index);
}

QVariantMap CustomersScreenState::row(int index) const
{
    const std::optional<Customer> c = customerAt(index);
    if (!c)
        return {};
    // The two tones differ only where nothing is due. A due of 12.50 gives "rose" for both and -5
    // gives "green" for both, while 0 gives "blue" for tone and "muted" for dueTone.
    return {{QStringLiteral("id"), c->id},
            {QStringLiteral("name"), c->name},
            {QStringLiteral("initial"), upperFirstGrapheme(c->name)},
            {QStringLiteral("phone"), c->phone.value_or(QString())},
            {QStringLiteral("due"), formatTotal(c->totalDue, interfaceLanguage())},
            {QStringLiteral("tone"),
             dueTone(c->totalDue, QStringLiteral("rose"), QStringLiteral("green"), QStringLiteral("blue"))},
            {QStringLiteral("dueTone"),
             dueTone(c->totalDue, QStringLiteral("rose"), QStringLiteral("green"), QStringLiteral("muted"))},
            {QStringLiteral("hasDue"), c->totalDue > 0}};
}

QVariantList CustomersScreenState::captionParts() const
{
    // With no provider the caption is still built, with 0 for both figures.
    const QString language = interfaceLanguage();
    const int rows = m_provider ? int(m_provider->customers().size()) : 0;
    const qint64 total = m_provider ? m_provider->total() : 0;
    auto part = [](const QString &text, bool strong) {
        return QVariantMap{{QStringLiteral("text"), text.toUpper()}, {QStringLiteral("strong"), strong}};
    };
    // One sentence in the language's own word order; its two figures are picked out where they stand.
    const QHash<QString, QString> figures{{QStringLiteral("shown"), formatNumber(rows, language)},
                                          {QStringLiteral("total"), formatNumber(double(total), language)}};
    const QString sentence = tr("customers.showingCount");
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{(\\w+)\\}\\}"));
    QVariantList parts;
    qsizetype at = 0;
    // Adds the plain text between the last placeholder and end. Blank stretches are skipped, so a
    // sentence that opens with a figure, or has two side by side, yields no empty part.
    const auto words = [&](qsizetype end) {
        const QString text = sentence.mid(at, end - at).trimmed();
        if (!text.isEmpty())
            parts.append(part(text, false));
    };
    // For "Showing {{shown}} of {{total}} customers" with 5 and 25 the parts are SHOWING, 5, OF,
    // 25, CUSTOMERS, and the two numbers are strong. A translation that puts the total first gets
    // its parts in that order.
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(sentence); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        words(match.capturedStart());
        // A placeholder with an unknown name falls back to its own text, so {{foo}} shows as
        // {{FOO}}.
        parts.append(part(figures.value(match.captured(1), match.captured(0)), true));
        // Moved only after words() has used the old position; moving it earlier would lose the
        // text before the placeholder.
        at = match.capturedEnd();
    }
    // Adds what follows the last placeholder, or the whole sentence if it has none.
    words(sentence.size());
    return parts;
}

QString CustomersScreenState::caption() const
{
    // The parts arrive trimmed, so single spaces are put back between them, whatever spacing the
    // sentence had there.
    QStringList words;
    for (const QVariant &part : captionParts())
        words.append(part.toMap().value(QStringLiteral("text")).toString());
    return words.join(QLatin1Char(' '));
}

QString CustomersScreenState::pagerLabel() const
{
    const QString language = interfaceLanguage();
    // Without a provider the label reads as page 1 of 1.
    const int page = m_provider ? m_provider->page() : 1;
    const int pages = m_provider ? m_provider->totalPages() : 1;
    return trParams(QStringLiteral("common.pageOf"),
                    {{QStringLiteral("page"), formatNumber(page, language)},
                     {QStringLiteral("pages"), formatNumber(pages, language)}})
        .toUpper();
}

QVariantMap CustomersScreenState::figures() const
{
    const QString language = interfaceLanguage();
    // Until statistics are there, every figure counts as 0, so the cards have texts from the
    // start.
    const std::optional<CustomerStats> stats = m_provider ? m_provider->stats() : std::nullopt;
    const qint64 customers = stats ? stats->totalCustomers : 0;
    const qint64 withDue = stats ? stats->customersWithDue : 0;
    const double due = stats ? stats->totalDue : 0.0;
    // With 3 of 12 customers owing, withDue is "3", its suffix "/ 12", the tone "rose", and the
    // meter runs to 3 of 12. The meter's two values stay plain numbers because the others are
    // already formatted for the language. In an empty directory meterMax is 0.
    return {{QStringLiteral("customers"), formatNumber(double(customers), language)},
            {QStringLiteral("due"), formatTotal(due, language)},
            {QStringLiteral("withDue"), formatNumber(double(withDue), language)},
            {QStringLiteral("withDueSuffix"), QStringLiteral("/ ") + formatNumber(double(customers), language)},
            {QStringLiteral("withDueHint"), withDue > 0 ? tr("customers.badgeActionRequired") : tr("customers.badgeAllClear")},
            {QStringLiteral("withDueTone"), withDue > 0 ? QStringLiteral("rose") : QStringLiteral("emerald")},
            {QStringLiteral("meterValue"), double(withDue)},
            {QStringLiteral("meterMax"), double(customers)}};
}

QString CustomersScreenState::rowLocation(int index) const
{
    const std::optional<Customer> c = customerAt(index);
    if (!c)
        return QString();
    // The id is encoded into a single path segment: "a b" becomes "/customers/a%20b".
    return QStringLiteral("/customers/") + QString::fromLatin1(QUrl::toPercentEncoding(c->id));
}

QCoro::Task<void> CustomersScreenState::refresh()
{
    if (!m_provider)
        co_return;
    // Awaited, so whoever awaits refresh() continues only when the fetch has ended.
    QCoro::Task<void> fetched = m_provider->fetch();
    co_await std::move(fetched);
}

void CustomersScreenState::reloadFromServer()
{
    runDetached(refreshFromServer(*this), QStringLiteral("CustomersScreenState.refresh"));
}

void CustomersScreenState::openCreate()
{
    runDetached(runCreate(), QStringLiteral("CustomersScreenState.openCreate"));
}

QCoro::Task<void> CustomersScreenState::runCreate()
{
    QPointer<CustomersScreenState> self(this);
    // The dialog opens in the view's context, or in this object's when no view is set or it has
    // been destroyed.
    QCoro::Task<std::optional<bool>> dialog = m_formDialog(m_view ? m_view.data() : this);
    const std::optional<bool> saved = co_await std::move(dialog);
    // The order matters: self has to be tested before its provider is read, since the page may
    // have been destroyed while the dialog was open. A dismissed dialog counts as not saved.
    if (!self || !self->m_provider || !saved.value_or(false))
        co_return;
    QCoro::Task<void> again = self->m_provider->fetch();
    co_await std::move(again);
}

void CustomersScreenState::receive(int index)
{
    // The row is resolved before the sheet opens, so the payment stays with the customer that was
    // picked even if the rows change underneath.
    if (const std::optional<Customer> c = customerAt(index))
        runDetached(runReceive(*c), QStringLiteral("CustomersScreenState.receive"));
}

QCoro::Task<void> CustomersScreenState::runReceive(Customer customer)
{
    QPointer<CustomersScreenState> self(this);
    QCoro::Task<std::optional<bool>> sheet = m_paymentSheet(m_view ? m_view.data() : this, customer);
    const std::optional<bool> paid = co_await std::move(sheet);
    // Only an explicit true refreshes the list; false and a dismissed sheet leave it alone.
    if (self && self->m_provider && paid.value_or(false))
        self->m_provider->refresh();
}

QString CustomersScreenState::reminderText(const Customer &customer) const
{
    // Stays empty when there is no active store or its id is not among the stores, and the message
    // is then built with an empty shop name.
    QString shopName;
    if (const AuthProvider *auth = AuthProvider::shared(); auth && auth->activeStoreId()) {
        for (const StoreInfo &store : auth->stores()) {
            if (store.id == *auth->activeStoreId()) {
                shopName = store.name;
                break;
            }
        }
    }
    return reminderMessage(customer.name, interfaceLanguage(), shopName, customer.totalDue);
}

void CustomersScreenState::remind(int index)
{
    if (const std::optional<Customer> c = customerAt(index))
        runDetached(runRemind(*c), QStringLiteral("CustomersScreenState.remind"));
}

// No QPointer is needed here, unlike in runCreate() and runReceive(): the country, text and
// launcher are read before the wait, and nothing after it touches this object.
QCoro::Task<void> CustomersScreenState::runRemind(Customer customer)
{
    std::optional<QString> country;
    if (const AuthProvider *auth = AuthProvider::shared(); auth && auth->user())
        country = auth->user()->country;
    const QString text = reminderText(customer);
    // The launch's answer is not shown: a reminder that cannot open is silent.
    if (m_launcher) {
        // m_launcher is a plain pointer that is not owned here, so whoever sets it must keep it
        // alive until the launch has ended.
        QCoro::Task<bool> opened = openWhatsApp(m_launcher, country, text, customer.phone);
        co_await std::move(opened);
    } else {
        QCoro::Task<bool> opened = openWhatsApp(country, text, customer.phone);
        co_await std::move(opened);
    }
}

} // namespace tillora
