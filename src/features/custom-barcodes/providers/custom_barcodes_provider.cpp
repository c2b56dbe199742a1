#include "custom_barcodes_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QPointer>
#include <QVariantMap>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

CustomBarcodesProvider::CustomBarcodesProvider(QObject *parent) : CustomBarcodesProvider(ApiClient::client(), parent)
{
}

CustomBarcodesProvider::CustomBarcodesProvider(HttpClient &client, QObject *parent) : QObject(parent), m_api(client)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    runDetached(fetch(), QStringLiteral("CustomBarcodesProvider.fetch"));
}

CustomBarcodesProvider::~CustomBarcodesProvider()
{
    m_disposed = true;
}

void CustomBarcodesProvider::dispose()
{
    m_disposed = true;
}

void CustomBarcodesProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QList<CustomBarcodeRow> CustomBarcodesProvider::rows() const
{
    return m_current ? m_current->data : QList<CustomBarcodeRow>();
}

QVariantList CustomBarcodesProvider::rowsForView() const
{
    QVariantList out;
    const QList<CustomBarcodeRow> all = rows();
    for (const CustomBarcodeRow &row : all) {
        out.append(QVariantMap{{QStringLiteral("barcode"), row.barcode},
                               {QStringLiteral("label"), row.label ? QVariant(*row.label) : QVariant()},
                               {QStringLiteral("isPrimary"), row.isPrimary},
                               {QStringLiteral("productName"), row.productName},
                               {QStringLiteral("sellingPrice"), row.sellingPrice}});
    }
    return out;
}

QCoro::Task<void> CustomBarcodesProvider::fetch()
{
    QPointer<CustomBarcodesProvider> self(this);
    // Requests overlap (typing, paging, refresh, a store switch): only the latest one stores
    // its answer.
    const int generation = ++m_generation;
    m_loading = true;
    notify();
    try {
        const int page = m_page;
        QString search = m_search;
        QCoro::Task<Paginated<CustomBarcodeRow>> asking = m_api.getCustomBarcodes(page, std::move(search));
        Paginated<CustomBarcodeRow> answer = co_await std::move(asking);
        if (!self || generation != m_generation)
            co_return;
        m_current = std::move(answer);
        m_error.clear();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("CustomBarcodesProvider.fetch"));
        if (!self || generation != m_generation)
            co_return;
        // With rows on show the failure is only reported: they stay.
        if (rows().isEmpty())
            m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    }
    m_loading = false;
    notify();
}

void CustomBarcodesProvider::reload()
{
    runDetached(fetch(), QStringLiteral("CustomBarcodesProvider.fetch"));
}

void CustomBarcodesProvider::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_page = 1;
    reload();
}

void CustomBarcodesProvider::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    reload();
}

void CustomBarcodesProvider::resetForStoreSwitch()
{
    m_search.clear();
    m_page = 1;
    reload();
}

} // namespace tillora
