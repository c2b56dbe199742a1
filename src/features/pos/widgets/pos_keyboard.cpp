/*
 * Holds the keyboard state of a sale screen and reports its changes through the one signal,
 * changed(). Cart mode, selected line and draft move together: entering the cart, leaving it or
 * selecting a line drops the draft, and a draft is stored only while a line is selected.
 * nextDraft() keeps no state; it computes the text that a caller can then pass to setDraft(). The
 * discount hooks sit apart from this and change without a signal.
 */
#include "pos_keyboard.h"

#include "core/utils/parse_decimal.h"

#include <QRegularExpression>

namespace tillora {

PosKeyboard::PosKeyboard(QObject *parent) : QObject(parent) {}

void PosKeyboard::enterCart(const QString &lineId)
{
    m_inCart = true;
    m_lineId = lineId;
    m_draft.reset();
    emit changed();
}

void PosKeyboard::leaveCart()
{
    // With no line selected and no draft, a second call ends here, so leaving twice does not
    // notify twice.
    if (!m_inCart && !m_lineId && !m_draft)
        return;
    m_inCart = false;
    m_lineId.reset();
    m_draft.reset();
    emit changed();
}

void PosKeyboard::selectLine(const QString &lineId)
{
    m_lineId = lineId;
    m_draft.reset();
    emit changed();
}

std::optional<double> PosKeyboard::takePendingQty()
{
    const std::optional<double> quantity = m_pendingQty;
    if (quantity) {
        m_pendingQty.reset();
        emit changed();
    }
    return quantity;
}

void PosKeyboard::setDraft(const std::optional<QString> &draft)
{
    // Without a selected line the request becomes a clear, so a draft can't outlive its line.
    const std::optional<QString> next = m_lineId ? draft : std::nullopt;
    if (next == m_draft)
        return;
    m_draft = next;
    emit changed();
}

void PosKeyboard::setHighlightProductId(const std::optional<QString> &productId)
{
    if (productId == m_highlight)
        return;
    m_highlight = productId;
    emit changed();
}

void PosKeyboard::setPendingQty(std::optional<double> quantity)
{
    if (quantity == m_pendingQty)
        return;
    m_pendingQty = quantity;
    emit changed();
}

std::optional<QString> PosKeyboard::draftFor(const QString &lineId) const
{
    // An empty m_lineId equals no string, not even an empty one, so nothing matches while no line
    // is selected.
    if (m_inCart && m_lineId == lineId)
        return m_draft;
    return std::nullopt;
}

QVariant PosKeyboard::draftForLine(const QString &lineId) const
{
    const std::optional<QString> draft = draftFor(lineId);
    return draft ? QVariant(*draft) : QVariant();
}

bool PosKeyboard::isLineSelected(const QString &lineId) const
{
    return m_inCart && m_lineId == lineId;
}

bool PosKeyboard::isResultHighlighted(const QString &productId) const
{
    return m_highlight == productId;
}

QString PosKeyboard::nextDraft(const std::optional<QString> &draft, const QString &key)
{
    // The shape accepts unfinished input such as "12." or ".5". From "1.234" the key "5" gives
    // four decimals, so "1.234" comes back.
    static const QRegularExpression shape(QStringLiteral("^\\d*(\\.\\d{0,3})?$"));
    const QString base = draft.value_or(QString());
    const QString candidate = base + key;
    // Digits here are ASCII only: a typed Bengali digit is not a quantity key.
    for (const QChar c : candidate) {
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return base;
    }
    if (!shape.match(candidate).hasMatch())
        return base;
    // A lone point holds no number yet, so it is accepted before parsing.
    if (candidate == QLatin1String("."))
        return candidate;
    // The limit itself is allowed: "1000" plus "0" gives 10000 and stays, while "10000" plus "1"
    // gives 100001 and is refused.
    const double value = parseDecimal(candidate).value_or(0);
    return value > kMaxDraft ? base : candidate;
}

void PosKeyboard::setDiscountHooks(std::function<void()> focus, std::function<void()> toggleMode)
{
    m_discountFocusHook = std::move(focus);
    m_discountModeHook = std::move(toggleMode);
    m_discountHookOwner = nullptr;
}

void PosKeyboard::clearDiscountHooks()
{
    m_discountFocusHook = {};
    m_discountModeHook = {};
    m_discountHookOwner = nullptr;
}

void PosKeyboard::setDiscountHooks(const QObject *owner, std::function<void()> focus, std::function<void()> toggleMode)
{
    // The call without an owner resets m_discountHookOwner, so the owner has to be stored after
    // it.
    setDiscountHooks(std::move(focus), std::move(toggleMode));
    m_discountHookOwner = owner;
}

void PosKeyboard::clearDiscountHooks(const QObject *owner)
{
    // A null owner clears nothing here; hooks set without an owner go only through the other
    // overload or when replaced.
    if (owner && owner == m_discountHookOwner)
        clearDiscountHooks();
}

bool PosKeyboard::focusDiscount() const
{
    if (!m_discountFocusHook)
        return false;
    m_discountFocusHook();
    return true;
}

bool PosKeyboard::toggleDiscountMode() const
{
    if (!m_discountModeHook)
        return false;
    m_discountModeHook();
    return true;
}

} // namespace tillora
