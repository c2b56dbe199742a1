#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QTextLayout;
class QVariantAnimation;

namespace tillora {

// The face of a sale-screen product card, drawn by one item: the name (two lines at most), the
// price line (the price, and beside a running promotion the struck list price and the promotion
// tag), the stock tag with its warning icon while low, the stock bar, the in-cart badge in the
// top end corner, and while hovered a soft shadow below. A page of cards is built at once while
// the cashier scrolls; as a tree of text and rectangle items a card cost more than its share of
// a frame, drawn here it is one item with four bindings. It reads its row of the sale screen's
// grid model itself and follows that row's changes. The look (plain, hovered, in the cart,
// flashed by a scan) fades from one to the next as the card's items used to.
// Mirrored (a right-to-left layout), lines start at the right and the badge takes the top left.
// The rectangles of the parts are exposed so that their placement can be checked.
class PosCardFace : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY modelChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY lookChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY contentChanged)
    // The height the face itself takes; below it, the hover shadow's room.
    Q_PROPERTY(double faceHeight READ faceHeight NOTIFY contentChanged)
    Q_PROPERTY(double shadowRoom READ shadowRoom CONSTANT)
    Q_PROPERTY(bool outOfStock READ outOfStock NOTIFY contentChanged)
    Q_PROPERTY(bool inCart READ inCart NOTIFY contentChanged)
    // What is drawn: the texts as shown and the colours of the moment.
    Q_PROPERTY(QString name READ name NOTIFY contentChanged)
    Q_PROPERTY(QStringList nameLines READ nameLines NOTIFY contentChanged)
    Q_PROPERTY(QString priceText READ priceText NOTIFY contentChanged)
    Q_PROPERTY(QString shownListPrice READ shownListPrice NOTIFY contentChanged)
    Q_PROPERTY(QString shortPromoText READ shortPromoText NOTIFY contentChanged)
    Q_PROPERTY(QString stockTagText READ stockTagText NOTIFY contentChanged)
    Q_PROPERTY(QString inCartText READ inCartText NOTIFY contentChanged)
    // What a screen reader says for the card: name, price, stock and the quantity in the cart.
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY contentChanged)
    Q_PROPERTY(QString look READ lookName NOTIFY lookChanged)
    Q_PROPERTY(QColor faceColor READ faceColor NOTIFY lookChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY lookChanged)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY lookChanged)
    Q_PROPERTY(double radius READ radius CONSTANT)
    // Where each part is drawn, in the face's coordinates (empty while not drawn).
    Q_PROPERTY(QRectF nameRect READ nameRect NOTIFY contentChanged)
    Q_PROPERTY(QRectF priceRect READ priceRect NOTIFY contentChanged)
    Q_PROPERTY(QRectF listPriceRect READ listPriceRect NOTIFY contentChanged)
    Q_PROPERTY(QRectF promoTagRect READ promoTagRect NOTIFY contentChanged)
    Q_PROPERTY(QRectF stockTagRect READ stockTagRect NOTIFY contentChanged)
    Q_PROPERTY(QRectF stockBarRect READ stockBarRect NOTIFY contentChanged)
    Q_PROPERTY(QRectF badgeRect READ badgeRect NOTIFY contentChanged)

public:
    enum class Look { Plain, Hovered, InCart, Highlighted };
    static constexpr double kShadowOffset = 3;

    explicit PosCardFace(QQuickItem *parent = nullptr);
    ~PosCardFace() override;

    void paint(QPainter *painter) override;

    QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    int row() const { return m_row; }
    void setRow(int row);
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool mirrored() const { return m_mirrored; }
    void setMirrored(bool mirrored);

    static constexpr double shadowRoom() { return kShadowOffset; }
    double faceHeight() const { return std::max(0.0, height() - kShadowOffset); }
    bool outOfStock() const { return m_content.outOfStock; }
    bool inCart() const { return m_content.inCart; }
    QString name() const { return m_content.name; }
    QString priceText() const { return m_content.priceText; }
    QString shortPromoText() const { return m_content.shortPromoText; }
    QString stockTagText() const { return m_content.stockTagText; }
    QString inCartText() const { return m_content.inCartText; }
    QString spokenText() const;
    Look look() const;
    QString lookName() const;
    QColor faceColor() const;
    QColor borderColor() const;
    double shadowOpacity() const;
    static constexpr double radius() { return 16; }

    QRectF nameRect() const { return layout().name; }
    QRectF priceRect() const { return layout().price; }
    QRectF listPriceRect() const { return layout().listPrice; }
    QRectF promoTagRect() const { return layout().promoTag; }
    QRectF stockTagRect() const { return layout().stockTag; }
    QRectF stockBarRect() const { return layout().stockBar; }
    QRectF badgeRect() const { return layout().badge; }
    QStringList nameLines() const { return layout().nameLines; }
    QString shownListPrice() const { return layout().shownListPrice; }

signals:
    void modelChanged();
    void contentChanged();
    void lookChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The row's values the face draws.
    struct Content {
        QString name;
        QString priceText;
        QString listPriceText;
        QString shortPromoText;
        QString stockTagText;
        QString inCartText;
        bool promoActive = false;
        bool outOfStock = false;
        bool lowStock = false;
        bool inCart = false;
        bool highlighted = false;
        double stockFill = 1;
    };
    // The colours of a look, and the shadow's strength.
    struct Paint {
        QColor face;
        QColor border;
        double borderWidth = 1;
        double shadow = 0;
    };
    // Where everything goes for the current content and size, worked out once per change.
    struct Layout {
        bool valid = false;
        QRectF name;
        QStringList nameLines;
        // The name laid out (its lines but the last when that one is elided are drawn from it).
        std::shared_ptr<QTextLayout> nameLayout;
        bool nameElided = false;
        double nameLineHeight = 0;
        QRectF price;
        QRectF listPrice;
        QString shownListPrice;
        QRectF promoTag;
        QRectF stockTag;
        QRectF stockIcon;
        QRectF stockText;
        QRectF stockBar;
        QRectF badge;
        QRectF badgeText;
    };

    void readRow();
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void changeLook();
    static Paint paintFor(Look look);
    Paint currentPaint() const;
    const Layout &layout() const;
    void relayout() const;
    void invalidate();
    void paintFace(QPainter &painter, const Paint &paint) const;

    QPointer<QAbstractItemModel> m_model;
    QMetaObject::Connection m_dataConnection;
    QMetaObject::Connection m_resetConnection;
    int m_row = -1;
    bool m_hovered = false;
    bool m_mirrored = false;
    Content m_content;
    // The look being faded from, and how far the fade is (1: the current look alone).
    Look m_shownLook = Look::Plain;
    Paint m_fromPaint;
    double m_progress = 1;
    bool m_painted = false;
    QVariantAnimation *m_fade = nullptr;
    mutable Layout m_layout;
};

} // namespace tillora
