#pragma once

#include "domain/date_time.h"
#include "domain/product.h"

#include <QAbstractListModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

namespace tillora {

class CartProvider;
class CatalogPool;
class ProductProvider;

// The colours of one tile family of the tiles view.
struct TileTint {
    Q_GADGET
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor inCartFill MEMBER inCartFill CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor nameText MEMBER nameText CONSTANT)
    Q_PROPERTY(QColor price MEMBER price CONSTANT)
    Q_PROPERTY(QColor badge MEMBER badge CONSTANT)
public:
    QColor surface;
    QColor border;
    QColor inCartFill;
    QColor accent;
    QColor nameText;
    QColor price;
    QColor badge;
};

// Sky, emerald, amber, violet, rose, teal, orange, indigo: shades 50, 200, 100, 500, 950, 700, 600.
extern const std::array<TileTint, 8> kTileTints;
// A product's family, fixed by its id: h = h * 31 + each UTF-16 unit, wrapping at 2^32, then h % 8.
int tintFamilyFor(const QString &productId);

// What the product pane shows, in the order it is decided.
enum class ProductGridState { Loading, Grid, Error, NoResults, Welcome };
ProductGridState productGridState(bool isLoading, qsizetype listed, bool hasError, qsizetype catalogueCount,
                                  const QString &searchText);
QString productGridStateName(ProductGridState state);

// The stock rules of the sale screen (a fixed threshold of 10, not the product's own).
inline bool isOutOfStock(double stock) { return stock <= 0; }
inline bool isLowStock(double stock) { return stock > 0 && stock <= 10; }
// Whole percent off a promotion, rounded half away from zero.
int percentOff(double promoPrice, double sellingPrice);

// The sale screen's product grid: the catalogue state's listed products with every value the
// five views draw, keyed by product id. A cart change touches only the rows whose in-cart
// quantity changed; a catalogue change that keeps the ids in place touches only the products
// that changed; a list whose order changed (a search, a store switch) resets.
//
// The rows are positions in the store's one decoded catalogue, read as the view asks for
// them: a new list costs its positions, not its products, so a keystroke over a large
// catalogue is paid for the cards on screen.
class PosProductGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::ProductProvider *products READ products WRITE setProducts NOTIFY productsChanged)
    Q_PROPERTY(tillora::CartProvider *cart READ cart WRITE setCart NOTIFY cartChanged)
    Q_PROPERTY(QVariant flashedProductId READ flashedProductId WRITE setFlashedProductId NOTIFY flashedChanged)
    // The shop's time zone, in which promotions start and end.
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY timeZoneChanged)
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        NameRole,
        ImageUrlRole,
        PriceTextRole,     // the price charged: the promotion's while it runs
        ListPriceTextRole, // the selling price, struck through beside a running promotion
        PromoActiveRole,
        PercentOffRole,
        ShortPromoTextRole, // "−12%"
        LongPromoTextRole,  // "12% off"
        OutOfStockRole,
        LowStockRole,
        StockFillRole,      // the stock bar's share: 1 unless low
        StockTagTextRole,   // upper-cased: "12 PCS", "OUT OF STOCK"
        RowStockTextRole,   // "12 pcs", "Out of stock"
        StockNumberTextRole, // "12", or "Out of stock"
        InCartQuantityRole,
        InCartTextRole,
        InCartRole,
        HighlightedRole,
        TintFamilyRole,
    };
    Q_ENUM(Role)

    explicit PosProductGridModel(QObject *parent = nullptr);

    ProductProvider *products() const;
    void setProducts(ProductProvider *provider);
    CartProvider *cart() const;
    void setCart(CartProvider *cart);
    QVariant flashedProductId() const;
    void setFlashedProductId(const QVariant &id);
    const QString &timeZone() const { return m_timeZone; }
    void setTimeZone(const QString &zone);

    ProductGridState state() const { return m_state; }
    QString stateName() const { return productGridStateName(m_state); }
    QString errorText() const { return m_error; }
    int count() const { return int(m_pool ? m_positions.size() : m_own.size()); }
    // The row of a product, -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString &productId) const;
    Q_INVOKABLE tillora::TileTint tint(int family) const;
    // The listed product of a row (the grid's add action hands its id on); none while the
    // catalogue has moved under the rows and the catalogue state has not listed them again.
    const Product *productAt(int row) const;

    // The input the grid draws, as the catalogue state gives it; tests feed it directly.
    void setListing(const QList<Product> &listed, bool isLoading, const QString &error, qsizetype catalogueCount,
                    const QString &searchText);
    // The same, as positions in the pool's products.
    void setListing(const std::shared_ptr<const CatalogPool> &pool, const QList<qsizetype> &positions, bool isLoading,
                    const QString &error, qsizetype catalogueCount, const QString &searchText);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void productsChanged();
    void cartChanged();
    void flashedChanged();
    void timeZoneChanged();
    void stateChanged();
    void countChanged();

private:
    void readProvider();
    void readCart();
    void refreshAll();
    bool promoActive(const Product &product) const;
    QString language() const;
    QString unitText(const QString &unit) const;
    void emitRow(qsizetype row, const QList<int> &roles);
    void followOwn(const QList<Product> &listed);
    void followPool(const std::shared_ptr<const CatalogPool> &pool, const QList<qsizetype> &positions);
    void resetTo(const std::shared_ptr<const CatalogPool> &pool, const QList<qsizetype> &positions);
    void readPositions();
    qsizetype rowOfPosition(qsizetype position) const;
    bool movedSinceRead() const;
    void finishListing(qsizetype before, qsizetype listed, bool isLoading, const QString &error,
                       qsizetype catalogueCount, const QString &searchText);

    QPointer<ProductProvider> m_provider;
    QPointer<CartProvider> m_cart;
    QMetaObject::Connection m_providerConnection;
    QMetaObject::Connection m_cartConnection;
    // The rows: positions in m_pool's products, in the order listed; or, without a pool,
    // products of their own (the server's answers, a test's list).
    std::shared_ptr<const CatalogPool> m_pool;
    QList<qsizetype> m_positions;
    quint64 m_revision = 0;   // of m_pool, when the rows were last read from it
    bool m_ascending = false; // m_positions ascend (a search): a position's row is found by halving
    // The rows' ids while they are few (one entry per row), so that a catalogue change that
    // moves positions (a sync adding or removing products) still keeps the rows that stay.
    QStringList m_keptIds;
    mutable quint64 m_checkedRevision = 0;
    mutable bool m_moved = false;
    QList<Product> m_own;
    // In-cart quantity by product id, of the active cart.
    QHash<QString, double> m_inCart;
    QString m_flashed;
    bool m_hasFlashed = false;
    QString m_timeZone;
    DateTime m_now;
    ProductGridState m_state = ProductGridState::Welcome;
    QString m_error;
};

} // namespace tillora
