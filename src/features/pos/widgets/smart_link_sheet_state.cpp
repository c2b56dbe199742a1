/*
 * Finds products for an unknown barcode and links the one the user picks. setBarcode starts
 * fetchSuggestions, which fills the suggestion list and the pool; shown() then derives the visible
 * list from these two and the query on each call. link() accepts only an id from that visible list
 * and hands it to runLink, which ends in linked or an error toast. Both coroutines can outlive the
 * sheet, so they check a QPointer before touching members after a wait.
 */
#include "smart_link_sheet_state.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"
#include "core/offline/catalog_query.h"
#include "core/sync/offline_services.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/widgets/app_toast.h"
#include "domain/gadget_values.h"
#include "features/pos/data/pos_api_service.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QPointer>

namespace tillora {

SmartLinkSheetState::SmartLinkSheetState(QObject *parent)
    : SmartLinkSheetState(ApiClient::client(), OfflineServices::database(), parent)
{
}

// Without a database the cache step is skipped and suggestions come from the server.
SmartLinkSheetState::SmartLinkSheetState(HttpClient &client, AppDatabase *database, QObject *parent)
    : QObject(parent), m_api(std::make_unique<PosApiService>(client)), m_database(database)
{
}

// Defined here because the header only forward-declares PosApiService, and unique_ptr needs the
// full type to delete it.
SmartLinkSheetState::~SmartLinkSheetState() = default;

void SmartLinkSheetState::setBarcode(const QString &code)
{
    if (code == m_barcode)
        return;
    m_barcode = code;
    emit barcodeChanged();
    // Loading is set before the fetch starts, so the view shows it at once. The former suggestions
    // stay in place until the new answer arrives.
    m_loading = true;
    emit changed();
    runDetached(fetchSuggestions(), QStringLiteral("SmartLinkSheet.suggestions"));
}

void SmartLinkSheetState::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit changed();
}

QCoro::Task<void> SmartLinkSheetState::fetchSuggestions()
{
    QPointer<SmartLinkSheetState> self(this);
    // Each fetch takes its own number. If code A gets 1 and a rescan to B gets 2, A's late answer
    // finds 1 != 2 and is dropped, and loading stays on until B's answer.
    const quint64 generation = ++m_generation;
    const QString code = m_barcode;
    std::shared_ptr<const CatalogPool> pool;
    QList<SmartSuggestion> suggestions;
    try {
        if (m_database) {
            CachedProducts cached(m_database);
            QCoro::Task<std::shared_ptr<const CatalogPool>> reading = cached.pool();
            pool = co_await std::move(reading);
            // The sheet may have been destroyed during the read, and m_api is needed next.
            if (!self)
                co_return;
        }
        // An empty pool counts like no pool: the server is asked instead.
        if (pool && !pool->isEmpty()) {
            suggestions = rankSmartSuggestions(pool->products(), code);
        } else {
            QCoro::Task<QList<SmartSuggestion>> asking = m_api->getSmartSuggestions(code);
            suggestions = co_await std::move(asking);
        }
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("SmartLinkSheet.suggestions"));
        // A failure ends as an empty list, not an error state. It still passes the check below, so
        // loading is switched off for the current code.
        suggestions.clear();
    }
    // A rescan changed the code meanwhile: this answer is for a code no longer shown.
    if (!self || generation != m_generation)
        co_return;
    m_pool = pool;
    m_suggestions = suggestions;
    m_loading = false;
    emit changed();
}

QList<SmartSuggestion> SmartLinkSheetState::shown() const
{
    // Only a query of nothing but blanks counts as empty; any other goes on untrimmed.
    const QString q = m_query.trimmed().isEmpty() ? QString() : m_query;
    if (q.isEmpty())
        return m_suggestions;
    // With a pool the search covers the whole cached catalogue, not just the ranked suggestions.
    // Without one, only the server's suggestions can be filtered.
    if (m_pool && !m_pool->isEmpty())
        return searchSmartSuggestions(m_pool->products(), q);
    const QString lower = q.toLower();
    QList<SmartSuggestion> matches;
    for (const SmartSuggestion &s : m_suggestions) {
        if (s.name.toLower().contains(lower) || (s.barcode && s.barcode->contains(lower)) ||
            (s.category && s.category->toLower().contains(lower)) || (s.brand && s.brand->toLower().contains(lower)))
            matches.append(s);
    }
    return matches;
}

QString SmartLinkSheetState::emptyKey() const
{
    return m_query.trimmed().isEmpty() ? QStringLiteral("common.noData") : QStringLiteral("product.no_results_filter");
}

QVariantList SmartLinkSheetState::qmlShown() const
{
    return gadgetList(shown());
}

void SmartLinkSheetState::link(const QString &productId)
{
    // One link request at a time; further taps are ignored while it runs.
    if (m_linking)
        return;
    for (const SmartSuggestion &s : shown()) {
        if (s.id == productId) {
            runDetached(runLink(s), QStringLiteral("SmartLinkSheet.link"));
            return;
        }
    }
}

QCoro::Task<void> SmartLinkSheetState::runLink(SmartSuggestion suggestion)
{
    QPointer<SmartLinkSheetState> self(this);
    // Set before the first wait, so a second tap already finds it. Only a failure clears it: after
    // a success the sheet takes no further link.
    m_linking = true;
    emit changed();
    try {
        QCoro::Task<void> linking = m_api->linkBarcode(m_barcode, suggestion.id);
        co_await std::move(linking);
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("SmartLinkSheet.link"));
        if (!self)
            co_return;
        m_linking = false;
        emit changed();
        AppToast::instance().error(writeErrorMessage(e, trParams(QStringLiteral("common.error"))));
        co_return;
    }
    // The link is made on the server even if the sheet is gone, but then neither toast nor signal
    // follows.
    if (!self)
        co_return;
    AppToast::instance().success(trParams(QStringLiteral("pos.linkSuccess"), {{QStringLiteral("name"), suggestion.name}}));
    emit linked(suggestion.id, suggestion.name);
}

QString SmartLinkSheetState::stockStatus(double stock, double lowStockThreshold)
{
    // With a threshold of 5, a stock of 0 or less is "out", 5 is still "low" and 6 is "ok".
    if (stock <= 0)
        return QStringLiteral("out");
    return stock > lowStockThreshold ? QStringLiteral("ok") : QStringLiteral("low");
}

QString SmartLinkSheetState::stockText(double stock, double lowStockThreshold)
{
    const QString status = stockStatus(stock, lowStockThreshold);
    // Only the "ok" chip shows the quantity; the other two show a fixed text.
    if (status == QLatin1String("ok"))
        return formatJsNumber(stock) + QLatin1Char(' ') + trParams(QStringLiteral("unit.pcs"));
    return trParams(status == QLatin1String("low") ? QStringLiteral("product.low_stock") : QStringLiteral("product.out_stock"));
}

QString SmartLinkSheetState::priceText(double price)
{
    // Two decimals in every case: 3.5 becomes 3.50 after the symbol.
    return currencySymbol() + QString::number(price, 'f', 2);
}

} // namespace tillora
