/*
 * Turns the values of one promotion row into what it shows: the price field's text, the percent
 * off, a warning chip, the profit, the schedule and the status. The functions keep no state.
 * promoSeedText and promoTypedPrice mirror each other, with empty text standing for no price.
 */
#include "promo_row_rules.h"

#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"
#include "core/utils/promo_rules.h"
#include "core/utils/shop_time.h"

#include <QCoreApplication>

#include <cmath>

namespace tillora {

QString promoSeedText(const std::optional<double> &price)
{
    if (!price)
        return {};
    return formatJsNumber(*price);
}

std::optional<double> promoTypedPrice(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return parseDecimal(text);
}

int promoPercentOff(double price, double selling)
{
    // 75 against 100 gives 25, and 120 against 100 gives -20. selling must not be zero, as the
    // result of that division cannot be converted to int.
    return int(std::round(100.0 - price / selling * 100.0));
}

QString promoPercentOffText(double price, double selling)
{
    return trParams(QStringLiteral("promo.percentOff"),
                    {{QStringLiteral("pct"), QString::number(promoPercentOff(price, selling))}});
}

QString promoWarnChip(const std::optional<double> &price, bool invalid, double cost, double selling,
                      bool withDiscount)
{
    // The order sets the priority. With cost 60 and selling 100, a price of 50 gives "belowCost"
    // although it is also a discount; 80 gives "discount" if withDiscount is set.
    if (invalid)
        return QStringLiteral("invalid");
    if (price && *price > 0 && *price < cost)
        return QStringLiteral("belowCost");
    if (withDiscount && price && *price > 0 && *price < selling)
        return QStringLiteral("discount");
    return {};
}

QString promoProfitText(double profit, double percent, const QString &language)
{
    // A negative number brings its own minus, so only the plus is added: 12.6 gives "+13%", -4.2
    // gives "-4%".
    const long rounded = std::lround(percent);
    return formatMoney(profit, language) + QStringLiteral(" · ") + (percent >= 0 ? QStringLiteral("+") : QString()) +
           QString::number(rounded) + QStringLiteral("%");
}

QString promoScheduleLabel(const std::optional<DateTime> &start, const std::optional<DateTime> &end,
                           const QString &language)
{
    // Both dates are tested first, since the single-date cases below would also match and drop the
    // other date.
    if (start && end)
        return formatShopDateOnly(*start, language) + QStringLiteral(" – ") + formatShopDateOnly(*end, language);
    if (start)
        return trParams(QStringLiteral("promo.runsFrom"), {{QStringLiteral("date"), formatShopDateOnly(*start, language)}});
    if (end)
        return trParams(QStringLiteral("promo.runsUntil"), {{QStringLiteral("date"), formatShopDateOnly(*end, language)}});
    return {};
}

// Returns what trParams gives for the key, not the key itself; None gives empty text.
QString promoStatusKey(PromoStatus status)
{
    switch (status) {
    case PromoStatus::Scheduled:
        return trParams("promo.statusScheduled");
    case PromoStatus::Active:
        return trParams("promo.statusActive");
    case PromoStatus::Expired:
        return trParams("promo.statusExpired");
    case PromoStatus::None:
        break;
    }
    return {};
}

// None has no tone and gives empty text, in step with promoStatusKey.
QString promoStatusTone(PromoStatus status)
{
    switch (status) {
    case PromoStatus::Scheduled:
        return QStringLiteral("amber");
    case PromoStatus::Active:
        return QStringLiteral("rose");
    case PromoStatus::Expired:
        return QStringLiteral("slate");
    case PromoStatus::None:
        break;
    }
    return {};
}

} // namespace tillora
