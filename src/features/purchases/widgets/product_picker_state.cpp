/*
 * Runs a product picker from opening to a single answer. The dialog functions create the state,
 * and runPicker() opens the view, calls open() and awaits the result. open() queries the
 * catalogue, starts a refresh and watches for changes; both of these can lead back to query(),
 * whose newest answer replaces m_results. rows() builds the view's list from the featured
 * products, the other results and the picks. finish() closes the picker and completes the result,
 * with an invalid QVariant standing for no choice.
 */
#include "product_picker_state.h"

#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "domain/gadget_values.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"
#include "platform/timers.h"

#include <QPointer>

namespace tillora {

ProductPickerState::ProductPickerState(bool multiSelect, std::optional<FeaturedProducts> featured,
                                       std::optional<QString> currentProductId, QSet<QString> takenIds,
                                       CachedProducts catalog, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_multiSelect(multiSelect), m_featured(std::move(featured)),
      m_currentId(std::move(currentProductId)), m_taken(std::move(takenIds)), m_catalog(std::move(catalog)),
      m_timers(timers)
{
}

ProductPickerState::~ProductPickerState()
{
    m_open = false;
}

void ProductPickerState::open()
{
    if (m_open || m_finished)
        return;
    m_open = true;
    // Asked for before the refresh so that the list need not wait for it; runRefresh() queries
    // again if the catalogue changed.
    query();
    runDetached(runRefresh(), QStringLiteral("ProductPickerState.refresh"));
    QPointer<ProductPickerState> self(this);
    // The handle is kept so that close() can cancel the watch. The callback holds a QPointer, so a
    // late call finds null instead of a deleted picker.
    m_watch = std::make_unique<CatalogWatch>(m_catalog.watch(
        [self] {
            if (self && self->m_open)
                self->query();
        },
        m_timers));
}

void ProductPickerState::close()
{
    m_open = false;
    if (m_watch)
        m_watch->cancel();
}

// Later calls are ignored, so a tap and a dismissal that both arrive complete the result once.
// close() comes before the signals, so listeners see a picker that takes no more input, and the
// completion comes last.
void ProductPickerState::finish(const QVariant &result)
{
    if (m_finished)
        return;
    m_finished = true;
    close();
    emit changed();
    emit finished();
    m_result.complete(result);
}

// Numbers each query: if "ca" and "cab" go out as requests 4 and 5, a late answer to 4 differs
// from m_requests and is dropped in runQuery().
void ProductPickerState::query()
{
    runDetached(runQuery(++m_requests), QStringLiteral("ProductPickerState.query"));
}

QCoro::Task<void> ProductPickerState::runQuery(int request)
{
    QPointer<ProductPickerState> self(this);
    CatalogFindOptions options;
    options.search = m_search;
    // The query runs on a copy: the picker may be gone before it answers.
    CachedProducts catalog = m_catalog;
    CatalogPage page;
    try {
        QCoro::Task<CatalogPage> call = catalog.find(options);
        page = co_await std::move(call);
    } catch (...) {
        // Only an empty catalogue without a server ends here: what is shown stays.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ProductPickerState.query"));
        co_return;
    }
    if (!self || !self->m_open || request != self->m_requests)
        co_return;
    // The old results stay until this point, so a new search does not blank the list while it
    // waits.
    self->m_results = std::move(page.products);
    self->m_loading = false;
    emit self->changed();
}

QCoro::Task<void> ProductPickerState::runRefresh()
{
    QPointer<ProductPickerState> self(this);
    CachedProducts catalog = m_catalog;
    QCoro::Task<bool> call = catalog.refresh();
    const bool changedSomething = co_await std::move(call);
    if (changedSomething && self && self->m_open)
        self->query();
}

// changed() goes out before the query because featuredShown() filters in memory and can follow the
// text at once, while m_results waits for the catalogue.
void ProductPickerState::setSearch(const QString &text)
{
    if (!m_open)
        return;
    m_search = text;
    emit changed();
    query();
}

// The current product counts as taken, so tapping it again does nothing.
bool ProductPickerState::isTaken(const QString &productId) const
{
    return (m_currentId && *m_currentId == productId) || m_taken.contains(productId);
}

const Product *ProductPickerState::findProduct(const QString &id) const
{
    if (m_featured) {
        for (const Product &product : m_featured->products) {
            if (product.id == id)
                return &product;
        }
    }
    for (const Product &product : m_results) {
        if (product.id == id)
            return &product;
    }
    return nullptr;
}

// In single mode the first valid tap is the answer. In multi mode a tap toggles: A, B, A leaves
// just B, and one more A gives B, A.
void ProductPickerState::tap(const QString &productId)
{
    if (!m_open || isTaken(productId))
        return;
    const Product *product = findProduct(productId);
    if (!product)
        return;
    if (!m_multiSelect) {
        finish(QVariant::fromValue(*product));
        return;
    }
    if (m_picked.contains(productId)) {
        m_picked.remove(productId);
        m_pickedOrder.removeAll(productId);
    } else {
        // A copy is kept, so the pick survives a search whose results no longer hold the product.
        m_picked.insert(productId, *product);
        m_pickedOrder.append(productId);
    }
    emit changed();
}

QList<Product> ProductPickerState::picked() const
{
    QList<Product> out;
    out.reserve(m_pickedOrder.size());
    for (const QString &id : m_pickedOrder)
        out.append(m_picked.value(id));
    return out;
}

void ProductPickerState::addPicked()
{
    if (!m_open || !m_multiSelect || m_pickedOrder.isEmpty())
        return;
    finish(gadgetList(picked()));
}

// The invalid value fails the type tests in both dialog functions, which then return no value.
void ProductPickerState::dismiss()
{
    finish(QVariant());
}

QList<Product> ProductPickerState::featuredShown() const
{
    if (!m_featured)
        return {};
    const QString q = m_search.trimmed().toLower();
    if (q.isEmpty())
        return m_featured->products;
    QList<Product> out;
    for (const Product &product : m_featured->products) {
        if (product.name.toLower().contains(q) || product.sku.toLower().contains(q))
            out.append(product);
    }
    return out;
}

// Leaves out every featured id, including those the search hides from featuredShown(), so no
// product is listed in both parts: with A and B featured and results B and C, C alone remains.
QList<Product> ProductPickerState::otherProducts() const
{
    QSet<QString> featuredIds;
    if (m_featured) {
        for (const Product &product : m_featured->products)
            featuredIds.insert(product.id);
    }
    QList<Product> out;
    for (const Product &product : m_results) {
        if (!featuredIds.contains(product.id))
            out.append(product);
    }
    return out;
}

// The current product is also taken, yet it is highlighted rather than dimmed; other taken
// products are dimmed. In multi mode neither kind gets a check.
QVariantMap ProductPickerState::tileRow(const Product &product) const
{
    const QString language = Translations::currentLocale();
    const bool current = m_currentId && *m_currentId == product.id;
    const bool taken = isTaken(product.id);
    const bool picked = m_multiSelect && m_picked.contains(product.id);
    return {
        {QStringLiteral("kind"), QStringLiteral("tile")},
        {QStringLiteral("id"), product.id},
        {QStringLiteral("name"), product.name},
        {QStringLiteral("sku"), product.sku.toUpper()},
        {QStringLiteral("stock"), formatNumber(product.stock, language) + QLatin1Char(' ') + product.unit},
        {QStringLiteral("cost"), formatMoney(product.costPrice, language)},
        {QStringLiteral("taken"), taken},
        {QStringLiteral("current"), current},
        {QStringLiteral("picked"), picked},
        {QStringLiteral("highlighted"), current || picked},
        {QStringLiteral("dimmed"), taken && !current},
        {QStringLiteral("showCheck"), m_multiSelect && !taken},
    };
}

// With no featured product to show, the list is a lone loading or empty row, or bare tiles without
// captions. Otherwise two featured and three other products give a caption, two tiles, a divider,
// a second caption and three tiles, eight rows. While loading, a loading row takes the place of
// the second part.
QVariantList ProductPickerState::rows() const
{
    const QList<Product> featured = featuredShown();
    const QList<Product> others = otherProducts();
    auto simple = [](const char *kind) { return QVariantMap{{QStringLiteral("kind"), QString::fromLatin1(kind)}}; };
    auto caption = [](const QString &text, const char *tone) {
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("caption")},
                           {QStringLiteral("text"), text.toUpper()},
                           {QStringLiteral("tone"), QString::fromLatin1(tone)}};
    };
    QVariantList out;
    if (featured.isEmpty()) {
        if (m_loading) {
            out.append(simple("loading"));
            return out;
        }
        if (others.isEmpty()) {
            out.append(simple("empty"));
            return out;
        }
    } else {
        out.append(caption(trParams(QStringLiteral("purchases.fromSupplier"),
                                    {{QStringLiteral("name"), m_featured ? m_featured->title : QString()}}),
                           "teal"));
        for (const Product &product : featured)
            out.append(tileRow(product));
        if (m_loading) {
            out.append(simple("loading"));
        } else if (!others.isEmpty()) {
            out.append(simple("divider"));
            out.append(caption(tr("purchases.otherProducts"), "grey"));
        }
    }
    if (!m_loading) {
        for (const Product &product : others)
            out.append(tileRow(product));
    }
    return out;
}

namespace {

// Opens the view over the state and waits for its answer; null when it cannot be shown.
QCoro::Task<QVariant> runPicker(QObject *context, ProductPickerState *state)
{
    // The completer is copied first, so the wait below does not go through the state pointer.
    const Completer<QVariant> answer = state->result();
    QObject *view = openDialogView(context, QStringLiteral("features/purchases/widgets/ProductPicker.qml"), state,
                                   QStringLiteral("showProductPickerDialog"));
    if (!view)
        co_return QVariant();
    // Connected before open(), so the state hears of the view's destruction from the start; with
    // the state as context, the connection ends if the state goes first.
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    state->open();
    const QVariant result = co_await answer;
    co_return result;
}

} // namespace

QCoro::Task<std::optional<Product>> showProductPickerDialog(QObject *context, std::optional<FeaturedProducts> featured,
                                                            std::optional<QString> currentProductId,
                                                            QSet<QString> takenIds)
{
    auto *state = new ProductPickerState(false, std::move(featured), std::move(currentProductId), std::move(takenIds),
                                         CachedProducts(OfflineServices::database()), TimerFactory::system());
    QCoro::Task<QVariant> run = runPicker(context, state);
    const QVariant result = co_await std::move(run);
    // A dismissal and a view that could not be opened both arrive as an invalid QVariant and end
    // here.
    if (result.metaType() != QMetaType::fromType<Product>())
        co_return std::nullopt;
    co_return result.value<Product>();
}

QCoro::Task<std::optional<QList<Product>>> showProductMultiPickerDialog(QObject *context,
                                                                        std::optional<FeaturedProducts> featured,
                                                                        QSet<QString> takenIds)
{
    // Multi mode has no current product, so takenIds alone decides what cannot be picked.
    auto *state = new ProductPickerState(true, std::move(featured), std::nullopt, std::move(takenIds),
                                         CachedProducts(OfflineServices::database()), TimerFactory::system());
    QCoro::Task<QVariant> run = runPicker(context, state);
    const QVariant result = co_await std::move(run);
    if (result.typeId() != QMetaType::QVariantList)
        co_return std::nullopt;
    QList<Product> products;
    for (const QVariant &entry : result.toList())
        products.append(entry.value<Product>());
    co_return products;
}

} // namespace tillora
