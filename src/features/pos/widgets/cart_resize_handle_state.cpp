/*
 * Turns drags and key presses on the handle into whole cart widths, and builds the cart column's
 * shortcut hints. The free functions do the arithmetic; the class holds the bounds and the state
 * of one drag and passes both to them. It only asks for a width through its signals: m_width
 * changes in setWidth alone, so the listener has to write an accepted width back. A drag runs
 * beginDrag, updateDrag, endDrag, and the last two do nothing outside a drag.
 */
#include "cart_resize_handle_state.h"

#include "core/utils/shortcuts.h"
#include "core/utils/tenders.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

// std::clamp is undefined when its upper bound lies below the lower one, hence the inner std::max:
// with bounds 300 and 0, any finite value gives 300.
double clampRound(double value, double minimum, double maximum)
{
    // A maximum below the minimum (bounds not yet known) pins the width to the minimum.
    return std::round(std::clamp(value, minimum, std::max(minimum, maximum)));
}

} // namespace

double cartDragWidth(double startWidth, double movement, double minimum, double maximum, bool rightToLeft)
{
    // From 360, a movement of -50 proposes 410 in left-to-right text and 310 in right-to-left.
    const double proposed = rightToLeft ? startWidth + movement : startWidth - movement;
    return clampRound(proposed, minimum, maximum);
}

std::optional<double> cartKeyWidth(int key, double width, double minimum, double maximum, bool rightToLeft)
{
    const int towardStart = rightToLeft ? Qt::Key_Right : Qt::Key_Left;
    const int towardEnd = rightToLeft ? Qt::Key_Left : Qt::Key_Right;
    if (key == towardStart)
        return clampRound(width + kCartKeyStep, minimum, maximum);
    if (key == towardEnd)
        return clampRound(width - kCartKeyStep, minimum, maximum);
    if (key == Qt::Key_Home)
        return clampRound(minimum, minimum, maximum);
    if (key == Qt::Key_End)
        return clampRound(maximum, minimum, maximum);
    return std::nullopt;
}

QList<CartShortcutHint> cartShortcutHints(const QString &style, const QStringList &quickTenders)
{
    QList<CartShortcutHint> out;
    if (style == QLatin1String("none"))
        return out;
    // A style other than "none" and "full" is treated as compact.
    const bool full = style == QLatin1String("full");
    out.append({shortcutKeys(QStringLiteral("focusSearch")), QStringLiteral("pos.searchShort")});
    const qsizetype n = std::min<qsizetype>(quickTenders.size(), full ? 3 : 2);
    // Shortcut names count from 1, the list from 0: "tender1" belongs to quickTenders.at(0).
    for (qsizetype i = 0; i < n; ++i)
        out.append({shortcutKeys(QStringLiteral("tender%1").arg(i + 1)), tenderLabelKey(quickTenders.at(i))});
    if (full)
        out.append({QStringLiteral("?"), QStringLiteral("shortcuts.more")});
    return out;
}

QVariantList cartShortcutHintList(const QString &style, const QStringList &quickTenders)
{
    QVariantList out;
    for (const CartShortcutHint &hint : cartShortcutHints(style, quickTenders))
        out.append(QVariantMap{{QStringLiteral("keys"), hint.keys}, {QStringLiteral("labelKey"), hint.labelKey}});
    return out;
}

void CartResizeHandleState::setWidth(double width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit boundsChanged();
}

void CartResizeHandleState::setMinimum(double minimum)
{
    if (m_minimum == minimum)
        return;
    m_minimum = minimum;
    emit boundsChanged();
}

void CartResizeHandleState::setMaximum(double maximum)
{
    if (m_maximum == maximum)
        return;
    m_maximum = maximum;
    emit boundsChanged();
}

void CartResizeHandleState::setRightToLeft(bool rightToLeft)
{
    if (m_rightToLeft == rightToLeft)
        return;
    m_rightToLeft = rightToLeft;
    emit boundsChanged();
}

void CartResizeHandleState::beginDrag()
{
    if (m_dragging)
        return;
    m_dragging = true;
    // Later updates work from this fixed start, so a setWidth during the drag does not shift it.
    m_startWidth = m_width;
    m_movement = 0;
    // Seeded here so that a drag without movement commits the width it began with.
    m_lastWidth = m_width;
    emit draggingChanged();
}

void CartResizeHandleState::updateDrag(double delta)
{
    // A single NaN added to m_movement would spoil the rest of the drag.
    if (!m_dragging || !std::isfinite(delta))
        return;
    // The sum is kept unclamped, so the pointer must come back over its overshoot first. From 360
    // with maximum 400, moving -100 gives 400, and +30 after that still proposes 430, so the width
    // stays 400.
    m_movement += delta;
    const double next = cartDragWidth(m_startWidth, m_movement, m_minimum, m_maximum, m_rightToLeft);
    if (next == m_lastWidth)
        return;
    m_lastWidth = next;
    emit resizeRequested(next);
}

void CartResizeHandleState::endDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    emit draggingChanged();
    emit commitRequested(m_lastWidth);
}

bool CartResizeHandleState::handleKey(int key)
{
    // Steps start from m_width, so a repeated key gets further only once the requested width has
    // been set.
    const std::optional<double> next = cartKeyWidth(key, m_width, m_minimum, m_maximum, m_rightToLeft);
    if (!next)
        return false;
    emit resizeRequested(*next);
    emit commitRequested(*next);
    return true;
}

} // namespace tillora
