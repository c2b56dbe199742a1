#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// One step of a product grid: from minWidth on, this many columns.
struct ColumnStep {
    Q_GADGET
    Q_PROPERTY(int minWidth MEMBER minWidth CONSTANT)
    Q_PROPERTY(int columns MEMBER columns CONSTANT)
public:
    int minWidth = 0;
    int columns = 1;
};

// How the sale screen is arranged in one of the layouts the owner can pick ("pos_layout").
struct PosLayoutSpec {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString nav MEMBER nav CONSTANT)
    Q_PROPERTY(QString productView MEMBER productView CONSTANT)
    Q_PROPERTY(QString productViewMobile MEMBER productViewMobile CONSTANT)
    Q_PROPERTY(int rowHeight MEMBER rowHeight CONSTANT)
    Q_PROPERTY(int rowHeightMobile MEMBER rowHeightMobile CONSTANT)
    Q_PROPERTY(QString cartSide MEMBER cartSide CONSTANT)
    Q_PROPERTY(int cartWidth MEMBER cartWidth CONSTANT)
    Q_PROPERTY(int cartMaxPercent MEMBER cartMaxPercent CONSTANT)
    Q_PROPERTY(int cartPercent MEMBER cartPercent CONSTANT)
    Q_PROPERTY(int minCartWidth MEMBER minCartWidth CONSTANT)
    Q_PROPERTY(int minProductWidth MEMBER minProductWidth CONSTANT)
    Q_PROPERTY(QString cartLineStyle MEMBER cartLineStyle CONSTANT)
    Q_PROPERTY(QString shortcutsBar MEMBER shortcutsBar CONSTANT)
public:
    QString id;
    QString nav;               // "sidebar", "slim", "rail" or "bottom"
    QString productView;       // "cards", "rows", "compact", "tiles" or "storefront"
    QString productViewMobile; // the same on the phone form of the sale screen
    QList<ColumnStep> columns; // widest first
    int rowHeight = 0;
    int rowHeightMobile = 0;
    QString cartSide;        // "right" (beside the products) or "bottom" (a dock under them)
    int cartWidth = 0;       // fixed width; for a resizable cart its minimum and default
    int cartMaxPercent = 0;  // above 0: the user can widen the cart up to this share of the width
    int cartPercent = 0;     // above 0: the cart takes this share of the width instead of cartWidth
    int minCartWidth = 0;    // with cartPercent
    int minProductWidth = 0; // with cartPercent
    QString cartLineStyle;   // "compact" or "wide"
    QString shortcutsBar;    // "compact", "full" or "none"
};

// How the frame navigates on narrow windows ("mobile_layout").
struct MobileLayoutSpec {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(bool bottomBar MEMBER bottomBar CONSTANT)
    Q_PROPERTY(bool drawer MEMBER drawer CONSTANT)
    Q_PROPERTY(bool showSupportLabel MEMBER showSupportLabel CONSTANT)
public:
    QString id;
    bool bottomBar = false;
    bool drawer = false;
    bool showSupportLabel = false;
};

// The widths of the sale screen's two panes.
struct PaneWidths {
    Q_GADGET
    Q_PROPERTY(double cart MEMBER cart CONSTANT)
    Q_PROPERTY(double products MEMBER products CONSTANT)
public:
    double cart = 0;
    double products = 0;
    bool operator==(const PaneWidths &) const = default;
};

// The range a resizable side cart may be dragged within.
struct CartWidthBounds {
    Q_GADGET
    Q_PROPERTY(double minimum MEMBER minimum CONSTANT)
    Q_PROPERTY(double maximum MEMBER maximum CONSTANT)
public:
    double minimum = 0;
    double maximum = 0;
    bool operator==(const CartWidthBounds &) const = default;
};

// How the sale screen's product grid is drawn: which view, sized by which layout's row.
struct ProductGridGeometry {
    Q_GADGET
    Q_PROPERTY(QString view MEMBER view CONSTANT)
    Q_PROPERTY(QString sizingLayout MEMBER sizingLayout CONSTANT)
    Q_PROPERTY(int columns MEMBER columns CONSTANT)
    Q_PROPERTY(int rowHeight MEMBER rowHeight CONSTANT)
    Q_PROPERTY(int spacing MEMBER spacing CONSTANT)
    Q_PROPERTY(bool compactRows MEMBER compactRows CONSTANT)
public:
    QString view;         // "cards", "rows", "compact", "tiles" or "storefront"
    QString sizingLayout; // the layout whose columns and row heights apply
    int columns = 1;
    int rowHeight = 0;    // every cell's height
    int spacing = 0;      // between cells, both ways
    bool compactRows = false;
    bool operator==(const ProductGridGeometry &) const = default;
};

// The five sale-screen layouts, in the order the settings offer them.
extern const QList<PosLayoutSpec> kPosLayouts;
// The two phone layouts of the frame.
extern const QList<MobileLayoutSpec> kMobileLayouts;

inline const QString kDefaultPosLayout = QStringLiteral("grid");
inline const QString kDefaultMobileLayout = QStringLiteral("bar");

// True only for a text that is exactly one of the layout ids (case matters).
bool isPosLayout(const QVariant &value);
// The layout of that id; anything else (unknown text, nothing, a non-text) is the grid layout.
const PosLayoutSpec &posLayoutSpec(const QVariant &value);
bool isMobileLayout(const QVariant &value);
// The phone layout of that id, else the bar layout.
const MobileLayoutSpec &mobileLayoutSpec(const QVariant &value);

QString productViewFor(const QString &layoutId, bool mobile);
// Product columns that fit the width; a width below every step (negative, NaN) gives 1.
int columnsFor(const QString &layoutId, bool mobile, double width);
int rowHeightFor(const QString &layoutId, bool mobile);
// The product view a phone shows instead of the layout's own (empty: none): "rows" when the
// user's mobile view is "list", else "cards" where the layout's narrow view is "rows" or
// "compact" (too cramped on a phone). Never on the desktop.
QString phoneViewOverride(const QString &layoutId, bool narrow, const QString &mobileView);
// The grid's view, columns, cell height and spacing for the product pane's available width.
// An override of "rows" sizes by the counter row, "cards" by the grid row. Rows are compact
// below 560 (a width of 0 or less is not yet measured and counts as wide).
ProductGridGeometry productGridGeometry(const QString &layoutId, bool narrow, const QString &override,
                                        double availableWidth);
inline constexpr double kCompactRowsBelow = 560;

// How the width is split between the cart and the products. A negative or NaN width counts as 0.
PaneWidths paneWidths(const QString &layoutId, double width);

// Bounds of the side cart the user can resize: from cartWidth up to the larger of cartWidth and
// cartMaxPercent % of the width (rounded half away from zero). A layout that cannot be resized
// has both bounds at cartWidth.
CartWidthBounds resizableCartBounds(const QString &layoutId, double width);
// The cart width to use: the user's dragged width clamped into the bounds, or cartWidth while
// the user has chosen none (0, negative or not finite).
double resizableCartWidth(const QString &layoutId, double width, double chosenWidth);

// The same questions for views, as the QML singleton "PosLayouts".
class PosLayouts final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PosLayouts(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool isPosLayout(const QVariant &value) const { return tillora::isPosLayout(value); }
    Q_INVOKABLE tillora::PosLayoutSpec spec(const QVariant &value) const { return posLayoutSpec(value); }
    Q_INVOKABLE bool isMobileLayout(const QVariant &value) const { return tillora::isMobileLayout(value); }
    Q_INVOKABLE tillora::MobileLayoutSpec mobileSpec(const QVariant &value) const { return mobileLayoutSpec(value); }
    Q_INVOKABLE QString productViewFor(const QString &layoutId, bool mobile) const
    {
        return tillora::productViewFor(layoutId, mobile);
    }
    Q_INVOKABLE int columnsFor(const QString &layoutId, bool mobile, double width) const
    {
        return tillora::columnsFor(layoutId, mobile, width);
    }
    Q_INVOKABLE int rowHeightFor(const QString &layoutId, bool mobile) const
    {
        return tillora::rowHeightFor(layoutId, mobile);
    }
    Q_INVOKABLE QString phoneViewOverride(const QString &layoutId, bool narrow, const QString &mobileView) const
    {
        return tillora::phoneViewOverride(layoutId, narrow, mobileView);
    }
    Q_INVOKABLE tillora::ProductGridGeometry productGridGeometry(const QString &layoutId, bool narrow,
                                                                 const QString &override, double width) const
    {
        return tillora::productGridGeometry(layoutId, narrow, override, width);
    }
    Q_INVOKABLE tillora::PaneWidths paneWidths(const QString &layoutId, double width) const
    {
        return tillora::paneWidths(layoutId, width);
    }
    Q_INVOKABLE tillora::CartWidthBounds resizableCartBounds(const QString &layoutId, double width) const
    {
        return tillora::resizableCartBounds(layoutId, width);
    }
    Q_INVOKABLE double resizableCartWidth(const QString &layoutId, double width, double chosenWidth) const
    {
        return tillora::resizableCartWidth(layoutId, width, chosenWidth);
    }
};

} // namespace tillora
