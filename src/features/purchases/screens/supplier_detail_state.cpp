/*
 * Drives one supplier's page: it loads the supplier, the purchases still owed, a page of history
 * and, when their tab is open, the products, and gives the view finished rows and texts. The first
 * load needs both a completed component and an id; a store switch, a retry, a refresh and a
 * successful payment load again. Each kind of load has its own counter, and only the answer to its
 * newest request is stored. Ticks and picks are kept as ids beside the lists, so an ordinary
 * reload leaves them alone. Changes to what the view shows end in notify(), which makes it read
 * the texts again.
 */
#include "supplier_detail_state.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/url_encoding.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/messaging_links.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/widgets/bulk_pay_sheet.h"
#include "features/purchases/widgets/supplier_contact.h"
#include "features/purchases/widgets/supplier_field_state.h"
#include "features/purchases/widgets/supplier_form_dialog.h"
#include "platform/clipboard.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"
#include "platform/url_launcher.h"

#include <QCoreApplication>

#include <algorithm>

namespace tillora {

namespace {

// Empty both when nobody is signed in and when the user has no country, so callers handle a single
// case.
std::optional<QString> organizationCountry()
{
    const UserInfo *user = signedInUser();
    return user ? user->organizationCountry : std::nullopt;
}

// A purchase's day as the shop reads it; a text that is no timestamp is shown as it came.
QString purchaseDay(const QString &purchaseDate, const QString &language)
{
    const std::optional<DateTime> at = parseShopTimestamp(purchaseDate);
    return at ? formatShopDateOnly(*at, language) : purchaseDate;
}

// Empty without an invoice number, so no lone "#" is shown; "17" gives "#17".
QString invoiceText(const StockPurchase &p)
{
    const QString invoice = p.invoiceNumber.value_or(QString());
    return invoice.isEmpty() ? QString() : QStringLiteral("#") + invoice;
}

} // namespace

// Encoded as a query so that a name with a space or "&" stays one value. The name may be empty, as
// newPurchase() can run before the supplier has loaded.
QString supplierNewPurchaseLocation(const QString &supplierName)
{
    return QStringLiteral("/purchases/new?") + encodeQuery({{QStringLiteral("supplier"), supplierName}});
}

// The ids travel as one comma-joined parameter, in the order given: "a" and "b" are joined to
// "a,b" before encoding.
QString supplierBuyAgainLocation(const QString &supplierName, const QStringList &productIds)
{
    return QStringLiteral("/purchases/new?") + encodeQuery({{QStringLiteral("supplier"), supplierName},
                                                             {QStringLiteral("productIds"), productIds.join(u',')}});
}

SupplierDetailState::SupplierDetailState(QObject *parent) : SupplierDetailState(ApiClient::client(), parent) {}

SupplierDetailState::SupplierDetailState(HttpClient &client, QObject *parent)
    : QObject(parent), m_api(client),
      m_formDialog([](QObject *context, std::optional<QString> country, std::optional<Supplier> supplier) {
          return showSupplierFormDialog(context, std::move(country), std::move(supplier));
      }),
      m_bulkPaySheet([](QObject *context, int count, std::optional<QString> country, QString language, double total) {
          return showBulkPaySheet(context, count, std::move(country), std::move(language), total);
      })
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &SupplierDetailState::changed);
}

SupplierDetailState::~SupplierDetailState()
{
    // From here notify() stays silent for the rest of the teardown. QPointers to this object turn
    // null only later, in QObject's own destructor.
    m_gone = true;
}

void SupplierDetailState::notify()
{
    if (!m_gone)
        emit changed();
}

void SupplierDetailState::setSupplierId(const QString &id)
{
    // Once loading has started the id is fixed, so answers under way and the ticks cannot end up
    // under another supplier.
    if (id == m_id || m_started)
        return;
    m_id = id;
    notify();
    // Both orders work: an id set before completion waits for componentComplete(), one set
    // afterwards starts the loads here.
    if (m_completed)
        start();
}

void SupplierDetailState::setView(QObject *view)
{
    if (view == m_view)
        return;
    // The view is the context handed to the payment sheet and the form dialog; without one, this
    // object is passed instead.
    m_view = view;
    emit viewChanged();
}

LocationNavigator *SupplierDetailState::navigator() const
{
    // The result can be null; each method that navigates tests it first.
    return m_navigator ? m_navigator : Navigator::shared();
}

UrlLauncher *SupplierDetailState::launcher() const
{
    return m_launcher ? m_launcher : UrlLauncher::shared();
}

void SupplierDetailState::componentComplete()
{
    m_completed = true;
    if (!m_id.isEmpty())
        start();
}

void SupplierDetailState::start()
{
    if (m_started || m_gone || m_id.isEmpty())
        return;
    // Set before the first load, so start() runs once. The flag also opens the way for reload(),
    // retry(), page changes and the products' load on a tab visit.
    m_started = true;
    // Read once here; later changes arrive through the signal.
    if (AppStateProvider *appState = AppStateProvider::shared()) {
        // The generation is noted before connecting, so a first signal about something else is not
        // taken for a store switch.
        m_storeGeneration = appState->storeGeneration();
        connect(appState, &AppStateProvider::changed, this, &SupplierDetailState::onAppStateChanged);
    }
    startLoadAll(QStringLiteral("SupplierDetailState.start"));
}

void SupplierDetailState::onAppStateChanged()
{
    // The signal alone does not mean another store. With 4 noted, a signal that still finds 4 is
    // ignored, while 5 clears the dues and loads again.
    const AppStateProvider *appState = AppStateProvider::shared();
    if (m_gone || !appState || appState->storeGeneration() == m_storeGeneration)
        return;
    m_storeGeneration = appState->storeGeneration();
    // The old store's dues must not stay payable under the new store.
    m_selectedIds.clear();
    m_due.clear();
    notify();
    // The supplier, due and history loads each take a new number as they start, so an answer to
    // one of them still under way for the old store is dropped.
    startLoadAll(QStringLiteral("SupplierDetailState.storeSwitch"));
}

void SupplierDetailState::startLoadAll(const QString &context)
{
    runDetached(loadAll(), context);
}

// ---- loads

QCoro::Task<void> SupplierDetailState::loadAll()
{
    QPointer<SupplierDetailState> self(this);
    // All three start before any is awaited; each handles its own failure.
    QCoro::Task<void> supplier = loadSupplier();
    QCoro::Task<void> due = loadDue();
    QCoro::Task<void> history = loadHistory();
    // All three are already running, so awaiting them in turn takes only as long as the slowest.
    co_await std::move(supplier);
    co_await std::move(due);
    co_await std::move(history);
    // The tab is read after the waits because the user may have switched meanwhile. With another
    // tab open the products are left to setTab(), which asks for them on a visit when none are
    // held.
    if (!self || self->m_gone || self->m_tab != QLatin1String("products"))
        co_return;
    QCoro::Task<void> products = self->loadProducts();
    co_await std::move(products);
}

QCoro::Task<void> SupplierDetailState::refresh()
{
    // Ends only when all loads have ended, so a caller can await it to know when the refresh is
    // over.
    QCoro::Task<void> all = loadAll();
    co_await std::move(all);
}

void SupplierDetailState::reload()
{
    if (!m_gone && m_started)
        runDetached(refreshFromServer(*this), QStringLiteral("SupplierDetailState.reload"));
}

void SupplierDetailState::retry()
{
    if (m_gone || !m_started)
        return;
    // loadSupplier() never raises this flag itself, so an ordinary reload keeps the page on
    // screen. A retry raises it and clears the error, to have the view show loading in place of
    // the failure.
    m_loadingSupplier = true;
    m_error.clear();
    notify();
    startLoadAll(QStringLiteral("SupplierDetailState.retry"));
}

QCoro::Task<void> SupplierDetailState::loadSupplier()
{
    QPointer<SupplierDetailState> self(this);
    // Marks this request as the newest. If load 1 is slow and load 2 starts, the counter stands at
    // 2; answer 1 still carries 1 and is dropped, whichever arrives first. The other loads work
    // the same way, each with its own counter.
    const int generation = ++m_supplierGeneration;
    const QString id = m_id;
    try {
        QCoro::Task<Supplier> call = m_api.getSupplier(id);
        const Supplier answer = co_await std::move(call);
        // Must come before any member is touched, since this object may have been destroyed during
        // the wait. There is no further wait below, so members can then be used directly.
        if (!self || self->m_gone || self->m_supplierGeneration != generation)
            co_return;
        m_supplier = answer;
        m_loadingSupplier = false;
        m_error.clear();
        notify();
    } catch (...) {
        // Failures of outdated requests are reported too, but the check below keeps them from
        // changing what is shown.
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupplierDetailState.loadSupplier"));
        if (!self || self->m_gone || self->m_supplierGeneration != generation)
            co_return;
        m_loadingSupplier = false;
        // A failed reload keeps the supplier shown.
        if (!m_supplier)
            m_error = ShownText::failure(std::current_exception(), QStringLiteral("common.error"));
        notify();
    }
}

QCoro::Task<void> SupplierDetailState::loadDue()
{
    QPointer<SupplierDetailState> self(this);
    const int generation = ++m_dueGeneration;
    PurchaseListQuery query;
    // One request with this limit and no further pages: ticks, totals and "select all" cover just
    // the rows it returns.
    query.limit = kDueLimit;
    query.supplierId = m_id;
    query.due = true;
    try {
        QCoro::Task<Paginated<StockPurchase>> call = m_api.getPurchases(query);
        const Paginated<StockPurchase> answer = co_await std::move(call);
        if (!self || self->m_gone || self->m_dueGeneration != generation)
            co_return;
        QList<StockPurchase> due;
        for (const StockPurchase &p : answer.data) {
            // Checked here as well as asked for in the query, so each row kept has something to
            // pay.
            if (p.outstanding() > 0)
                due.append(p);
        }
        m_due = due;
        m_loadingDue = false;
        notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupplierDetailState.loadDue"));
        if (!self || self->m_gone || self->m_dueGeneration != generation)
            co_return;
        // A failure leaves the dues listed before, and their ticks, in place.
        m_loadingDue = false;
        notify();
    }
}

QCoro::Task<void> SupplierDetailState::loadHistory()
{
    QPointer<SupplierDetailState> self(this);
    const int generation = ++m_historyGeneration;
    // Raised on each history load, unlike the supplier's and the dues' flags, so the view can show
    // that a page is on its way while the old rows stay.
    m_loadingHistory = true;
    notify();
    PurchaseListQuery query;
    query.page = m_historyPage;
    query.supplierId = m_id;
    try {
        QCoro::Task<Paginated<StockPurchase>> call = m_api.getPurchases(query);
        const Paginated<StockPurchase> answer = co_await std::move(call);
        if (!self || self->m_gone || self->m_historyGeneration != generation)
            co_return;
        m_history = answer.data;
        // At least 1, so an empty history reported as 0 pages still reads as page 1 of 1.
        m_historyPages = int(std::max<qint64>(1, answer.totalPages));
        m_loadingHistory = false;
        notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupplierDetailState.loadHistory"));
        if (!self || self->m_gone || self->m_historyGeneration != generation)
            co_return;
        m_loadingHistory = false;
        notify();
    }
}

QCoro::Task<void> SupplierDetailState::loadProducts()
{
    QPointer<SupplierDetailState> self(this);
    const int generation = ++m_productsGeneration;
    // Raised before the request goes out: setTab() reads it and does not ask again when the tab is
    // left and reopened during the load.
    m_loadingProducts = true;
    notify();
    const QString id = m_id;
    try {
        QCoro::Task<QList<SupplierProduct>> call = m_api.getSupplierProducts(id);
        const QList<SupplierProduct> answer = co_await std::move(call);
        if (!self || self->m_gone || self->m_productsGeneration != generation)
            co_return;
        m_products = answer;
        m_loadingProducts = false;
        notify();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupplierDetailState.loadProducts"));
        if (!self || self->m_gone || self->m_productsGeneration != generation)
            co_return;
        // Still none: the next visit of the tab asks again.
        m_loadingProducts = false;
        notify();
    }
}

// ---- the supplier

QVariantMap SupplierDetailState::supplierView() const
{
    // An empty map until the first supplier arrives.
    if (!m_supplier)
        return {};
    const QString language = interfaceLanguage();
    const Supplier &s = *m_supplier;
    // A phone of blanks counts as none: hasPhone is then false and the text empty.
    const QString phone = s.phone.value_or(QString()).trimmed();
    return {{QStringLiteral("name"), s.name},
            {QStringLiteral("initial"), supplierInitial(s.name)},
            {QStringLiteral("phone"), phone},
            {QStringLiteral("hasPhone"), !phone.isEmpty()},
            {QStringLiteral("notes"), s.notes.value_or(QString()).trimmed()},
            {QStringLiteral("owes"), s.outstanding > 0},
            {QStringLiteral("owedText"), formatTotal(s.outstanding, language)},
            {QStringLiteral("totalBought"), formatTotal(s.totalPurchased, language)},
            {QStringLiteral("totalPaid"), formatTotal(s.totalPaid, language)},
            {QStringLiteral("purchases"), formatNumber(double(s.purchaseCount), language)}};
}

// ---- tabs

void SupplierDetailState::setTab(const QString &tab)
{
    // Unknown names are ignored, so m_tab changes only to one of these three, which the
    // comparisons elsewhere rely on.
    if (tab != QLatin1String("due") && tab != QLatin1String("purchases") && tab != QLatin1String("products"))
        return;
    if (tab == m_tab)
        return;
    m_tab = tab;
    // The products' search belongs to the tab: every visit starts without one.
    if (tab == QLatin1String("products"))
        m_productSearch.clear();
    notify();
    // Asks only when no list is held and none is on its way. A loaded but empty list counts as
    // held, so a supplier without products is not asked about on each visit.
    if (tab == QLatin1String("products") && !m_products && !m_loadingProducts && m_started && !m_gone)
        runDetached(loadProducts(), QStringLiteral("SupplierDetailState.loadProducts"));
}

QVariantList SupplierDetailState::tabs() const
{
    const QString language = interfaceLanguage();
    QString due = tr("suppliers.tabDue");
    // Only a non-empty list adds its count: 3 dues append " (3)", none leave the bare label.
    if (!m_due.isEmpty())
        due += QStringLiteral(" (") + formatNumber(double(m_due.size()), language) + QLatin1Char(')');
    const auto tab = [](const char *key, const QString &label) {
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)}, {QStringLiteral("label"), label.toUpper()}};
    };
    return {tab("due", due), tab("purchases", tr("suppliers.tabPurchases")), tab("products", tr("suppliers.tabProducts"))};
}

// ---- the due tab and its payment

QList<StockPurchase> SupplierDetailState::selected() const
{
    // Walks the dues rather than the ticked ids. A tick whose purchase is no longer in the list
    // therefore counts neither in the total nor in a payment, and the result keeps the list's
    // order.
    QList<StockPurchase> out;
    for (const StockPurchase &p : m_due) {
        if (m_selectedIds.contains(p.id))
            out.append(p);
    }
    return out;
}

double SupplierDetailState::selectedTotal() const
{
    double total = 0;
    for (const StockPurchase &p : selected())
        total += p.outstanding();
    // Cut to cents once, after adding: 0.1 plus 0.2 is 0.30000000000000004 in doubles and becomes
    // 0.3.
    return toTwoDecimals(total);
}

QString SupplierDetailState::payCountText() const
{
    return trCount(QStringLiteral("purchases.bulkPayCount"), double(selectedCount()),
                   {{QStringLiteral("count"), formatNumber(double(selectedCount()), interfaceLanguage())}});
}

QString SupplierDetailState::payTotalText() const
{
    return formatTotal(selectedTotal(), interfaceLanguage());
}

QVariantList SupplierDetailState::dueRows() const
{
    const QString language = interfaceLanguage();
    QVariantList rows;
    for (const StockPurchase &p : m_due) {
        // The invoice is optional and the total always there, so joining the parts leaves no stray
        // separator when there is no invoice.
        QStringList meta;
        if (const QString invoice = invoiceText(p); !invoice.isEmpty())
            meta.append(invoice);
        meta.append(formatTotal(p.totalAmount, language));
        rows.append(QVariantMap{{QStringLiteral("id"), p.id},
                                {QStringLiteral("date"), purchaseDay(p.purchaseDate, language)},
                                {QStringLiteral("status"), p.paymentStatus},
                                {QStringLiteral("meta"), meta.join(QStringLiteral(" · "))},
                                {QStringLiteral("dueText"), formatTotal(p.outstanding(), language)},
                                {QStringLiteral("ticked"), m_selectedIds.contains(p.id)}});
    }
    return rows;
}

void SupplierDetailState::toggleDue(const QString &purchaseId)
{
    if (m_gone)
        return;
    // remove() tells whether the id was ticked; if not, it is added. The id is not compared with
    // the dues, as selected() passes over ids it does not find there.
    if (!m_selectedIds.remove(purchaseId))
        m_selectedIds.insert(purchaseId);
    notify();
}

void SupplierDetailState::selectAllDue()
{
    if (m_gone || m_due.isEmpty())
        return;
    // With 2 of 3 ticked, the call ticks all 3; the next one finds all ticked and clears them.
    if (selectedCount() == m_due.size()) {
        m_selectedIds.clear();
    } else {
        for (const StockPurchase &p : m_due)
            m_selectedIds.insert(p.id);
    }
    notify();
}

void SupplierDetailState::pay()
{
    // Set before the sheet opens: a second tap meanwhile neither opens a second sheet nor
    // pays the same purchases twice.
    if (m_gone || m_paying || selected().isEmpty())
        return;
    m_paying = true;
    notify();
    runDetached(runPay(), QStringLiteral("SupplierDetailState.pay"));
}

QCoro::Task<void> SupplierDetailState::runPay()
{
    // Asks for a method, pays the ticked dues and reloads. m_paying was raised by pay() and must
    // be lowered on every way out while the page is alive, or no further payment could start.
    QPointer<SupplierDetailState> self(this);
    const QString language = interfaceLanguage();
    // Count and total are for the sheet only; what is paid is read again after it closes.
    const int count = selectedCount();
    const double total = selectedTotal();
    QCoro::Task<std::optional<QString>> sheet =
        m_bulkPaySheet(m_view ? m_view.data() : this, count, organizationCountry(), language, total);
    // Stays empty when the sheet fails, so that a failure, once reported, ends like a dismissal.
    std::optional<QString> method;
    try {
        const std::optional<QString> chosen = co_await std::move(sheet);
        method = chosen;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupplierDetailState.pay"));
    }
    if (!self || self->m_gone)
        co_return;
    // Read after the wait because a reload or store switch may have changed the dues while the
    // sheet was open. A switch clears the ticks, which leaves no ids, and nothing is paid.
    QStringList ids;
    for (const StockPurchase &p : self->selected())
        ids.append(p.id);
    if (!method || ids.isEmpty()) {
        // Dismissed: the ticks stay, nothing was asked of the server.
        self->m_paying = false;
        self->notify();
        co_return;
    }
    try {
        QCoro::Task<BulkPayResult> call = m_api.bulkPay(ids, *method);
        const BulkPayResult paid = co_await std::move(call);
        if (!self || self->m_gone)
            co_return;
        // Cleared before the reload: the paid purchases stay in m_due until it answers and would
        // otherwise still count as selected. A failed payment does not get here, so its ticks
        // remain for another try.
        m_selectedIds.clear();
        notify();
        AppToast::instance().success(trCount(QStringLiteral("purchases.bulkPaidToast"), double(paid.paidCount),
                                             {{QStringLiteral("count"), formatNumber(double(paid.paidCount), language)},
                                              {QStringLiteral("amount"), formatTotal(paid.totalPaid, language)}}));
        // The loads handle their own failures, so a reload that fails does not reach the catch
        // below and is not announced as a failed payment.
        QCoro::Task<void> again = loadAll();
        co_await std::move(again);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SupplierDetailState.pay"));
        if (self && !self->m_gone)
            AppToast::instance().error(writeErrorMessage(std::current_exception(), tr("purchases.bulkPayFailed")));
    }
    if (!self || self->m_gone)
        co_return;
    // Lowered only after the reload has ended or the payment has failed, so no second payment
    // starts while the dues are being renewed.
    m_paying = false;
    notify();
}

void SupplierDetailState::openPurchase(const QString &purchaseId)
{
    LocationNavigator *to = navigator();
    if (m_gone || !to || purchaseId.isEmpty())
        return;
    ReturnToNavigation(*to).goWithReturn(QStringLiteral("/purchases/") + encodeComponent(purchaseId));
}

// ---- the history tab

QVariantList SupplierDetailState::historyRows() const
{
    const QString language = interfaceLanguage();
    QVariantList rows;
    for (const StockPurchase &p : m_history) {
        const double owed = p.outstanding();
        rows.append(QVariantMap{
            {QStringLiteral("id"), p.id},
            {QStringLiteral("date"), purchaseDay(p.purchaseDate, language)},
            {QStringLiteral("status"), p.paymentStatus},
            {QStringLiteral("invoice"), invoiceText(p)},
            {QStringLiteral("total"), formatTotal(p.totalAmount, language)},
            {QStringLiteral("dueLine"),
             owed > 0 ? tr("purchases.due") + QStringLiteral(": ") + formatTotal(owed, language) : QString()}});
    }
    return rows;
}

void SupplierDetailState::goToHistoryPage(int page)
{
    // The page already shown is ignored, as is anything before the start or below page 1.
    if (m_gone || !m_started || page < 1 || page == m_historyPage)
        return;
    // The rows of the page shown stay until the new page arrives.
    m_historyPage = page;
    notify();
    // loadHistory() reads m_historyPage as it starts, so the page is set first. Going to 2 and
    // then quickly to 3 drops the answer for 2, since the second load has the newer number.
    runDetached(loadHistory(), QStringLiteral("SupplierDetailState.loadHistory"));
}

// ---- the products tab

void SupplierDetailState::setProductSearch(const QString &text)
{
    if (text == m_productSearch)
        return;
    m_productSearch = text;
    notify();
}

QList<SupplierProduct> SupplierDetailState::shownProducts() const
{
    if (!m_products)
        return {};
    // Case and outer blanks do not matter: " Tea " finds "Green tea", and a query of blanks shows
    // everything.
    const QString query = m_productSearch.trimmed().toLower();
    if (query.isEmpty())
        return *m_products;
    QList<SupplierProduct> shown;
    for (const SupplierProduct &p : *m_products) {
        if (p.productName.toLower().contains(query))
            shown.append(p);
    }
    return shown;
}

bool SupplierDetailState::allShownPicked() const
{
    const QList<SupplierProduct> shown = shownProducts();
    // std::all_of is true for an empty range, so without this a search with no hits would count as
    // all picked.
    if (shown.isEmpty())
        return false;
    return std::all_of(shown.begin(), shown.end(), [this](const SupplierProduct &p) { return m_picked.contains(p.productId); });
}

QVariantList SupplierDetailState::productRows() const
{
    const QString language = interfaceLanguage();
    QVariantList rows;
    for (const SupplierProduct &p : shownProducts()) {
        QString meta = trCount(QStringLiteral("suppliers.boughtTimes"), double(p.timesBought),
                               {{QStringLiteral("count"), formatNumber(double(p.timesBought), language)}});
        // A date that cannot be parsed is left out here, while purchaseDay() shows such a text as
        // it came.
        if (const std::optional<DateTime> at = parseShopTimestamp(p.lastPurchasedAt))
            meta += QStringLiteral(" · ") + formatShopDateOnly(*at, language);
        rows.append(QVariantMap{{QStringLiteral("id"), p.productId},
                                {QStringLiteral("name"), p.productName},
                                {QStringLiteral("meta"), meta},
                                {QStringLiteral("cost"), formatMoney(p.lastUnitCost, language)},
                                {QStringLiteral("picked"), m_picked.contains(p.productId)}});
    }
    return rows;
}

void SupplierDetailState::toggleProduct(const QString &productId)
{
    if (m_gone || productId.isEmpty())
        return;
    // m_picked is an ordered list: a new pick goes to the end, and buySelected() passes the ids on
    // in that order.
    if (!m_picked.removeOne(productId))
        m_picked.append(productId);
    notify();
}

void SupplierDetailState::selectAllProducts()
{
    const QList<SupplierProduct> shown = shownProducts();
    if (m_gone || shown.isEmpty())
        return;
    // Works on the rows the search leaves, not on all products. With A and B picked and only B
    // shown, the call unpicks B and keeps A.
    if (allShownPicked()) {
        for (const SupplierProduct &p : shown)
            m_picked.removeAll(p.productId);
    } else {
        for (const SupplierProduct &p : shown) {
            // Keeps each id in the list once; toggleProduct() removes a single entry, so a
            // duplicate would survive being unpicked.
            if (!m_picked.contains(p.productId))
                m_picked.append(p.productId);
        }
    }
    notify();
}

QString SupplierDetailState::buyCountText() const
{
    // Counts all picks, including those the search hides at the moment.
    return trCount(QStringLiteral("purchases.bulkPayCount"), double(m_picked.size()),
                   {{QStringLiteral("count"), formatNumber(double(m_picked.size()), interfaceLanguage())}});
}

// ---- actions

void SupplierDetailState::edit()
{
    if (m_gone || !m_supplier)
        return;
    runDetached(runEdit(), QStringLiteral("SupplierDetailState.edit"));
}

QCoro::Task<void> SupplierDetailState::runEdit()
{
    QPointer<SupplierDetailState> self(this);
    // edit() has checked that there is a supplier, and the coroutine runs at once up to its first
    // wait, so the value is still there. The dialog works on this copy; a reload meanwhile does
    // not alter it.
    const Supplier current = *m_supplier;
    QCoro::Task<std::optional<Supplier>> dialog =
        m_formDialog(m_view ? m_view.data() : this, organizationCountry(), current);
    const std::optional<Supplier> saved = co_await std::move(dialog);
    // Nothing saved means the dialog was dismissed, and the supplier shown stays.
    if (!saved || !self || self->m_gone)
        co_return;
    // The answer is the supplier as saved: shown at once, without a reload.
    self->m_supplier = *saved;
    self->notify();
}

void SupplierDetailState::call()
{
    if (m_gone || !m_supplier || !m_supplier->phone)
        return;
    // The lambda takes parameters instead of captures: a coroutine copies its parameters into its
    // own frame, while captures would die with the temporary lambda at the end of this statement.
    // The phone number thus outlives a reload of the supplier.
    runDetached(
        [](UrlLauncher *launcher, QString phone) -> QCoro::Task<void> {
            // Whether a dialler opened is not shown.
            QCoro::Task<bool> calling = callPhone(launcher, phone);
            co_await std::move(calling);
        }(launcher(), *m_supplier->phone),
        QStringLiteral("SupplierDetailState.call"));
}

void SupplierDetailState::copyPhone()
{
    if (m_gone || !m_supplier)
        return;
    const QString phone = m_supplier->phone.value_or(QString()).trimmed();
    // A blank number leaves the clipboard as it was and shows no toast.
    if (phone.isEmpty())
        return;
    Clipboard::shared()->setText(phone);
    AppToast::instance().success(tr("pay.copied"));
}

void SupplierDetailState::message()
{
    if (m_gone || !m_supplier || !m_supplier->phone)
        return;
    // Launcher, country and phone are passed as parameters for the same reason as in call(): they
    // must last until the coroutine ends.
    runDetached(
        [](UrlLauncher *launcher, std::optional<QString> country, QString phone) -> QCoro::Task<void> {
            QCoro::Task<bool> opened = openWhatsApp(launcher, country, QString(), phone);
            co_await std::move(opened);
        }(launcher(), organizationCountry(), *m_supplier->phone),
        QStringLiteral("SupplierDetailState.message"));
}

void SupplierDetailState::newPurchase()
{
    LocationNavigator *to = navigator();
    if (m_gone || !to)
        return;
    // Usable before the supplier has loaded; the name is then empty.
    ReturnToNavigation(*to).goWithReturn(supplierNewPurchaseLocation(m_supplier ? m_supplier->name : QString()));
}

void SupplierDetailState::buySelected()
{
    LocationNavigator *to = navigator();
    // Unlike newPurchase(), this needs the loaded supplier and at least one pick.
    if (m_gone || !to || !m_supplier || m_picked.isEmpty())
        return;
    ReturnToNavigation(*to).goWithReturn(supplierBuyAgainLocation(m_supplier->name, m_picked));
}

void SupplierDetailState::viewGone()
{
    // Ends the page while the object may live on: loads still under way find the flag after their
    // wait and store nothing, and notify() no longer emits. No method here lowers it again.
    m_gone = true;
}

} // namespace tillora
