#pragma once

#include "core/providers/paged_list_filter_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class PurchasesProvider;

// The status chips of the purchase filters: "ALL" first, then "PAID", "PARTIAL", "UNPAID".
// Each is { id, labelKey (the view translates it and writes it in capitals), color (the dot's
// accent; empty for "all") }; which one is chosen is the provider's statusFilter.
QVariantList purchaseStatusChips();

// The purchase filter controls (the filter button and its sheet, the status chips of the wide
// panel, the custom range field) on the screen's PurchasesProvider: the shared range and reset,
// and the payment status.
class PurchasesFilterState : public PagedListFilterState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::PurchasesProvider *provider READ provider WRITE setProvider NOTIFY changed)
    // A status is chosen: the filter button's dot (the range and the search never set it).
    Q_PROPERTY(bool statusActive READ statusActive NOTIFY changed)
    // Fixed, so a tap is never lost to a rebuilt chip while the list reloads.
    Q_PROPERTY(QVariantList chips READ chips CONSTANT)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)

public:
    explicit PurchasesFilterState(QObject *parent = nullptr);
    ~PurchasesFilterState() override;

    PurchasesProvider *provider() const { return m_provider; }
    void setProvider(PurchasesProvider *provider);
    bool statusActive() const;
    QVariantList chips() const { return purchaseStatusChips(); }
    QString statusFilter() const;

    Q_INVOKABLE void chooseStatus(const QString &status);

private:
    QPointer<PurchasesProvider> m_provider;
};

} // namespace tillora
