/*
 * Runs the product picker dialog: it loads catalogue matches for the search, tracks the ticked
 * products and completes one answer that the caller awaits. The constructor, each search change,
 * the catalogue watch and a refresh that brought changes all lead to fetch(), where a generation
 * counter lets only the latest one fill the tiles. confirm() completes the answer with the
 * selection, dismiss() with none, and once it is completed a late fetch changes nothing.
 */
#include "promo_picker.h"

#include "core/db/app_database.h"
#include "core//services/translations.h"
#include "core/sync/offline_services.h"
#include "platform/detached_task.h"
#include "core/utils/money.h"
#include "platform/dialog_host.h"
#include "platform/timers.h"

#include <QPointer>
#include <QVariantMap>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

namespace {

// The picker can be destroyed during the refresh, so it is held weakly and the catalogue comes as
// a copy.
QCoro::Task<void> refreshThenFetch(QPointer<PromoPickerState> picker, CachedProducts cached)
{
    QCoro::Task<bool> refreshing = cached.refresh();
    const bool changed = co_await std::move(refreshing);
    if (!changed || !picker || picker->isFinished())
        co_return;
    QCoro::Task<void> fetching = picker->fetch();
    co_await std::move(fetching);
}

} // namespace

PromoPickerState::PromoPickerState(CachedProducts cached, QStringList listedIds, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_cached(std::move(cached)), m_listed(listedIds.begin(), listedIds.end())
{
    // The first fetch does not wait for the refresh, which loads the tiles again only if it
    // changed something.
    runDetached(fetch(), QStringLiteral("PromoPicker.fetch"));
    runDetached(refreshThenFetch(QPointer<PromoPickerState>(this), m_cached), QStringLiteral("PromoPicker.refresh"));
    m_watch = m_cached.watch(
        [this] {
            if (!isFinished())
                runDetached(fetch(), QStringLiteral("PromoPicker.fetch"));
        },
        timers);
}

PromoPickerState::~PromoPickerState()
{
    // The watch callback holds a plain this, so it must not outlive the object.
    m_watch.cancel();
}

QCoro::Task<void> PromoPickerState::fetch()
{
    QPointer<PromoPickerState> self(this);
    // If fetch 2 is answered after fetch 3 began, 2 no longer equals m_generation and its page is
    // dropped.
    const int generation = ++m_generation;
    CachedProducts::FindOptions options;
    options.search = m_query;
    QCoro::Task<CatalogPage> finding = m_cached.find(std::move(options));
    // A failed load leaves the loader (or the last result) on show; the caller reports it.
    CatalogPage page = co_await std::move(finding);
    if (!self || isFinished() || generation != m_generation)
        co_return;
    m_products = std::move(page.products);
    // Never set back to true, so a new search keeps the old tiles on show until its answer comes.
    m_loading = false;
    emit changed();
}

QVariantList PromoPickerState::tiles() const
{
    const QString language = interfaceLanguage();
    QVariantList tiles;
    for (const Product &p : m_products) {
        tiles.append(QVariantMap{
            {QStringLiteral("id"), p.id},
            {QStringLiteral("name"), p.name},
            {QStringLiteral("sku"), p.sku.toUpper()},
            {QStringLiteral("stockText"), formatNumber(p.stock, language) + QLatin1Char(' ') + p.unit},
            {QStringLiteral("priceText"), formatMoney(p.sellingPrice, language)},
            {QStringLiteral("onPromo"), p.promoPrice.has_value()},
            {QStringLiteral("listed"), m_listed.contains(p.id)},
            {QStringLiteral("selected"), m_selected.contains(p.id)},
        });
    }
    return tiles;
}

QList<Product> PromoPickerState::selection() const
{
    QList<Product> chosen;
    // The order comes from the list because the hash has none; toggle() keeps both in step.
    for (const QString &id : m_selectedOrder)
        chosen.append(m_selected.value(id));
    return chosen;
}

void PromoPickerState::onSearchChanged(const QString &text)
{
    m_query = text;
    runDetached(fetch(), QStringLiteral("PromoPicker.fetch"));
}

void PromoPickerState::toggle(const QString &id)
{
    if (m_listed.contains(id))
        return;
    // remove() returns true when the product was ticked, so this one call both tests and unticks.
    if (m_selected.remove(id)) {
        m_selectedOrder.removeAll(id);
    } else {
        for (const Product &p : std::as_const(m_products)) {
            if (p.id == id) {
                // A copy is kept, because the next search replaces m_products.
                m_selected.insert(id, p);
                m_selectedOrder.append(id);
                break;
            }
        }
    }
    emit changed();
}

void PromoPickerState::confirm()
{
    // With nothing ticked the dialog stays open.
    if (m_selectedOrder.isEmpty())
        return;
    if (m_result.complete(selection()))
        emit finished();
}

void PromoPickerState::dismiss()
{
    if (m_result.complete(std::nullopt))
        emit finished();
    // Also reached through viewGone() after a confirm, so the watch ends whichever way the dialog
    // closed.
    m_watch.cancel();
}

QCoro::Task<std::optional<QList<Product>>> showPromoProductPickerDialog(QObject *context, QStringList listedIds)
{
    auto *state = new PromoPickerState(CachedProducts(OfflineServices::database()), std::move(listedIds),
                                       TimerFactory::system());
    QObject *view = openDialogView(context, QStringLiteral("features/promotions/widgets/PromoPickerDialog.qml"), state,
                                   QStringLiteral("showPromoProductPickerDialog"));
    if (!view)
        co_return std::nullopt;
    // A view that goes away without an answer counts as dismissed; otherwise the await below would
    // never end.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    // Kept as a local copy, so the await does not go through state.
    const Completer<std::optional<QList<Product>>> answer = state->result();
    const std::optional<QList<Product>> chosen = co_await answer;
    co_return chosen;
}

} // namespace tillora
