#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class CartProvider;
class PosKeyboard;
class ProductProvider;

// What the search bar shows for its figures, each decided here from the catalogue state, the
// cart and the keyboard:
//   - the hint: the quick-search hint while the active cart has lines;
//   - the pending multiplier chip ("× 3") and its tooltip;
//   - the quick actions as nothing, one direct button or a menu;
//   - the chip row: loose chips while the catalogue holds loose goods, the view toggle on a
//     phone with a non-empty catalogue, no row at all without either;
//   - the desktop's count ("12 of 340 items" while a search or filter narrows the list).
struct SearchBarFigures {
    int listed = 0;
    int catalogue = 0; // products passing the loose filter, before the search text
    int loose = 0;
    bool cartHasLines = false;
    bool narrow = false;
    QString mobileView; // "grid" or "list"
};
QString searchHintKey(bool cartHasLines);
// "none", "single" or "menu".
QString quickActionsMode(qsizetype actionCount);
bool showLooseChips(const SearchBarFigures &figures);
bool showViewToggle(const SearchBarFigures &figures);
bool showChipRow(const SearchBarFigures &figures);
// Upper-cased, plain digits.
QString productCountText(const SearchBarFigures &figures);

class PosSearchBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::ProductProvider *products READ products WRITE setProducts NOTIFY inputsChanged)
    Q_PROPERTY(tillora::CartProvider *cart READ cart WRITE setCart NOTIFY inputsChanged)
    Q_PROPERTY(tillora::PosKeyboard *keyboard READ keyboard WRITE setKeyboard NOTIFY inputsChanged)
    Q_PROPERTY(bool narrow READ narrow WRITE setNarrow NOTIFY inputsChanged)
    Q_PROPERTY(QString mobileView READ mobileView WRITE setMobileView NOTIFY inputsChanged)
    Q_PROPERTY(int quickActionCount READ quickActionCount WRITE setQuickActionCount NOTIFY inputsChanged)

    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool showMultiplier READ showMultiplier NOTIFY changed)
    Q_PROPERTY(QString multiplierText READ multiplierText NOTIFY changed)
    Q_PROPERTY(QString multiplierTooltip READ multiplierTooltip NOTIFY changed)
    Q_PROPERTY(QString quickActionsMode READ qmlQuickActionsMode NOTIFY changed)
    Q_PROPERTY(bool showChipRow READ qmlShowChipRow NOTIFY changed)
    Q_PROPERTY(bool showLooseChips READ qmlShowLooseChips NOTIFY changed)
    Q_PROPERTY(bool looseOnly READ looseOnly NOTIFY changed)
    Q_PROPERTY(bool showViewToggle READ qmlShowViewToggle NOTIFY changed)
    Q_PROPERTY(QString viewToggleText READ viewToggleText NOTIFY changed)
    Q_PROPERTY(bool viewToggleToList READ viewToggleToList NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)

public:
    explicit PosSearchBarState(QObject *parent = nullptr);

    ProductProvider *products() const;
    void setProducts(ProductProvider *products);
    CartProvider *cart() const;
    void setCart(CartProvider *cart);
    PosKeyboard *keyboard() const;
    void setKeyboard(PosKeyboard *keyboard);
    bool narrow() const { return m_narrow; }
    void setNarrow(bool narrow);
    const QString &mobileView() const { return m_mobileView; }
    void setMobileView(const QString &view);
    int quickActionCount() const { return m_quickActionCount; }
    void setQuickActionCount(int count);

    SearchBarFigures figures() const;
    QString hint() const;
    bool showMultiplier() const;
    QString multiplierText() const;
    QString multiplierTooltip() const;
    bool looseOnly() const;
    QString viewToggleText() const;
    bool viewToggleToList() const { return m_mobileView != QLatin1String("list"); }
    QString countText() const { return productCountText(figures()); }

    Q_INVOKABLE void setLooseOnly(bool looseOnly);
    Q_INVOKABLE void clearMultiplier();

signals:
    void inputsChanged();
    void changed();

private:
    QString qmlQuickActionsMode() const { return quickActionsMode(m_quickActionCount); }
    bool qmlShowChipRow() const { return showChipRow(figures()); }
    bool qmlShowLooseChips() const { return showLooseChips(figures()); }
    bool qmlShowViewToggle() const { return showViewToggle(figures()); }
    QString language() const;

    QPointer<ProductProvider> m_products;
    QPointer<CartProvider> m_cart;
    QPointer<PosKeyboard> m_keyboard;
    QMetaObject::Connection m_productsConnection;
    QMetaObject::Connection m_cartConnection;
    QMetaObject::Connection m_keyboardConnection;
    bool m_narrow = false;
    QString m_mobileView = QStringLiteral("grid");
    int m_quickActionCount = 0;
};

} // namespace tillora
