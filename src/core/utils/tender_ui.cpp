/*
 * Turns a tender code into what a tile needs to draw it: label key, icon, a pair of colours and,
 * when the image is among the Qt resources, a logo. tenderVisual finds the tender and combines
 * tenderIcon and tenderColors. TenderUi::visual packs that into a QVariantMap and keeps
 * std::invalid_argument from reaching its caller.
 */
#include "tender_ui.h"

#include "core/theme/app_icons.h"
#include "platform/error_reporter.h"

#include <QFile>

#include <stdexcept>

namespace tillora {

TenderColors tenderColors(TenderAccent accent)
{
    // QColor ignores the alpha byte of a plain QRgb number, so these colours are opaque whatever
    // their first two digits say.
    switch (accent) {
    case TenderAccent::emerald:
        return {QColor(0xFF10B981), QColor(0xFFD1FAE5)};
    case TenderAccent::pink:
        return {QColor(0xFFDB2777), QColor(0xFFFCE7F3)};
    case TenderAccent::orange:
        return {QColor(0xFFEA580C), QColor(0xFFFFEDD5)};
    case TenderAccent::violet:
        return {QColor(0xFF7C3AED), QColor(0xFFEDE9FE)};
    case TenderAccent::red:
        return {QColor(0xFFDC2626), QColor(0xFFFEE2E2)};
    case TenderAccent::green:
        return {QColor(0xFF16A34A), QColor(0xFFDCFCE7)};
    case TenderAccent::sky:
        return {QColor(0xFF0284C7), QColor(0xFFE0F2FE)};
    case TenderAccent::slate:
        return {QColor(0xFF475569), QColor(0xFFF1F5F9)};
    case TenderAccent::indigo:
        return {QColor(0xFF4F46E5), QColor(0xFFE0E7FF)};
    }
    // A value outside the enum gets the slate pair.
    return {QColor(0xFF475569), QColor(0xFFF1F5F9)};
}

char32_t tenderIcon(TenderTone tone)
{
    switch (tone) {
    case TenderTone::cash:
        return icons::kBanknote;
    case TenderTone::wallet:
        return icons::kWallet;
    case TenderTone::card:
        return icons::kCreditCard;
    case TenderTone::credit:
        return icons::kHandCoins;
    case TenderTone::split:
        return icons::kSplit;
    }
    return icons::kWallet;
}

TenderVisual tenderVisual(const QString &code)
{
    const Tender &t = tender(code);
    TenderVisual visual{t.code, t.labelKey, std::nullopt, tenderIcon(t.tone), tenderColors(t.accent)};
    // Only a logo the app ships: asking the image loader for a missing file writes a warning
    // on every tile drawn, and the tile falls back to the icon anyway.
    if (!t.logo.isEmpty()) {
        const QString asset = QStringLiteral("assets/images/") + t.logo;
        // The ":/" prefix is how QFile reaches resources. The stored path has no prefix, so that
        // TenderUi::visual can put "qrc:/" in front and make it a URL.
        if (QFile::exists(QStringLiteral(":/") + asset))
            visual.asset = asset;
    }
    return visual;
}

QVariantMap TenderUi::visual(const QString &code)
{
    try {
        const TenderVisual v = tenderVisual(code);
        return {{QStringLiteral("code"), v.code},
                {QStringLiteral("labelKey"), v.labelKey},
                {QStringLiteral("logo"), v.asset ? QStringLiteral("qrc:/") + *v.asset : QString()},
                {QStringLiteral("icon"), int(v.icon)},
                {QStringLiteral("accent"), v.colors.accent},
                {QStringLiteral("light"), v.colors.light}};
    } catch (const std::invalid_argument &error) {
        // The failure is reported and the answer is a map without any keys, so a reader has to
        // allow for missing values. Exceptions of other types pass through.
        ErrorReporter::report(QString::fromUtf8(error.what()), QStringLiteral("tender visuals"));
        return {};
    }
}

} // namespace tillora
