/*
 * Turns the dashboard's figures into attention rows by testing one group after another, so the
 * order of the checks is the order on the card.
 */
#include "attention.h"


namespace tillora {

QString attentionKindName(AttentionKind kind)
{
    switch (kind) {
    case AttentionKind::unsynced:
        return QStringLiteral("unsynced");
    case AttentionKind::closeDay:
        return QStringLiteral("closeDay");
    case AttentionKind::customersDue:
        return QStringLiteral("customersDue");
    case AttentionKind::outOfStock:
        return QStringLiteral("outOfStock");
    case AttentionKind::lowStock:
        return QStringLiteral("lowStock");
    case AttentionKind::supplierDue:
        return QStringLiteral("supplierDue");
    }
    // The switch has no default, which lets compilers warn when a new kind is not handled; only a
    // value outside the enum gets here.
    return {};
}

QString AttentionRow::toString() const
{
    const QString countText = count ? QString::number(*count) : QStringLiteral("null");
    // The default number format keeps six significant digits, so 1234567 reads 1.23457e+06.
    const QString amountText = amount ? QString::number(*amount) : QStringLiteral("null");
    return QStringLiteral("AttentionRow(%1, count: %2, amount: %3)").arg(attentionKindName(kind), countText, amountText);
}

QList<AttentionRow> buildAttention(const AttentionInput &input)
{
    QList<AttentionRow> rows;
    if (input.pendingCount > 0)
        rows.append({AttentionKind::unsynced, input.pendingCount, std::nullopt});
    if (input.dayNotClosed)
        rows.append({AttentionKind::closeDay, std::nullopt, std::nullopt});
    // The amount decides, not the count. With 2 pending, a due of 150 from 0 customers, and stock
    // of 3 low and 0 out, the rows are unsynced 2, customersDue 0 with 150, and lowStock 3.
    if (input.customersDue && input.customersDue->amount > 0)
        rows.append({AttentionKind::customersDue, input.customersDue->count, input.customersDue->amount});
    if (input.stock && input.stock->out > 0)
        rows.append({AttentionKind::outOfStock, input.stock->out, std::nullopt});
    if (input.stock && input.stock->low > 0)
        rows.append({AttentionKind::lowStock, input.stock->low, std::nullopt});
    if (input.supplierDue && *input.supplierDue > 0)
        rows.append({AttentionKind::supplierDue, std::nullopt, *input.supplierDue});
    if (rows.size() > kMaxAttentionRows)
        rows.resize(kMaxAttentionRows);
    return rows;
}

} // namespace tillora
