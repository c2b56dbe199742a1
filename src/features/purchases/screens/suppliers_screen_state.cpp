/*
 * Drives the supplier list page from request to rows. load() fetches the suppliers and setBook()
 * stores them, rebuilds the lower-cased search keys and the figures, then refilter() gives the
 * rows model the indexes that match the search. The model points at the state's own list and
 * copies no supplier, so a replaced list needs a fresh set of indexes. After an await, load() and
 * runAdd() check that the object still exists and that m_gone is unset before they go on; load()
 * also compares its request number.
 */
#include "suppliers_screen_state.h"

#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "domain/stock_purchase.h"
#include "features/purchases/widgets/supplier_contact.h"
#include "features/purchases/widgets/supplier_field_state.h"
#include "features/purchases/widgets/supplier_form_dialog.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/url_launcher.h"

#include <QCoreApplication>
#include <QQuickItem>

namespace tillora {

namespace {

std::optional<QString> organizationCountry()
{
    const UserInfo *user = signedInUser();
    return user ? user->organizationCountry : std::nullopt;
}

} // namespace

// An overpaid supplier counts in owed but not in withDue: balances of 120.50, -20.50 and 0 give
// count 3, owed 100.00 and withDue 1.
SupplierBookFigures supplierBookFigures(const QList<Supplier> &suppliers)
{
    SupplierBookFigures figures;
    double owed = 0;
    for (const Supplier &s : suppliers) {
        ++figures.count;
        owed += s.outstanding;
        if (s.outstanding > 0)
            ++figures.withDue;
    }
    figures.owed = toTwoDecimals(owed);
    return figures;
}

QString supplierRowMeta(const Supplier &supplier, bool wide, const QString &language)
{
    QStringList parts;
    parts.append(supplier.purchaseCount < 1
                     ? trParams(QStringLiteral("suppliers.noPurchases"))
                     : trCount(QStringLiteral("suppliers.purchaseCount"), double(supplier.purchaseCount),
                               {{QStringLiteral("count"), formatNumber(double(supplier.purchaseCount), language)}}));
    if (wide && supplier.lastPurchaseAt) {
        // A text that is no timestamp is shown as it came, never as some other day.
        const std::optional<DateTime> at = parseShopTimestamp(supplier.lastPurchaseAt);
        const QString date = at ? formatShopDateOnly(*at, language) : *supplier.lastPurchaseAt;
        parts.append(trParams(QStringLiteral("suppliers.lastPurchase"), {{QStringLiteral("date"), date}}));
    }
    return parts.join(QStringLiteral("  ·  "));
}

// ---- the rows

SupplierRowsModel::SupplierRowsModel(QObject *parent) : QAbstractListModel(parent)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguageRows(this);
}

int SupplierRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Maps a visible row to its supplier: with indexes [2, 5], row 1 is book entry 5. Both steps are
// bounds-checked because setBook() replaces the list before refilter() delivers matching indexes.
// The pointer leads into the book, so it must not be kept across a load or a store switch.
const Supplier *SupplierRowsModel::supplierAt(int row) const
{
    if (!m_book || row < 0 || row >= m_rows.size())
        return nullptr;
    const int at = m_rows.at(row);
    return at >= 0 && at < m_book->size() ? &m_book->at(at) : nullptr;
}

QVariant SupplierRowsModel::data(const QModelIndex &index, int role) const
{
    const Supplier *s = index.isValid() ? supplierAt(index.row()) : nullptr;
    if (!s)
        return {};
    // Texts are made when a row is drawn: a book of thousands costs nothing until scrolled to.
    switch (role) {
    case IdRole:
        return s->id;
    case NameRole:
        return s->name;
    case InitialRole:
        return supplierInitial(s->name);
    case PhoneRole:
        return s->phone.value_or(QString()).trimmed();
    case OwedRole:
        return s->outstanding > 0;
    case OwedTextRole:
        return formatTotal(s->outstanding, interfaceLanguage());
    case MetaRole:
        return supplierRowMeta(*s, false, interfaceLanguage());
    case MetaWideRole:
        return supplierRowMeta(*s, true, interfaceLanguage());
    default:
        return {};
    }
}

QHash<int, QByteArray> SupplierRowsModel::roleNames() const
{
    return {{IdRole, "supplierId"}, {NameRole, "name"},         {InitialRole, "initial"}, {PhoneRole, "phone"},
            {OwedRole, "owed"},     {OwedTextRole, "owedText"}, {MetaRole, "meta"},       {MetaWideRole, "metaWide"}};
}

// Keeps the pointer, not a copy: the book must stay alive at the same address while rows are read.
// A changed book needs another call, since the indexes are positions in it.
void SupplierRowsModel::show(const QList<Supplier> *book, QList<int> rows)
{
    beginResetModel();
    m_book = book;
    m_rows = std::move(rows);
    endResetModel();
}

// ---- the screen

SuppliersScreenState::SuppliersScreenState(QObject *parent) : SuppliersScreenState(ApiClient::client(), parent) {}

SuppliersScreenState::SuppliersScreenState(HttpClient &client, QObject *parent)
    : QObject(parent), m_api(client),
      m_formDialog([](QObject *context, std::optional<QString> country) {
          return showSupplierFormDialog(context, std::move(country));
      }),
      m_rows(new SupplierRowsModel(this))
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &SuppliersScreenState::changed);
    m_figures = supplierBookFigures(m_suppliers);
}

SuppliersScreenState::~SuppliersScreenState()
{
    // A QPointer to this object is cleared only later, in QObject's destructor; the flag already
    // turns away work that looks in between.
    m_gone = true;
}

void SuppliersScreenState::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    emit viewChanged();
}

LocationNavigator *SuppliersScreenState::navigator() const
{
    return m_navigator ? m_navigator : Navigator::shared();
}

void SuppliersScreenState::start()
{
    // Both componentComplete() and C++ callers can get here; a second run would connect the signal
    // twice and load again.
    if (m_started || m_gone)
        return;
    m_started = true;
    // Read once here; later changes arrive through the signal.
    if (AppStateProvider *appState = AppStateProvider::shared()) {
        m_storeGeneration = appState->storeGeneration();
        connect(appState, &AppStateProvider::changed, this, &SuppliersScreenState::onAppStateChanged);
    }
    runDetached(load(), QStringLiteral("SuppliersScreenState.load"));
}

void SuppliersScreenState::onAppStateChanged()
{
    const AppStateProvider *appState = AppStateProvider::shared();
    if (m_gone || !appState || appState->storeGeneration() == m_storeGeneration)
        return;
    m_storeGeneration = appState->storeGeneration();
    // Nothing of the old store stays on screen, its figures included.
    setBook({});
    // The search text is kept and will filter the new store's list. A pending answer for the old
    // store is dropped because load() below raises the request number.
    m_loading = true;
    m_error.clear();
    emit changed();
    runDetached(load(), QStringLiteral("SuppliersScreenState.load"));
}

// The keys must be complete before refilter(), which reads m_keys at the same index as
// m_suppliers. changed() is left to the callers, so that they can set the loading and error fields
// first and announce everything together.
void SuppliersScreenState::setBook(QList<Supplier> suppliers)
{
    m_suppliers = std::move(suppliers);
    m_keys.clear();
    m_keys.reserve(m_suppliers.size());
    for (const Supplier &s : m_suppliers)
        m_keys.append({s.name.toLower(), s.phone.value_or(QString()).toLower()});
    m_figures = supplierBookFigures(m_suppliers);
    refilter();
}

void SuppliersScreenState::refilter()
{
    // Typed "  Ac " becomes "ac" and matches the key "acme foods"; blanks alone become an empty
    // query, which keeps every row.
    const QString query = m_search.trimmed().toLower();
    QList<int> rows;
    rows.reserve(m_suppliers.size());
    for (int i = 0; i < m_suppliers.size(); ++i) {
        if (query.isEmpty() || m_keys.at(i).first.contains(query) || m_keys.at(i).second.contains(query))
            rows.append(i);
    }
    m_rows->show(&m_suppliers, std::move(rows));
    emit rowsReset();
}

void SuppliersScreenState::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    refilter();
    emit changed();
}

// The first load, retry(), refresh() and the store switch come through here. If load 1 is still
// waiting when load 2 starts, m_loadGeneration is 2; answer 1 then finds 1 != 2 and leaves without
// touching the list or the loader. m_loading is not turned on here, so a plain refresh leaves the
// present list in place while it runs.
QCoro::Task<void> SuppliersScreenState::load()
{
    QPointer<SuppliersScreenState> self(this);
    const int generation = ++m_loadGeneration;
    try {
        QCoro::Task<QList<Supplier>> call = m_api.getSuppliers();
        QList<Supplier> answer = co_await std::move(call);
        // self is tested first: the object may be deleted during the await, and then no member can
        // be read. Past this test the members are used directly.
        if (!self || self->m_gone || self->m_loadGeneration != generation)
            co_return;
        setBook(std::move(answer));
        m_loading = false;
        m_error.clear();
        emit changed();
    } catch (...) {
        // Reported before the test below, so failures of outdated loads are recorded too.
        ErrorReporter::report(std::current_exception(), QStringLiteral("SuppliersScreenState.load"));
        if (!self || self->m_gone || self->m_loadGeneration != generation)
            co_return;
        m_loading = false;
        // A failed refresh keeps the list on screen without an error.
        if (m_suppliers.isEmpty())
            m_error = ShownText::failure(std::current_exception(), QStringLiteral("common.error"));
        emit changed();
    }
}

QCoro::Task<void> SuppliersScreenState::refresh()
{
    QCoro::Task<void> loading = load();
    co_await std::move(loading);
}

void SuppliersScreenState::reload()
{
    runDetached(refreshFromServer(*this), QStringLiteral("SuppliersScreenState.reload"));
}

void SuppliersScreenState::retry()
{
    if (m_gone)
        return;
    m_loading = true;
    m_error.clear();
    emit changed();
    runDetached(load(), QStringLiteral("SuppliersScreenState.retry"));
}

// The index counts visible rows, so during a search it can differ from the position in the book;
// an index out of range does nothing.
void SuppliersScreenState::openRow(int index)
{
    const Supplier *s = m_rows->supplierAt(index);
    LocationNavigator *to = navigator();
    if (!s || !to || m_gone)
        return;
    ReturnToNavigation(*to).goWithReturn(QStringLiteral("/suppliers/") + encodeComponent(s->id));
}

void SuppliersScreenState::call(int index)
{
    const Supplier *s = m_rows->supplierAt(index);
    if (!s || !s->phone)
        return;
    // Launcher and phone go in as parameters, which the coroutine frame keeps. Captures would be
    // lost with the temporary lambda, and the supplier itself may be replaced by a load while the
    // call is pending.
    runDetached(
        [](UrlLauncher *launcher, QString phone) -> QCoro::Task<void> {
            // Whether a dialler opened is not shown.
            QCoro::Task<bool> calling = callPhone(launcher, phone);
            co_await std::move(calling);
        }(m_launcher ? m_launcher : UrlLauncher::shared(), *s->phone),
        QStringLiteral("SuppliersScreenState.call"));
}

void SuppliersScreenState::add()
{
    if (m_gone)
        return;
    runDetached(runAdd(), QStringLiteral("SuppliersScreenState.add"));
}

QCoro::Task<void> SuppliersScreenState::runAdd()
{
    QPointer<SuppliersScreenState> self(this);
    // The view is the dialog's context while it exists; m_view empties itself when the view is
    // destroyed, and then this object stands in.
    QCoro::Task<std::optional<Supplier>> dialog = m_formDialog(m_view ? m_view.data() : this, organizationCountry());
    const std::optional<Supplier> saved = co_await std::move(dialog);
    if (!saved || !self || self->m_gone)
        co_return;
    // The page is left for the new supplier's: no way back here, and no reload.
    if (LocationNavigator *to = self->navigator())
        to->go(QStringLiteral("/suppliers/") + encodeComponent(saved->id));
}

// Nothing sets the flag back: from here on load results are dropped, and retry(), add() and
// openRow() do nothing.
void SuppliersScreenState::viewGone()
{
    m_gone = true;
}

// Takes the stored figures but formats them at each read, so a language switch needs only
// changed(). The two tones are decided separately: balances of 50 and -80 give owed -30 in slate,
// while withDue is 1 and rose.
QVariantMap SuppliersScreenState::figures() const
{
    const QString language = interfaceLanguage();
    const SupplierBookFigures &f = m_figures;
    const bool owes = f.owed > 0;
    const bool due = f.withDue > 0;
    return {{QStringLiteral("count"), formatNumber(double(f.count), language)},
            {QStringLiteral("owed"), formatTotal(f.owed, language)},
            {QStringLiteral("owedTone"), owes ? QStringLiteral("rose") : QStringLiteral("slate")},
            {QStringLiteral("owedTinted"), owes},
            {QStringLiteral("withDue"), formatNumber(double(f.withDue), language)},
            {QStringLiteral("withDueSuffix"), QStringLiteral("/ ") + formatNumber(double(f.count), language)},
            {QStringLiteral("withDueTone"), due ? QStringLiteral("rose") : QStringLiteral("emerald")},
            {QStringLiteral("withDueHint"), due ? tr("suppliers.badgeToPay") : tr("customers.badgeAllClear")},
            {QStringLiteral("withDueCheck"), !due},
            {QStringLiteral("meterValue"), double(f.withDue)},
            {QStringLiteral("meterMax"), double(f.count)}};
}

} // namespace tillora
