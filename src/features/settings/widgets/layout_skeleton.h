#pragma once

#include <QList>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// One shape of a layout preview. `strong` shapes (the cart, the phone's bottom bar) are tinted more when the option is
// selected.
struct SkeletonShape {
    enum Kind { nav, topBar, bottomBar, cart, cartLine, product, menuLine, tab, row };
    Kind kind = product;
    QRectF rect;
    bool strong = false;
};

inline constexpr double kPosPreviewWidth = 60;
inline constexpr double kPosPreviewHeight = 42;
inline constexpr double kMobilePreviewWidth = 28;
inline constexpr double kMobilePreviewHeight = 42;
// The sale screen is imagined this wide.
inline constexpr double kPreviewReferenceWidth = 1440;

// The schematic of a sale-screen layout in a 60 by 42 box, from its row of the layout table.
QList<SkeletonShape> posLayoutSkeleton(const QString &layoutId);
// The schematic of a phone layout in a 28 by 42 box.
QList<SkeletonShape> mobileLayoutSkeleton(const QString &layoutId);

// The painted preview of a layout card's option. It repaints only when the layout or the selected flag changes.
class LayoutSkeleton : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString layoutId READ layoutId WRITE setLayoutId NOTIFY layoutIdChanged)
    Q_PROPERTY(bool mobile READ mobile WRITE setMobile NOTIFY mobileChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY selectedChanged)

public:
    explicit LayoutSkeleton(QQuickItem *parent = nullptr);

    const QString &layoutId() const { return m_layoutId; }
    void setLayoutId(const QString &id);
    bool mobile() const { return m_mobile; }
    void setMobile(bool mobile);
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    void paint(QPainter *painter) override;

signals:
    void layoutIdChanged();
    void mobileChanged();
    void selectedChanged();

private:
    QString m_layoutId;
    bool m_mobile = false;
    bool m_selected = false;
};

} // namespace tillora
