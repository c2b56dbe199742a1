/*
 * Connects the stock list to its screen. start(), run once QML has set the properties, builds the
 * provider from the route inputs; from then on a provider change resets the row cursor and
 * announces new rows. A tap or the cursor's open signal leads to openAdjustModal(), whose result
 * may reload the list or navigate on. The width and the chosen layout are held here and do not
 * touch the provider.
 */
#include "inventory_screen_state.h"

#include "core/providers/app_state_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/sync/offline_services.h"
#include "core/utils/i18n_params.h"
#include "core/utils/qml_inputs.h"
#include "platform/detached_task.h"
#include "features/inventory/widgets/adjust_inventory_modal.h"

#include <QTimer>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

InventoryScreenServices InventoryScreenServices::shared()
{
    // openModal and timers stay unset, which selects the built-in modal and the system timers.
    InventoryScreenServices s;
    s.catalogue = CachedProducts(OfflineServices::database());
    s.appState = AppStateProvider::shared();
    s.navigator = Navigator::shared();
    return s;
}

InventoryScreenState::InventoryScreenState(QObject *parent) : InventoryScreenState(InventoryScreenServices::shared(), parent)
{
}

InventoryScreenState::InventoryScreenState(InventoryScreenServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_cursor(std::make_unique<RowCursor>())
{
    connect(m_cursor.get(), &RowCursor::openRow, this, &InventoryScreenState::openRow);
}

InventoryScreenState::~InventoryScreenState()
{
    // The cursor's listener first, then the list state itself.
    if (m_provider) {
        // Members die in reverse order, m_cursor before m_provider; without this, a late change
        // signal would run the lambda on a destroyed cursor.
        m_provider->disconnect(this);
        m_provider->dispose();
    }
}

void InventoryScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    const QString given = m_filter.isNull() ? QString() : m_filter.toString();
    // Any other text becomes "all", so the provider starts with one of the three known keys.
    const QString filter = given == QLatin1String("low") || given == QLatin1String("out") ? given : QStringLiteral("all");
    const std::optional<QString> search = optionalText(m_q);
    TimerFactory &timers = m_services.timers ? *m_services.timers : TimerFactory::system();
    m_provider = std::make_unique<InventoryProvider>(m_services.catalogue, filter, search, timers);
    connect(m_provider.get(), &InventoryProvider::changed, this, [this] {
        // The old active row may now stand for another product or lie past the end, so it is
        // dropped before the new count is set.
        m_cursor->resetActiveRow();
        m_cursor->setRowCount(rowCount());
        emit rowsChanged();
    });
    // With the catalogue already decoded, the provider answers its first page inside its
    // constructor, before the connection above: show that page now, or the screen stays empty.
    m_cursor->setRowCount(rowCount());
    emit rowsChanged();
    emit started();
    if (m_services.appState)
        connect(m_services.appState, &AppStateProvider::changed, this, &InventoryScreenState::followStoreGeneration);
    followStoreGeneration();
}

void InventoryScreenState::followStoreGeneration()
{
    if (!m_services.appState)
        return;
    // Goes on only when the number differs from the last one seen, so repeated signals with the
    // same generation queue a single reset.
    const int generation = m_services.appState->storeGeneration();
    if (generation == m_storeGenerationSeen)
        return;
    m_storeGenerationSeen = generation;
    // After the frame, and only while the screen is still there.
    QTimer::singleShot(0, this, [this] {
        if (m_provider)
            m_provider->resetForStoreSwitch();
    });
}

void InventoryScreenState::setQ(const QVariant &q)
{
    m_q = q;
    emit inputsChanged();
}

void InventoryScreenState::setFilter(const QVariant &filter)
{
    m_filter = filter;
    emit inputsChanged();
}

void InventoryScreenState::setView(QObject *view)
{
    m_view = view;
    emit inputsChanged();
}

void InventoryScreenState::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit layoutChanged();
}

void InventoryScreenState::setChosenLayout(const QString &layout)
{
    // Unknown names are ignored, so m_chosenLayout is either "grid" or "list".
    if (layout == m_chosenLayout || (layout != QLatin1String("grid") && layout != QLatin1String("list")))
        return;
    m_chosenLayout = layout;
    emit layoutChanged();
}

QString InventoryScreenState::layoutFor(double width, const QString &chosen)
{
    // The choice itself is left alone: with "list" chosen, 767 gives "grid" and 768 gives "list"
    // again.
    return width < kListFrom ? QStringLiteral("grid") : chosen;
}

QString InventoryScreenState::layout() const
{
    return layoutFor(m_width, m_chosenLayout);
}

QList<Product> InventoryScreenState::rows() const
{
    return m_provider ? m_provider->sortedProducts() : QList<Product>();
}

int InventoryScreenState::rowCount() const
{
    // Read from the page directly; rows().size() would copy and sort the products to learn the
    // same number.
    return m_provider ? m_provider->itemCount() : 0;
}

QVariantList InventoryScreenState::qmlRows() const
{
    return m_provider ? m_provider->sortedRows() : QVariantList();
}

void InventoryScreenState::openRow(int index)
{
    // Sorted the same way as qmlRows(), so an index from the view or the cursor meets the product
    // drawn there.
    const QList<Product> all = rows();
    if (index < 0 || index >= all.size())
        return;
    openProduct(all.at(index));
}

void InventoryScreenState::openProduct(const QVariant &product)
{
    if (product.canConvert<Product>())
        openProduct(product.value<Product>());
}

void InventoryScreenState::openProduct(const Product &product)
{
    runDetached(openAdjustModal(product), QStringLiteral("InventoryScreen.adjust"));
}

// The product is taken by value so that the coroutine keeps its own copy while the modal is open;
// a reference could dangle by then.
QCoro::Task<void> InventoryScreenState::openAdjustModal(Product product)
{
    QPointer<InventoryScreenState> self(this);
    QCoro::Task<AdjustInventoryResult> modal =
        m_services.openModal ? m_services.openModal(product) : showAdjustInventoryModal(m_view.data(), product);
    const AdjustInventoryResult result = co_await std::move(modal);
    // The screen may be gone when the modal closes, so no member is touched before this check.
    if (!self)
        co_return;
    switch (result.kind) {
    case AdjustInventoryResult::Kind::dismissed:
        break;
    case AdjustInventoryResult::Kind::saved:
        // A new query rather than a patched row: a changed stock can alter which products match
        // the filter, and the counts too.
        if (m_provider)
            m_provider->refetch();
        break;
    case AdjustInventoryResult::Kind::createPurchase:
        if (m_services.navigator) {
            // One encoded value: an id cannot add "&returnTo=" of its own.
            ReturnToNavigation(*m_services.navigator)
                .goWithReturn(QStringLiteral("/purchases/new?productId=") + encodeComponent(result.productId));
        }
        break;
    }
}

QCoro::Task<void> InventoryScreenState::refresh()
{
    if (!m_provider)
        co_return;
    // Awaited, unlike refetch(), so the caller's task ends when the query does.
    QCoro::Task<void> fetching = m_provider->fetch();
    co_await std::move(fetching);
}

QString InventoryScreenState::resultHint(int shown, double total, const QString &search, bool styled) const
{
    const auto strong = [styled](const QString &value) {
        if (!styled)
            return value;
        // The search is typed text: left as it is, an angle bracket in it could be read as markup
        // in the styled sentence.
        QString escaped = value;
        // The ampersand goes first: replaced after the others, it would escape the ampersands they
        // had just added.
        escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
            .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
            .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        return QStringLiteral("<b><font color=\"#334155\">") + escaped + QStringLiteral("</font></b>");
    };
    const QString key = search.isEmpty() ? QStringLiteral("inventory.showingCount")
                                         : QStringLiteral("inventory.showingMatching");
    // The total is passed raw to choose between singular and plural, and again as digits for the
    // sentence; the cast to qint64 drops any fraction, so 11.0 reads "11".
    return trCount(key, total,
                   {{QStringLiteral("shown"), strong(QString::number(shown))},
                    {QStringLiteral("total"), QString::number(qint64(total))},
                    {QStringLiteral("search"), strong(QLatin1Char('"') + search + QLatin1Char('"'))}});
}

} // namespace tillora
