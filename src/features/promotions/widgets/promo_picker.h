#pragma once

#include "core/offline/cached_products.h"
#include "domain/product.h"
#include "platform/completer.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class TimerFactory;

// The promo product picker's state: the catalogue's first 50 matches of the search, the
// ticked products in tick order (searching leaves them alone) and the answer. Products already
// listed on the promotions screen are shown but cannot be ticked. Only the latest search's
// answer is shown, and none after the dialog closed.
class PromoPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showPromoProductPickerDialog.")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)

public:
    static constexpr int kLimit = 50;

    PromoPickerState(CachedProducts cached, QStringList listedIds, TimerFactory &timers, QObject *parent = nullptr);
    ~PromoPickerState() override;

    bool loading() const { return m_loading; }
    const QList<Product> &products() const { return m_products; }
    const QString &query() const { return m_query; }
    // { id, name, sku (upper case), stockText, priceText, onPromo, listed, selected }
    QVariantList tiles() const;
    int selectedCount() const { return int(m_selectedOrder.size()); }
    QList<Product> selection() const;

    Q_INVOKABLE void onSearchChanged(const QString &text);
    Q_INVOKABLE void toggle(const QString &id);
    // The footer: the selection, in tick order (nothing while none is ticked).
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void viewGone() { dismiss(); }

    QCoro::Task<void> fetch();

    Completer<std::optional<QList<Product>>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    void changed();
    void finished();

private:
    CachedProducts m_cached;
    QSet<QString> m_listed;
    QList<Product> m_products;
    bool m_loading = true;
    QString m_query;
    int m_generation = 0;
    QStringList m_selectedOrder;
    QHash<QString, Product> m_selected;
    CatalogWatch m_watch;
    Completer<std::optional<QList<Product>>> m_result;
};

QCoro::Task<std::optional<QList<Product>>> showPromoProductPickerDialog(QObject *context, QStringList listedIds);

} // namespace tillora
