#pragma once

#include "domain/date_time.h"

#include <QString>

#include <optional>

namespace tillora {

enum class PromoStatus;

// What the promo price field starts with: "" for none, a whole value without decimals
// (120), any other value in its shortest decimal form (99.5).
QString promoSeedText(const std::optional<double> &price);
// The typed text as a price: none when empty or not a number (a lone ".").
std::optional<double> promoTypedPrice(const QString &text);

// 100 − price ÷ selling × 100, rounded half away from zero (45 of 60: 25; 66.5 of 100: 34).
int promoPercentOff(double price, double selling);
QString promoPercentOffText(double price, double selling);

// The one warning chip of a row: "invalid" (price at or above the selling price), "belowCost",
// "discount" (only where allowed) or "" for none.
QString promoWarnChip(const std::optional<double> &price, bool invalid, double cost, double selling,
                      bool withDiscount);

// The card's profit cell value: the profit as money, " · ", "+" when the percent is at least
// 0, the percent rounded half away from zero, "%". A loss under half a percent reads "0%".
QString promoProfitText(double profit, double percent, const QString &language);

// start – end, "promo.runsFrom" or "promo.runsUntil" filled, or "" without dates.
QString promoScheduleLabel(const std::optional<DateTime> &start, const std::optional<DateTime> &end,
                           const QString &language);

// The pill of a status: { key, tone } ("" for none).
QString promoStatusKey(PromoStatus status);
QString promoStatusTone(PromoStatus status);

} // namespace tillora
