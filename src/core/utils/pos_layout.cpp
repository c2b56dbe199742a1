/*
 * Holds the tables of sale-screen and phone layouts and computes sizes from them: product columns,
 * row heights and the split between cart and products. Ids are resolved through posLayoutSpec and
 * mobileLayoutSpec, which fall back to the first table entry, so the size functions accept unknown
 * ids too. phoneViewOverride yields a view that productGridGeometry accepts as its override, and
 * resizableCartWidth clamps into the range from resizableCartBounds.
 */
#include "pos_layout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

// Fills a table row from positional arguments; the five numbers after cartSide are all plain ints,
// so a swapped pair still compiles. The phone view starts as a copy of the desktop view.
PosLayoutSpec layout(const char *id, const char *nav, const char *productView, QList<ColumnStep> columns, int rowHeight,
                     int rowHeightMobile, const char *cartSide, int cartWidth, int cartMaxPercent, int cartPercent,
                     int minCartWidth, int minProductWidth, const char *cartLineStyle, const char *shortcutsBar)
{
    PosLayoutSpec spec;
    spec.id = QString::fromLatin1(id);
    spec.nav = QString::fromLatin1(nav);
    spec.productView = QString::fromLatin1(productView);
    spec.productViewMobile = spec.productView;
    spec.columns = std::move(columns);
    spec.rowHeight = rowHeight;
    spec.rowHeightMobile = rowHeightMobile;
    spec.cartSide = QString::fromLatin1(cartSide);
    spec.cartWidth = cartWidth;
    spec.cartMaxPercent = cartMaxPercent;
    spec.cartPercent = cartPercent;
    spec.minCartWidth = minCartWidth;
    spec.minProductWidth = minProductWidth;
    spec.cartLineStyle = QString::fromLatin1(cartLineStyle);
    spec.shortcutsBar = QString::fromLatin1(shortcutsBar);
    return spec;
}

template <typename Spec> const Spec *find(const QList<Spec> &table, const QVariant &value)
{
    // A text only: a number or a byte array that happens to convert is not a layout id.
    if (value.metaType().id() != QMetaType::QString)
        return nullptr;
    // One index exists per Spec type, built from the table of the first call, so each type can
    // have only one table. That first call must come after the table is constructed, or the index
    // stays empty.
    static const auto index = [&table] {
        QHash<QString, qsizetype> map;
        for (qsizetype i = 0; i < table.size(); ++i)
            map.insert(table[i].id, i);
        return map;
    }();
    const auto it = index.constFind(value.toString());
    return it == index.constEnd() ? nullptr : &table[*it];
}

// Round half away from zero; std::round does exactly that.
double roundHalfAway(double value)
{
    return std::round(value);
}

double atLeastZero(double width)
{
    // NaN needs its own test, because NaN < 0 is false.
    return std::isnan(width) || width < 0 ? 0.0 : width;
}

} // namespace

// Keep "grid" first, since posLayoutSpec falls back to the front entry, and keep each column list
// widest first, since columnsFor takes the first step that fits.
const QList<PosLayoutSpec> kPosLayouts = {
    layout("grid", "sidebar", "cards", {{1180, 5}, {900, 4}, {560, 4}, {420, 3}, {380, 2}, {0, 2}}, 142, 142, "right",
           420, 0, 0, 0, 0, "compact", "compact"),
    layout("counter", "slim", "rows", {{0, 1}}, 54, 54, "right", 480, 50, 0, 0, 0, "compact", "full"),
    layout("cart", "rail", "compact", {{1180, 4}, {900, 3}, {560, 2}, {0, 1}}, 98, 96, "right", 0, 0, 55, 420, 340,
           "wide", "full"),
    layout("big", "bottom", "tiles", {{1180, 6}, {900, 5}, {560, 4}, {420, 3}, {380, 2}, {0, 1}}, 156, 156, "bottom", 0,
           0, 0, 0, 0, "compact", "none"),
    layout("shop", "sidebar", "storefront", {{1180, 6}, {900, 5}, {700, 4}, {420, 3}, {0, 2}}, 206, 206, "right", 420,
           0, 0, 0, 0, "compact", "compact"),
};

// The front entry is the fallback of mobileLayoutSpec, so "bar" has to stay first.
const QList<MobileLayoutSpec> kMobileLayouts = {
    {QStringLiteral("bar"), true, false, true},
    {QStringLiteral("drawer"), false, true, false},
};

bool isPosLayout(const QVariant &value)
{
    return find(kPosLayouts, value) != nullptr;
}

const PosLayoutSpec &posLayoutSpec(const QVariant &value)
{
    const PosLayoutSpec *spec = find(kPosLayouts, value);
    return spec ? *spec : kPosLayouts.front();
}

bool isMobileLayout(const QVariant &value)
{
    return find(kMobileLayouts, value) != nullptr;
}

const MobileLayoutSpec &mobileLayoutSpec(const QVariant &value)
{
    const MobileLayoutSpec *spec = find(kMobileLayouts, value);
    return spec ? *spec : kMobileLayouts.front();
}

QString productViewFor(const QString &layoutId, bool mobile)
{
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    return mobile ? spec.productViewMobile : spec.productView;
}

int columnsFor(const QString &layoutId, bool mobile, double width)
{
    if (productViewFor(layoutId, mobile) == QLatin1String("rows"))
        return 1;
    // The first step not above the width wins: "grid" at 1000 skips 1180 and takes 900, giving 4
    // columns.
    for (const ColumnStep &step : posLayoutSpec(layoutId).columns) {
        if (step.minWidth <= width)
            return step.columns;
    }
    return 1;
}

int rowHeightFor(const QString &layoutId, bool mobile)
{
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    return mobile ? spec.rowHeightMobile : spec.rowHeight;
}

QString phoneViewOverride(const QString &layoutId, bool narrow, const QString &mobileView)
{
    if (!narrow)
        return {};
    if (mobileView == QLatin1String("list"))
        return QStringLiteral("rows");
    // On a phone "counter" (rows) and "cart" (compact) switch to cards, while the tiles of "big"
    // stay as they are.
    const QString own = productViewFor(layoutId, true);
    if (own == QLatin1String("rows") || own == QLatin1String("compact"))
        return QStringLiteral("cards");
    return {};
}

ProductGridGeometry productGridGeometry(const QString &layoutId, bool narrow, const QString &override,
                                        double availableWidth)
{
    ProductGridGeometry out;
    out.view = override.isEmpty() ? productViewFor(layoutId, narrow) : override;
    // Sizes must follow the view drawn, not the layout picked: "counter" overridden to cards at
    // width 400 takes the grid's 2 columns and row height 142, where its own sizing would give 1
    // column. Without an override the layout sizes itself, and an unknown id becomes "grid".
    if (override == QLatin1String("rows"))
        out.sizingLayout = QStringLiteral("counter");
    else if (override == QLatin1String("cards"))
        out.sizingLayout = QStringLiteral("grid");
    else
        out.sizingLayout = posLayoutSpec(layoutId).id;
    const bool rows = out.view == QLatin1String("rows");
    out.columns = rows ? 1 : columnsFor(out.sizingLayout, narrow, availableWidth);
    out.rowHeight = rowHeightFor(out.sizingLayout, narrow);
    out.spacing = rows ? 0 : 12;
    out.compactRows = rows && availableWidth > 0 && availableWidth < kCompactRowsBelow;
    return out;
}

PaneWidths paneWidths(const QString &layoutId, double width)
{
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    if (spec.cartSide == QLatin1String("bottom"))
        return {0, width};
    // A NaN width would otherwise give NaN panes, which no layout can place.
    width = atLeastZero(width);
    double cart = 0;
    if (spec.cartPercent > 0) {
        // The product minimum is applied after the cart minimum, so it wins. For "cart", a width
        // of 1000 gives 550; 700 gives 385, raised to 420, then cut to 360 so the products keep
        // 340; 300 ends at -40, which becomes 0.
        cart = roundHalfAway(spec.cartPercent * width / 100);
        if (cart < spec.minCartWidth)
            cart = spec.minCartWidth;
        if (cart > width - spec.minProductWidth)
            cart = width - spec.minProductWidth;
        if (cart > width)
            cart = width;
        if (cart < 0)
            cart = 0;
    } else {
        cart = std::min<double>(width, spec.cartWidth);
    }
    return {cart, width - cart};
}

CartWidthBounds resizableCartBounds(const QString &layoutId, double width)
{
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    const double minimum = spec.cartWidth;
    const double share = roundHalfAway(spec.cartMaxPercent * atLeastZero(width) / 100);
    // Taking the larger value keeps the maximum from falling below the minimum, which std::clamp
    // in resizableCartWidth requires. For "counter", 1200 gives 480 to 600, while 800 gives 480 to
    // 480, as its share is 400.
    return {minimum, std::max(minimum, share)};
}

double resizableCartWidth(const QString &layoutId, double width, double chosenWidth)
{
    const CartWidthBounds bounds = resizableCartBounds(layoutId, width);
    if (!std::isfinite(chosenWidth) || chosenWidth <= 0)
        return bounds.minimum;
    return std::clamp(chosenWidth, bounds.minimum, bounds.maximum);
}

} // namespace tillora
