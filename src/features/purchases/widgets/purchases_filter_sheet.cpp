/*
 * Connects the purchase filter controls to the screen's provider, which holds the chosen status;
 * this state keeps no copy of it. The provider is held by a QPointer, so once it is destroyed or
 * before one is set, the status reads as "all" and a choice does nothing.
 */
#include "purchases_filter_sheet.h"

#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/widgets/purchase_status_badge.h"

#include <QVariantMap>

namespace tillora {

QVariantList purchaseStatusChips()
{
    QVariantList chips;
    chips.append(QVariantMap{{QStringLiteral("id"), PurchasesProvider::kAllStatuses},
                             {QStringLiteral("labelKey"), QStringLiteral(QT_TR_NOOP("common.all"))},
                             {QStringLiteral("color"), QString()}});
    for (const char *status : {"PAID", "PARTIAL", "UNPAID"}) {
        const QString code = QString::fromLatin1(status);
        // Key and colour come from the badge's own functions, so a chip and a badge of the same
        // status look alike.
        chips.append(QVariantMap{{QStringLiteral("id"), code},
                                 {QStringLiteral("labelKey"), purchaseStatusLabelKey(code)},
                                 {QStringLiteral("color"), purchaseStatusStyle(code).accent.name()}});
    }
    return chips;
}

PurchasesFilterState::PurchasesFilterState(QObject *parent) : PagedListFilterState(parent) {}

PurchasesFilterState::~PurchasesFilterState() = default;

void PurchasesFilterState::setProvider(PurchasesProvider *provider)
{
    // Setting the same provider again must not follow it a second time.
    if (provider == m_provider)
        return;
    m_provider = provider;
    follow(provider);
}

bool PurchasesFilterState::statusActive() const
{
    return m_provider && m_provider->statusFilter() != PurchasesProvider::kAllStatuses;
}

QString PurchasesFilterState::statusFilter() const
{
    return m_provider ? m_provider->statusFilter() : PurchasesProvider::kAllStatuses;
}

void PurchasesFilterState::chooseStatus(const QString &status)
{
    if (m_provider)
        m_provider->setStatusFilter(status);
}

} // namespace tillora
