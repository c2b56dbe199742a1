#pragma once

#include <QString>

namespace tillora {

// How the adjust-stock modal closed: dismissed (no result: closed without saving), saved
// (something was saved, so the opener reloads) or createPurchase (the user asked to record a
// purchase of productId instead).
struct AdjustInventoryResult {
    enum class Kind { dismissed, saved, createPurchase };
    Kind kind = Kind::dismissed;
    QString productId; // createPurchase: the product to buy

    static AdjustInventoryResult saved() { return {Kind::saved, {}}; }
    static AdjustInventoryResult createPurchase(QString id) { return {Kind::createPurchase, std::move(id)}; }

    bool operator==(const AdjustInventoryResult &) const = default;
};

} // namespace tillora
