#pragma once

#include "platform/completer.h"
#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "domain/product.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tillora {

class TimerFactory;

// A supplier's name and the products bought from it (most often bought first): the picker
// lists them first.
struct FeaturedProducts {
    QString title;
    QList<Product> products;
};

// One opening of the purchase product picker: the catalogue page of the current search, the
// supplier's products shown first, the products that cannot be chosen (already on the form),
// and in multi-select the picked products in the order they were picked.
//
// The catalogue is asked at opening, when the refresh started at opening found changes, on
// every catalogue change and on every search; only the latest query's answer is applied, and
// only while the picker is open. After close() nothing changes any more.
class ProductPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The purchase screens open the product picker.")
    Q_PROPERTY(bool multiSelect READ multiSelect CONSTANT)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    // What the list draws, top to bottom: maps with a "kind" of "caption" (text, tone "teal" or
    // "grey"), "tile" (product fields and its look), "divider", "loading" or "empty".
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int pickedCount READ pickedCount NOTIFY changed)

public:
    ProductPickerState(bool multiSelect, std::optional<FeaturedProducts> featured,
                       std::optional<QString> currentProductId, QSet<QString> takenIds, CachedProducts catalog,
                       TimerFactory &timers, QObject *parent = nullptr);
    ~ProductPickerState() override;

    bool multiSelect() const { return m_multiSelect; }
    bool isOpen() const { return m_open; }
    bool loading() const { return m_loading; }
    QString searchText() const { return m_search; }
    const QList<Product> &results() const { return m_results; }
    int pickedCount() const { return static_cast<int>(m_pickedOrder.size()); }
    QList<Product> picked() const;

    // The featured products the current search shows, and the other results.
    QList<Product> featuredShown() const;
    QList<Product> otherProducts() const;
    QVariantList rows() const;

    bool isTaken(const QString &productId) const;

    // The first query, the catalogue refresh and the change subscription.
    void open();
    Q_INVOKABLE void setSearch(const QString &text);
    // A tile tap: nothing for a taken product; a toggle in multi-select; otherwise the picker
    // finishes with the product.
    Q_INVOKABLE void tap(const QString &productId);
    // The add action of multi-select: finishes with the picked products (never with none picked).
    Q_INVOKABLE void addPicked();
    // Closed without a choice (close button, back, a tap outside): finishes with null.
    Q_INVOKABLE void dismiss();
    // The view went away without a choice.
    void viewGone() { dismiss(); }

    // The tapped Product (single choice), a list of Products (multi-select), or null.
    Completer<QVariant> result() const { return m_result; }
    bool isFinished() const { return m_finished; }

signals:
    void changed();
    // The view closes on it.
    void finished();

private:
    void finish(const QVariant &result);
    void close();
    void query();
    QCoro::Task<void> runQuery(int request);
    QCoro::Task<void> runRefresh();
    const Product *findProduct(const QString &id) const;
    QVariantMap tileRow(const Product &product) const;

    bool m_multiSelect;
    std::optional<FeaturedProducts> m_featured;
    std::optional<QString> m_currentId;
    QSet<QString> m_taken;
    CachedProducts m_catalog;
    TimerFactory &m_timers;
    std::unique_ptr<CatalogWatch> m_watch;

    bool m_open = false;
    bool m_finished = false;
    bool m_loading = true;
    QString m_search;
    int m_requests = 0;
    QList<Product> m_results;
    QStringList m_pickedOrder;
    QHash<QString, Product> m_picked;
    Completer<QVariant> m_result;
};

// Opens the picker over the window holding context. Single choice: the tapped product, or none
// when closed without one. Multi-select: the picked products in picking order, or none (never
// an empty list) when closed without adding.
QCoro::Task<std::optional<Product>> showProductPickerDialog(QObject *context, std::optional<FeaturedProducts> featured,
                                                            std::optional<QString> currentProductId,
                                                            QSet<QString> takenIds);
QCoro::Task<std::optional<QList<Product>>> showProductMultiPickerDialog(QObject *context,
                                                                        std::optional<FeaturedProducts> featured,
                                                                        QSet<QString> takenIds);

} // namespace tillora
