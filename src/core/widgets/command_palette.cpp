/*
 * Turns the typed text into one flat, selectable list of products, customers, pages and actions. A
 * text change starts the product search at once and the customer search after a delay; each answer
 * is stored only if the palette is still open on the same text. The groups are rebuilt from that
 * state whenever they are read, and the selection is a plain index across them, so drawing,
 * counting and picking must all walk the same order. Picking closes the state first and then
 * navigates.
 */
#include "command_palette.h"

#include "core/layout/nav_items.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/utils/i18n_params.h"
#include "platform/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route_access.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/theme/app_icons.h"
#include "platform/detached_task.h"
#include "core/utils/money.h"
#include "core/network/url_encoding.h"
#include "core/db/app_database.h"
#include "domain/malformed_response.h"

#include <QCoreApplication>
#include <algorithm>
#include <QJsonArray>
#include <QVariantMap>

namespace tillora {

namespace {

// The id gives both the label key ("palette." + id) and the icon choice. Access is held apart from
// target because the role check takes a bare route: "/customers?newCustomer=open" is checked as
// "/customers".
struct Action {
    const char *id;
    const char *target;
    const char *access;
};

constexpr Action kActions[] = {
    {"newProduct", "/products/new", "/products/new"},
    {"newPurchase", "/purchases/new", "/purchases/new"},
    {"newCustomer", "/customers?newCustomer=open", "/customers"},
    {"newExpense", "/expenses?action=add-expense", "/expenses"},
    {"newSupplier", "/suppliers?addSupplier=open", "/suppliers"},
    {"dayClose", "/reports?dayClose=open", "/reports"},
};

QString language()
{
    const Translations *translations = Translations::shared();
    return translations ? translations->locale() : QStringLiteral("en");
}

// No value without a signed-in user; formatMoney is then handed the empty optional.
std::optional<QString> currency()
{
    if (AuthProvider *auth = AuthProvider::shared(); auth && auth->user())
        return auth->user()->organizationCurrency;
    return std::nullopt;
}

// prefix + the id as one path segment, or nothing for an id that cannot be one ("", ".", "..").
std::optional<QString> targetFor(const QString &prefix, const QString &id, const QString &suffix)
{
    try {
        return prefix + pathSegment(id) + suffix;
    } catch (const InvalidRequest &) {
        // The caller leaves out just this row, so one unusable id does not cost the user the rest
        // of the list.
        return std::nullopt;
    }
}

} // namespace

CommandPaletteState::CommandPaletteState(QObject *parent) : CommandPaletteState(TimerFactory::system(), parent) {}

CommandPaletteState::CommandPaletteState(TimerFactory &timers, QObject *parent)
    : QObject(parent), m_debounce(kCustomerDelay, timers)
{
}

// The debouncer goes with the state: a pending customer search never runs.
CommandPaletteState::~CommandPaletteState() = default;

QStringList CommandPaletteState::roles() const
{
    return m_roles ? m_roles() : Navigator::sharedSessionRoles();
}

LocationNavigator *CommandPaletteState::navigator() const
{
    return m_navigator ? m_navigator : Navigator::shared();
}

// Works on the trimmed text, so "a " has length 1 and counts as too short, while "ab" starts the
// searches. Earlier results stay listed until the new answers replace them.
void CommandPaletteState::setQuery(const QString &text)
{
    if (!m_open)
        return;
    const QString query = text.trimmed();
    m_query = query;
    // The list is about to change, so the highlight goes back to the first row.
    m_selected = 0;
    if (query.size() >= kMinQueryLength) {
        runDetached(searchProducts(query), QStringLiteral("palette products"));
        // Users whose roles do not open the customers route cause no customer request at all.
        if (canAccessRoute(QStringLiteral("/customers"), roles())) {
            // The task is started from a timer callback, so it goes through a guarded pointer and
            // does nothing once the state is gone.
            QPointer<CommandPaletteState> self(this);
            m_debounce.run([self, query] {
                if (self)
                    runDetached(self->searchCustomers(query), QStringLiteral("palette customers"));
            });
        }
    } else {
        m_debounce.cancel();
        m_products.clear();
        m_customers.clear();
        // Forgetting the last query lets the same text be searched again after the box was
        // cleared; otherwise searchCustomers would skip it and the emptied list would stay empty.
        m_lastCustomerQuery.clear();
    }
    emit changed();
}

QCoro::Task<void> CommandPaletteState::searchProducts(QString query)
{
    // The state can be destroyed while the search is awaited, so after the await members are
    // reached only through this pointer.
    QPointer<CommandPaletteState> self(this);
    QList<Product> found;
    if (m_productSearch) {
        QCoro::Task<QList<Product>> search = m_productSearch(query);
        found = co_await std::move(search);
    } else {
        // Kept as a local of the coroutine so that it outlives the awaited search.
        CachedProducts cache(OfflineServices::database());
        QCoro::Task<QList<Product>> search = cache.search(query);
        found = co_await std::move(search);
    }
    // Answers can arrive out of order: if "mil" finishes after the text became "milk", its
    // products are dropped here. The null test must come first.
    if (!self || !self->m_open || self->m_query != query)
        co_return;
    self->m_products = found;
    emit self->changed();
}

QCoro::Task<void> CommandPaletteState::searchCustomers(QString query)
{
    // Runs after the delay, so the palette may have closed meanwhile. A text that trims to the one
    // last asked for, such as "ann " after "ann", sends no second request.
    if (!m_open || query == m_lastCustomerQuery)
        co_return;
    m_lastCustomerQuery = query;
    QPointer<CommandPaletteState> self(this);
    QList<Customer> found;
    try {
        if (m_customerSearch) {
            QCoro::Task<QList<Customer>> search = m_customerSearch(query);
            found = co_await std::move(search);
        } else {
            QCoro::Task<QList<Customer>> search = fetchCustomers(query);
            found = co_await std::move(search);
        }
    } catch (const std::exception &e) {
        // Invisible to the user: the lists stay as they were.
        ErrorReporter::report(e, QStringLiteral("command palette customers"));
        co_return;
    }
    if (!self || !self->m_open || self->m_query != query)
        co_return;
    self->m_customers = found;
    emit self->changed();
}

QCoro::Task<QList<Customer>> CommandPaletteState::fetchCustomers(QString query)
{
    const QueryParams params{{QStringLiteral("search"), query},
                             {QStringLiteral("limit"), QString::number(kCustomerLimit)}};
    QCoro::Task<ApiResponse> call = ApiClient::client().get(QStringLiteral("/customers"), params);
    const ApiResponse response = co_await std::move(call);
    QList<Customer> customers;
    // A null body means no customers. Any other non-array, or an element that is not an object,
    // throws, so a malformed answer is reported by searchCustomers and never shown as a partial
    // list.
    if (response.data.isNull())
        co_return customers;
    if (!response.data.isArray())
        throw MalformedResponseException(QStringLiteral("customers: not a list"));
    for (const QJsonValue &value : response.data.toArray()) {
        if (!value.isObject())
            throw MalformedResponseException(QStringLiteral("customers[]: not an object"));
        customers.append(Customer::fromJson(value.toObject()));
    }
    co_return customers;
}

// Products and customers were already matched by their searches and are not filtered again; pages
// and actions are matched here on their translated labels, ignoring case. An empty query is
// contained in every label, so a fresh palette lists all the pages and actions the roles allow.
QList<PaletteGroup> CommandPaletteState::groups() const
{
    const QString q = m_query.toLower();
    const QStringList userRoles = roles();
    QList<PaletteGroup> out;

    PaletteGroup products{QStringLiteral("palette.products"), {}};
    const QString lang = language();
    const std::optional<QString> money = currency();
    for (const Product &product : m_products) {
        if (auto target = targetFor(QStringLiteral("/products/"), product.id, QStringLiteral("/edit")))
            products.items.append(
                {int(icons::kPackage), product.name, formatMoney(product.sellingPrice, lang, money), *target});
    }
    PaletteGroup customers{QStringLiteral("palette.customers"), {}};
    for (const Customer &customer : m_customers) {
        if (auto target = targetFor(QStringLiteral("/customers/"), customer.id, QString()))
            customers.items.append({int(icons::kUser), customer.name, customer.phone.value_or(QString()), *target});
    }
    PaletteGroup pages{QStringLiteral("palette.pages"), {}};
    for (const NavItem &item : visibleNavItems(userRoles)) {
        const QString label = trParams(item.labelKey);
        if (label.toLower().contains(q))
            pages.items.append({item.icon, label, {}, item.path});
    }
    PaletteGroup actions{QStringLiteral("palette.actions"), {}};
    for (const Action &action : kActions) {
        if (!canAccessRoute(QString::fromLatin1(action.access), userRoles))
            continue;
        const QString id = QString::fromLatin1(action.id);
        const QString labelKey = QStringLiteral("palette.") + id;
        const QString label = trParams(labelKey);
        if (!label.toLower().contains(q))
            continue;
        const int icon = id == QLatin1String("dayClose") ? int(icons::kReceipt) : int(icons::kPlus);
        actions.items.append({icon, label, {}, QString::fromLatin1(action.target)});
    }
    // This order defines the flat index used by the selection and by pick(). Empty groups are
    // dropped, which leaves the numbering unchanged.
    for (PaletteGroup *group : {&products, &customers, &pages, &actions}) {
        if (!group->items.isEmpty())
            out.append(*group);
    }
    return out;
}

QVariantList CommandPaletteState::groupsForView() const
{
    QVariantList out;
    // Runs on across groups instead of restarting: with two products and three pages, the first
    // page gets index 2. The view hands this number back to pick() and highlight().
    int index = 0;
    for (const PaletteGroup &group : groups()) {
        QVariantList items;
        for (const PaletteItem &item : group.items) {
            items.append(QVariantMap{{QStringLiteral("index"), index++},
                                     {QStringLiteral("icon"), item.icon},
                                     {QStringLiteral("title"), item.title},
                                     {QStringLiteral("subtitle"), item.subtitle}});
        }
        out.append(QVariantMap{{QStringLiteral("title"), trParams(group.titleKey)}, {QStringLiteral("items"), items}});
    }
    return out;
}

// Builds the groups afresh, so the total always fits the current results and roles, at the cost of
// a full rebuild per call.
int CommandPaletteState::count() const
{
    int total = 0;
    for (const PaletteGroup &group : groups())
        total += int(group.items.size());
    return total;
}

void CommandPaletteState::moveDown()
{
    const int total = count();
    if (total == 0)
        return;
    // Stops at the last row without wrapping: with 5 rows, index 4 stays 4 and nothing is
    // signalled. An index left beyond a list that has shrunk is pulled back to the last row.
    const int next = std::min(m_selected + 1, total - 1);
    if (next != m_selected) {
        m_selected = next;
        emit changed();
    }
}

void CommandPaletteState::moveUp()
{
    if (count() == 0)
        return;
    const int next = std::max(m_selected - 1, 0);
    if (next != m_selected) {
        m_selected = next;
        emit changed();
    }
}

void CommandPaletteState::highlight(int index)
{
    // Setting the current row again is ignored, so it does not make the views rebuild their
    // groups.
    if (index < 0 || index >= count() || index == m_selected)
        return;
    m_selected = index;
    emit changed();
}

void CommandPaletteState::activate()
{
    const int total = count();
    if (total == 0)
        return;
    // Results that arrive later can shorten the list under the highlight: with index 7 and 5 rows
    // left, row 4 is picked.
    pick(std::clamp(m_selected, 0, total - 1));
}

void CommandPaletteState::pick(int index)
{
    if (!m_open)
        return;
    // Counts rows in the same order as groupsForView(). An index outside the list matches no row,
    // so nothing happens and the palette stays open.
    int at = 0;
    for (const PaletteGroup &group : groups()) {
        for (const PaletteItem &item : group.items) {
            if (at++ == index) {
                go(item.target);
                return;
            }
        }
    }
}

void CommandPaletteState::dismissed()
{
    // Nothing sets this back to true, so a state serves one showing: later queries, picks and
    // answers are all ignored.
    m_open = false;
    m_debounce.cancel();
}

void CommandPaletteState::go(const QString &target)
{
    // Closed first, and only once: a second Enter or tap during the close does nothing.
    dismissed();
    emit closeRequested();
    if (LocationNavigator *nav = navigator())
        nav->go(target);
}

} // namespace tillora
