#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// What the dashboard's attention card can ask of the user, in the order it lists them.
enum class AttentionKind { unsynced, closeDay, customersDue, outOfStock, lowStock, supplierDue };

// One row of the attention card.
struct AttentionRow {
    AttentionKind kind = AttentionKind::unsynced;
    std::optional<int> count;
    std::optional<double> amount;

    friend bool operator==(const AttentionRow &, const AttentionRow &) = default;
    // "AttentionRow(lowStock, count: 3, amount: null)", for test failures and logs.
    QString toString() const;
};

struct AttentionDue {
    int count = 0;
    double amount = 0;
};

struct AttentionStock {
    int low = 0;
    int out = 0;
};

// What buildAttention reads. A group left empty (not loaded, or not the user's business)
// contributes no row.
struct AttentionInput {
    int pendingCount = 0;
    bool dayNotClosed = false;
    std::optional<AttentionDue> customersDue;
    std::optional<AttentionStock> stock;
    std::optional<double> supplierDue;
};

inline constexpr int kMaxAttentionRows = 7;

// The rows in their fixed order: unsynced, closeDay, customersDue (also with a count of 0 when
// only queued credit carries the due), outOfStock, lowStock, supplierDue; at most seven.
QList<AttentionRow> buildAttention(const AttentionInput &input);

QString attentionKindName(AttentionKind kind);

} // namespace tillora
