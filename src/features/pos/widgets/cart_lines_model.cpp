/*
 * Mirrors a cart's lines as list rows and gives QML the formatted texts and line actions around
 * them. The rows in m_lines are a copy: setCart fills it and listens to the cart's changed signal,
 * and reload then brings the copy up to date with the smallest row changes it can. Line actions
 * never edit that copy; they call the cart, and the rows follow once it signals a change. Summary
 * texts are worked out from the cart on each read, so they depend on summaryChanged being emitted
 * whenever the cart, its content or the language changes.
 */
#include "cart_lines_model.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/digits.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/units.h"
#include "core/widgets/app_toast.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/numpad_state.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tillora {

bool setLineQuantity(CartProvider &cart, const QString &lineId, double quantity, const QString &language)
{
    if (quantity > CartProvider::kMaxLineQuantity) {
        AppToast::instance().error(trParams(QStringLiteral("pos.maxLineQuantity"),
                                            {{QStringLiteral("max"), formatNumber(CartProvider::kMaxLineQuantity, language)}}),
                                   QStringLiteral("line-cap"));
        return false;
    }
    cart.updateQuantity(lineId, quantity);
    return true;
}

QString cutQuantityText(const QString &text)
{
    // Every part of the pattern is optional, so it matches any text, if need be with an empty
    // result: "12.3456" gives "12.345", ".5" stays ".5", and "abc" or "-5" gives "". Only the
    // digits 0-9 are taken.
    static const QRegularExpression leading(QStringLiteral("^[0-9]*\\.?[0-9]{0,3}"));
    return leading.match(text).captured(0);
}

std::optional<double> typedQuantity(const QString &text)
{
    const std::optional<double> value = parseDecimal(cutQuantityText(text));
    // Written as !(x > 0) so that NaN is refused along with 0 and negative values.
    if (!value || !(*value > 0))
        return std::nullopt;
    // The text already has at most 3 decimals; rounding removes what binary multiplication leaves
    // behind. 1.005 * 1000 comes out just under 1005, is rounded to 1005 and divided back to
    // 1.005.
    return std::round(*value * 1000) / 1000;
}

CartLinesModel::CartLinesModel(QObject *parent) : QAbstractListModel(parent)
{
    // The lines' texts (unit names, prices in the language's digits) are written when a view reads them: a switch
    // of language has every shown line and the summary read again.
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &CartLinesModel::relabel);
}

void CartLinesModel::relabel()
{
    // An empty model has no last row, so index(-1) would give an invalid index. No roles are named
    // in the signal, which tells views to read all of them again.
    if (!m_lines.isEmpty())
        emit dataChanged(index(0), index(int(m_lines.size()) - 1));
    emit summaryChanged();
}

void CartLinesModel::setCart(CartProvider *cart)
{
    if (cart == m_cart)
        return;
    // Without this the previous cart would go on triggering reload on a model that now shows
    // another one. On the first call the connection is still empty and disconnecting it does
    // nothing.
    QObject::disconnect(m_connection);
    beginResetModel();
    m_cart = cart;
    m_lines = cart ? cart->items() : QList<CartItem>();
    if (m_newestFirst)
        std::reverse(m_lines.begin(), m_lines.end());
    endResetModel();
    if (cart)
        m_connection = connect(cart, &CartProvider::changed, this, &CartLinesModel::reload);
    emit cartChanged();
    emit countChanged();
    emit summaryChanged();
}

// Works in three passes: drop rows whose line is gone, check that the remaining rows keep their
// relative order, then insert and update from the top. With rows A, B, C and new lines A, C, D,
// row B is removed, A and C pass the order check, and D is inserted at row 2.
void CartLinesModel::reload()
{
    // The C++ lines, not the QML list (which is built afresh on every read).
    QList<CartItem> next = m_cart ? m_cart->items() : QList<CartItem>();
    if (m_newestFirst)
        std::reverse(next.begin(), next.end());
    const qsizetype before = m_lines.size();

    // Rows whose line went away, from the end.
    QSet<QString> nextIds;
    for (const CartItem &line : next)
        nextIds.insert(line.lineId);
    // Going backwards keeps the row numbers still to be visited valid after a removal.
    for (qsizetype row = m_lines.size() - 1; row >= 0; --row) {
        if (!nextIds.contains(m_lines[row].lineId)) {
            beginRemoveRows({}, int(row), int(row));
            m_lines.removeAt(row);
            endRemoveRows();
        }
    }
    // The kept lines must stand in the new order; otherwise (another cart) start over.
    QSet<QString> kept;
    for (const CartItem &line : std::as_const(m_lines))
        kept.insert(line.lineId);
    QStringList keptOrder;
    for (const CartItem &line : next)
        if (kept.contains(line.lineId))
            keptOrder.append(line.lineId);
    // Compares the surviving ids as the new list orders them with the rows held now. Rows A, B
    // against new lines B, A differ at the first place and lead to a reset.
    bool sameOrder = keptOrder.size() == m_lines.size();
    for (qsizetype i = 0; sameOrder && i < m_lines.size(); ++i)
        sameOrder = m_lines[i].lineId == keptOrder[i];
    if (!sameOrder) {
        beginResetModel();
        m_lines = next;
        endResetModel();
    } else {
        // Before each step, the rows above this one already equal the new lines. As the kept rows
        // are in the right order, a differing id can only mean a new line: with rows A, C and new
        // lines A, B, C, row 1 finds C, inserts B there, and C then matches at row 2.
        for (qsizetype row = 0; row < next.size(); ++row) {
            if (row >= m_lines.size() || m_lines[row].lineId != next[row].lineId) {
                beginInsertRows({}, int(row), int(row));
                m_lines.insert(row, next[row]);
                endInsertRows();
            } else if (!(m_lines[row] == next[row])) {
                m_lines[row] = next[row];
                const QModelIndex at = index(int(row));
                emit dataChanged(at, at);
            }
        }
    }
    // Only the net size counts: one line removed and another added in the same reload leaves count
    // as it was.
    if (m_lines.size() != before)
        emit countChanged();
    // Emitted even when no row changed, because the summary also depends on cart values outside
    // the lines, such as the discount and the tax mode.
    emit summaryChanged();
}

int CartLinesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has rows only under the invisible root; a valid parent is a line, which has no
    // children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QString CartLinesModel::language() const
{
    return interfaceLanguage();
}

QString CartLinesModel::unitName(const QString &unit) const
{
    // Translation keys are built from the unit, so "kg" looks up "unit.kg" in the CartPanel
    // context. The temporary UTF-8 bytes live until the call returns.
    return QCoreApplication::translate("CartPanel", (QStringLiteral("unit.") + unit).toUtf8().constData());
}

double CartLinesModel::stepOf(const CartItem &line)
{
    return line.isLooseGood ? stepFor(line.unit) : 1;
}

QVariant CartLinesModel::data(const QModelIndex &index, int role) const
{
    // Refuses invalid, out-of-range and other models' indexes before the row is used to access
    // m_lines.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CartItem &line = m_lines.at(index.row());
    const QString lang = language();
    switch (role) {
    case LineIdRole:
        return line.lineId;
    case ProductIdRole:
        // A line without a product id gives an invalid QVariant, which QML sees as undefined
        // rather than as an empty string.
        return line.productId ? QVariant(*line.productId) : QVariant();
    case ProductNameRole:
    case Qt::DisplayRole:
        return line.productName;
    case ImageUrlRole:
        return line.imageUrl ? QVariant(*line.imageUrl) : QVariant();
    case UnitPriceRole:
        return line.unitPrice;
    case HasListPriceRole:
        return line.originalUnitPrice.has_value();
    case QuantityRole:
        return line.quantity;
    case UnitRole:
        return line.unit;
    case UnitNameRole:
        return unitName(line.unit);
    case IsLooseGoodRole:
        return line.isLooseGood;
    case StepRole:
        return stepOf(line);
    case OverstockRole:
        return line.overstock();
    case PriceTextRole:
        return formatMoney(line.unitPrice, lang);
    case ListPriceTextRole:
        return line.originalUnitPrice ? formatMoney(*line.originalUnitPrice, lang) : QString();
    case QuantityTextRole:
        return formatNumber(line.quantity, lang);
    // Unlike QuantityTextRole this takes no language: an edited text comes back through
    // cutQuantityText, which accepts only the digits 0-9.
    case EditTextRole:
        return numpad::formatQuantity(line.quantity);
    case LineTotalTextRole:
        return formatMoney(line.unitPrice * line.quantity, lang);
    case CompactPriceTextRole:
        return QStringLiteral(" × ") + digitsInLanguage(formatJsNumber(line.quantity), lang) + QLatin1Char(' ') +
               unitName(line.unit);
    case OverstockTextRole:
        return trParams(QStringLiteral("pos.foundAtCounter"),
                        {{QStringLiteral("count"), digitsInLanguage(formatJsNumber(line.overstock()), lang)},
                         {QStringLiteral("unit"), unitName(line.unit)}});
    default:
        return {};
    }
}

// Delegates bind to these names, so renaming one breaks QML without a C++ error.
// CompactPriceTextRole is exposed as "compactQuantityText".
QHash<int, QByteArray> CartLinesModel::roleNames() const
{
    return {
        {LineIdRole, "lineId"},
        {ProductIdRole, "productId"},
        {ProductNameRole, "productName"},
        {ImageUrlRole, "imageUrl"},
        {UnitPriceRole, "unitPrice"},
        {HasListPriceRole, "hasListPrice"},
        {QuantityRole, "quantity"},
        {UnitRole, "unit"},
        {UnitNameRole, "unitName"},
        {IsLooseGoodRole, "isLooseGood"},
        {StepRole, "step"},
        {OverstockRole, "overstock"},
        {PriceTextRole, "priceText"},
        {ListPriceTextRole, "listPriceText"},
        {QuantityTextRole, "quantityText"},
        {EditTextRole, "editText"},
        {LineTotalTextRole, "lineTotalText"},
        {CompactPriceTextRole, "compactQuantityText"},
        {OverstockTextRole, "overstockText"},
    };
}

QString CartLinesModel::subtotalText() const
{
    return m_cart ? formatTotal(m_cart->subtotal(), language()) : QString();
}

QString CartLinesModel::totalText() const
{
    if (!m_cart)
        return {};
    return formatTotal(cartTotal(m_cart->items(), m_cart->taxMode(), m_cart->discount()), language());
}

bool CartLinesModel::showExclusiveTax() const
{
    // At most one of the two tax flags is true, as each asks for a different tax mode; without a
    // cart or with no tax both are false.
    return m_cart && m_cart->taxMode() == TaxMode::exclusive && m_cart->taxTotal() > 0;
}

bool CartLinesModel::showInclusiveTax() const
{
    return m_cart && m_cart->taxMode() == TaxMode::inclusive && m_cart->taxTotal() > 0;
}

QString CartLinesModel::taxLabel() const
{
    AuthProvider *auth = AuthProvider::shared();
    if (auth && auth->user() && auth->user()->organizationTax)
        return auth->user()->organizationTax->label;
    return {};
}

void CartLinesModel::setNewestFirst(bool newestFirst)
{
    if (m_newestFirst == newestFirst)
        return;
    // Must be set before reload, which reads it to decide the direction. The rows are emptied
    // first, so reload finds nothing to compare and inserts each line in its new place.
    m_newestFirst = newestFirst;
    beginResetModel();
    m_lines.clear();
    endResetModel();
    reload();
    emit newestFirstChanged();
}

QString CartLinesModel::newestLineId() const
{
    if (m_lines.isEmpty())
        return {};
    // The cart lists its newest line last, so a reversed copy has it first.
    return m_newestFirst ? m_lines.first().lineId : m_lines.last().lineId;
}

QString CartLinesModel::itemsCountText() const
{
    const double count = m_cart ? m_cart->itemCount() : 0;
    return trCount(QStringLiteral("pos.itemsCount"), count, {{QStringLiteral("count"), formatNumber(count, language())}});
}

QString CartLinesModel::discountText() const
{
    const double discount = m_cart ? m_cart->discount() : 0;
    if (!(discount > 0))
        return {};
    return QStringLiteral("\u2212") + formatMoney(discount, language());
}

bool CartLinesModel::canOpenCart() const
{
    return m_cart && m_cart->cartOrder().size() < CartProvider::kMaxCarts;
}

QString CartLinesModel::cartLimitText() const
{
    // Empty both while there is room for another cart and when no cart is set, although
    // canOpenCart is false in the latter case.
    if (!m_cart || canOpenCart())
        return {};
    return trParams(QStringLiteral("pos.cartLimit"), {{QStringLiteral("count"), QString::number(CartProvider::kMaxCarts)}});
}

QString CartLinesModel::exclusiveTaxText() const
{
    return trParams(QStringLiteral("pos.tax"), {{QStringLiteral("label"), taxLabel()}});
}

QString CartLinesModel::taxAmountText() const
{
    return m_cart ? formatMoney(m_cart->taxTotal(), language()) : QString();
}

QString CartLinesModel::inclusiveTaxText() const
{
    return trParams(QStringLiteral("pos.taxIncluded"),
                    {{QStringLiteral("label"), taxLabel()}, {QStringLiteral("amount"), taxAmountText()}});
}

bool CartLinesModel::setLineQuantity(const QString &lineId, double quantity)
{
    // The tillora:: prefix is needed because this method's own name hides the free function, which
    // holds the upper limit.
    return m_cart && tillora::setLineQuantity(*m_cart, lineId, quantity, language());
}

void CartLinesModel::increment(const QString &lineId)
{
    if (!m_cart)
        return;
    // The quantity is read from the cart, not from the row copy, and an id whose line has gone
    // does nothing. The sum passes the limit check: at 10000 a step of 1 asks for 10001 and is
    // refused.
    if (const std::optional<CartItem> line = m_cart->itemFor(lineId))
        setLineQuantity(lineId, line->quantity + stepOf(*line));
}

void CartLinesModel::decrement(const QString &lineId)
{
    if (!m_cart)
        return;
    // Lowering goes straight to the cart, which removes the line at 0 or less.
    if (const std::optional<CartItem> line = m_cart->itemFor(lineId))
        m_cart->updateQuantity(lineId, line->quantity - stepOf(*line));
}

bool CartLinesModel::commitTypedQuantity(const QString &lineId, const QString &text)
{
    const std::optional<double> quantity = typedQuantity(text);
    // Text without a usable quantity returns false and leaves the line alone, so typing 0 does not
    // remove it, whereas stepping down to 0 does.
    return quantity && setLineQuantity(lineId, *quantity);
}

void CartLinesModel::remove(const QString &lineId)
{
    if (m_cart)
        m_cart->removeItem(lineId);
}

void CartLinesModel::clearCart()
{
    if (m_cart)
        m_cart->closeCart(m_cart->activeCartId());
}

QString CartLinesModel::stepLabel(const QString &icon)
{
    // Any icon other than "minus" gets the increase label.
    return icon == QLatin1String("minus") ? QCoreApplication::translate("CartPanel", QT_TR_NOOP("scan.decrease"))
                                          : QCoreApplication::translate("CartPanel", QT_TR_NOOP("scan.increase"));
}

} // namespace tillora
