/*
 * Turns a layout's table row into a flat list of rectangles in a small fixed box and paints that
 * list stretched to the item. The two skeleton functions hold the geometry and know nothing of
 * colours or selection; paint() picks one of them by the mobile flag and adds both. List order is
 * paint order, so a shape that lies on another must be appended after it. The setters only record
 * a changed value, notify and ask for a repaint; the shapes are rebuilt at each paint.
 */
#include "layout_skeleton.h"

#include "core/theme/app_theme.h"
#include "core/utils/pos_layout.h"

#include <QPainter>

#include <algorithm>

namespace tillora {

QList<SkeletonShape> posLayoutSkeleton(const QString &layoutId)
{
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    // Box units per imagined screen pixel: 60 / 1440, or 1/24. A 72 pixel rail becomes 3 units
    // wide, a 250 pixel sidebar about 10.4.
    const double scale = kPosPreviewWidth / kPreviewReferenceWidth;
    const double w = kPosPreviewWidth;
    const double h = kPosPreviewHeight;
    QList<SkeletonShape> shapes;

    double navReference = 0;
    if (spec.nav == QLatin1String("sidebar"))
        navReference = 250;
    else if (spec.nav == QLatin1String("rail"))
        navReference = 72;
    const double navWidth = navReference * scale;
    if (navWidth > 0)
        shapes.append({SkeletonShape::nav, QRectF(0, 0, navWidth, h)});

    const double topHeight = navWidth > 0 ? 6 : 5;
    shapes.append({SkeletonShape::topBar, QRectF(navWidth, 0, w - navWidth, topHeight)});
    const bool bottomNav = spec.nav == QLatin1String("bottom");
    const double bottomHeight = bottomNav ? 5 : 0;
    if (bottomNav)
        shapes.append({SkeletonShape::bottomBar, QRectF(0, h - bottomHeight, w, bottomHeight)});

    const double pad = 2;
    // What is left between the bars, with a margin of 2 on each side. With a rail and no bottom
    // bar this starts at (5, 8) and measures 53 by 32.
    const QRectF content(navWidth + pad, topHeight + pad, w - navWidth - 2 * pad, h - topHeight - bottomHeight - 2 * pad);
    QRectF products = content;
    if (spec.cartSide == QLatin1String("right")) {
        // The pane widths are asked for at imagined screen size, since the layout rules work in
        // real pixels; only the cart's share of that width is carried over to the box. With a rail
        // the screen width is 1440 - 72 = 1368.
        const double screenWidth = kPreviewReferenceWidth - navReference;
        const PaneWidths panes = paneWidths(spec.id, screenWidth);
        const double share = screenWidth > 0 ? panes.cart / screenWidth : 0;
        const double cartWidth = content.width() * share;
        const QRectF cart(content.right() - cartWidth, content.top(), cartWidth, content.height());
        shapes.append({SkeletonShape::cart, cart, true});
        for (int i = 0; i < 4; ++i)
            shapes.append({SkeletonShape::cartLine, QRectF(cart.left() + 1.5, cart.top() + 2 + i * 4, cart.width() - 3, 1.5), true});
        // Moves only the right edge, so the products keep their left edge and end one margin
        // before the cart.
        products.setRight(cart.left() - pad);
    } else {
        // Any cart side other than "right" puts the cart below the products, over the full content
        // width. For a content height of 28 the cart takes 10.08 and, after the margin, the
        // products keep 15.92.
        const double cartHeight = content.height() * 0.36;
        const QRectF cart(content.left(), content.bottom() - cartHeight, content.width(), cartHeight);
        shapes.append({SkeletonShape::cart, cart, true});
        for (int i = 0; i < 2; ++i)
            shapes.append({SkeletonShape::cartLine, QRectF(cart.left() + 2, cart.top() + 2 + i * 4, cart.width() * 0.6, 1.5), true});
        products.setBottom(cart.top() - pad);
    }

    if (spec.productView == QLatin1String("rows")) {
        const double gap = 1;
        // Six bars share the height left by their five gaps: a pane 32 high gives (32 - 5) / 6 =
        // 4.5 each. The lower limit keeps a bar visible in a very flat pane.
        const double barHeight = std::max(0.5, (products.height() - 5 * gap) / 6);
        for (int i = 0; i < 6; ++i)
            shapes.append({SkeletonShape::product, QRectF(products.left(), products.top() + i * (barHeight + gap), products.width(), barHeight)});
    } else {
        // The column count also comes from the full-size pane width, so the preview shows as many
        // columns as the rules give at 1440 pixels. At least one column is kept because the tile
        // width is divided by it.
        const double paneReference = paneWidths(spec.id, kPreviewReferenceWidth - navReference).products;
        const int columns = std::max(1, columnsFor(spec.id, false, paneReference));
        const double gap = 1;
        const double tileWidth = (products.width() - (columns - 1) * gap) / columns;
        double factor = 0.8; // cards
        if (spec.productView == QLatin1String("tiles") || spec.productView == QLatin1String("storefront"))
            factor = 1.0;
        else if (spec.productView == QLatin1String("compact"))
            factor = 0.5;
        // The height follows the tile width but is capped so that two rows and their gap fit the
        // pane. In a pane 32 by 32 with four columns a tile is 7.25 wide; at factor 0.8 it gets
        // 7.8, below the cap of 15.5.
        const double tileHeight = std::min((products.height() - gap) / 2, std::max(1.0, tileWidth * factor + 2));
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < columns; ++column)
                shapes.append({SkeletonShape::product,
                               QRectF(products.left() + column * (tileWidth + gap), products.top() + row * (tileHeight + gap),
                                      tileWidth, tileHeight)});
        }
    }
    return shapes;
}

QList<SkeletonShape> mobileLayoutSkeleton(const QString &layoutId)
{
    const MobileLayoutSpec &spec = mobileLayoutSpec(layoutId);
    const double w = kMobilePreviewWidth;
    const double h = kMobilePreviewHeight;
    QList<SkeletonShape> shapes;
    const double topHeight = 6;
    shapes.append({SkeletonShape::topBar, QRectF(0, 0, w, topHeight)});
    if (spec.drawer) {
        // The three lines start at 1.2, 2.6 and 4.0, and the last ends at 4.8, inside the top bar
        // of height 6.
        for (int i = 0; i < 3; ++i)
            shapes.append({SkeletonShape::menuLine, QRectF(2, 1.2 + i * 1.4, 4, 0.8)});
    }
    const double bottomHeight = spec.bottomBar ? 6 : 0;
    if (spec.bottomBar) {
        const QRectF bar(0, h - bottomHeight, w, bottomHeight);
        shapes.append({SkeletonShape::bottomBar, bar, true});
        const double tabWidth = 3;
        // Each tab is centred in a quarter of the width: with steps of 7 the tabs start at 2, 9,
        // 16 and 23.
        const double step = w / 4;
        for (int i = 0; i < 4; ++i)
            shapes.append({SkeletonShape::tab, QRectF(i * step + (step - tabWidth) / 2, bar.top() + 2, tabWidth, 2), true});
    }
    const double top = topHeight + 2;
    const double bottom = h - bottomHeight - 1;
    const double rowHeight = 3;
    const double gap = 1.5;
    // Only rows that fit whole are drawn. With a bottom bar the limit is 35 and six rows fit, the
    // last from 30.5 to 33.5; without it the limit is 41 and a seventh fits.
    for (double y = top; y + rowHeight <= bottom; y += rowHeight + gap)
        shapes.append({SkeletonShape::row, QRectF(2, y, w - 4, rowHeight)});
    return shapes;
}

LayoutSkeleton::LayoutSkeleton(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void LayoutSkeleton::setLayoutId(const QString &id)
{
    if (m_layoutId == id)
        return;
    m_layoutId = id;
    emit layoutIdChanged();
    update();
}

void LayoutSkeleton::setMobile(bool mobile)
{
    if (m_mobile == mobile)
        return;
    m_mobile = mobile;
    emit mobileChanged();
    update();
}

void LayoutSkeleton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectedChanged();
    update();
}

void LayoutSkeleton::paint(QPainter *painter)
{
    const QList<SkeletonShape> shapes = m_mobile ? mobileLayoutSkeleton(m_layoutId) : posLayoutSkeleton(m_layoutId);
    const double boxWidth = m_mobile ? kMobilePreviewWidth : kPosPreviewWidth;
    const double boxHeight = m_mobile ? kMobilePreviewHeight : kPosPreviewHeight;
    painter->save();
    // Both axes are scaled on their own, so the drawing fills the item even when its proportions
    // differ from the box. The corner radius below is in box units and stretches too.
    if (width() > 0 && height() > 0)
        painter->scale(width() / boxWidth, height() / boxHeight);
    painter->setPen(Qt::NoPen);
    const QColor accent(AppTheme::kPrimary);
    for (const SkeletonShape &shape : shapes) {
        QColor colour;
        switch (shape.kind) {
        case SkeletonShape::nav: colour = QColor(0x1E, 0x29, 0x3B, 90); break;
        case SkeletonShape::topBar:
        case SkeletonShape::bottomBar: colour = QColor(0x94, 0xA3, 0xB8, 80); break;
        case SkeletonShape::menuLine: colour = QColor(0x47, 0x55, 0x69, 200); break;
        case SkeletonShape::cartLine:
        case SkeletonShape::tab: colour = QColor(0xFF, 0xFF, 0xFF, 220); break;
        default: colour = QColor(0x94, 0xA3, 0xB8, 60); break;
        }
        // The kind is tested as well as the flag: cart lines and tabs are also strong but must
        // stay white to show on the accent. The sale screen's bottom bar is not strong and stays
        // grey.
        if (shape.strong && (shape.kind == SkeletonShape::cart || shape.kind == SkeletonShape::bottomBar)) {
            colour = accent;
            colour.setAlpha(m_selected ? 170 : 70);
        }
        painter->setBrush(colour);
        painter->drawRoundedRect(shape.rect, 0.8, 0.8);
    }
    painter->restore();
}

} // namespace tillora
