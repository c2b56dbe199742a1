/*
 * Turns sales into values a view can draw directly. historyCardFace() fills a map for a card of
 * the history grid, while receiptCard() builds a structure that toVariant() flattens into maps and
 * lists for QML. Both settle formatting, captions and the voided look here, so the views need no
 * rules of their own. activeReceiptStore() supplies the kind of header receiptCard() takes, and
 * SalesViews offers the card and the filter options to QML. Nothing is kept between calls.
 */
#include "sales_views.h"

#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/utils/activity_styles.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/rtl_language.h"
#include "core/utils/shop_time.h"
#include "features/pos/widgets/payment_receipt_actions.h"
#include "features/sales/providers/sales_provider.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

const QColor kBlue(0x25, 0x63, 0xEB);
const QColor kRose(0xE1, 0x1D, 0x48);
const QColor kInk(0x0F, 0x17, 0x2A);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kRule(0xE2, 0xE8, 0xF0);

// The colour is taken by value, so the shared constants stay opaque. Alpha runs from 0 to 1.
QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QString colourText(const QColor &colour)
{
    // HexArgb writes the alpha first, as in "#ff2563eb" for the opaque blue; the default format
    // would drop it and lose every tint.
    return colour.name(QColor::HexArgb);
}

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    // Absent and empty text become the same thing, so an empty phone leaves no caption standing
    // without a number.
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

ReceiptRow row(const QString &label, const QString &value, const QString &tone = {}, bool mono = false,
               bool strong = false)
{
    // Fields are set by name because the parameters come in another order than the members: tone
    // precedes mono here but follows it in the struct.
    ReceiptRow r;
    r.label = label;
    r.value = value;
    r.tone = tone;
    r.mono = mono;
    r.strong = strong;
    return r;
}

} // namespace

QString salesFilterLabel(const QString &value)
{
    // The key is built at run time, "today" becoming "sales.today". An option without a
    // translation shows that key, since translate() returns its source text when it finds nothing.
    return QCoreApplication::translate("tillora", (QStringLiteral("sales.") + value).toUtf8().constData());
}

QVariantMap historyCardFace(const Sale &sale, const QString &language)
{
    const bool voided = sale.isVoided();
    // The matrix is filled only for a voided sale; paint() below does not read it otherwise.
    const QList<double> matrix = voided ? saturationMatrix() : QList<double>();
    const auto paint = [&](const QColor &c) { return colourText(voided ? filteredColor(c, matrix) : c); };
    // The accent is kept unfiltered. Each use applies its alpha first and then goes through
    // paint() once, so a new colour added to the map must go through paint() too or it would stay
    // vivid on a voided card.
    const QColor accent = voided ? kRose : kBlue;
    // A completed sale still gets a border value, the fully transparent "#00000000", so the view
    // can bind the key without a check.
    return {
        {QStringLiteral("voided"), voided},
        {QStringLiteral("accent"), paint(accent)},
        {QStringLiteral("surface"), paint(voided ? withAlpha(QColor(0xFF, 0xF1, 0xF2), 0.85) : withAlpha(Qt::white, 0.7))},
        {QStringLiteral("border"), voided ? paint(withAlpha(kRose, 0.18)) : colourText(Qt::transparent)},
        {QStringLiteral("tile"), paint(withAlpha(accent, 0.10))},
        {QStringLiteral("icon"), int(icons::kShoppingBag)},
        {QStringLiteral("amountCaption"), trParams("sales.amount").toUpper()},
        {QStringLiteral("amount"), formatTotal(sale.total, language)},
        {QStringLiteral("amountColor"), paint(voided ? kRose : kInk)},
        {QStringLiteral("struck"), voided},
        {QStringLiteral("receipt"), QStringLiteral("#") + sale.receiptNumber},
        {QStringLiteral("time"), formatShopInstant(sale.createdAt, language)},
        {QStringLiteral("methodCaption"), trParams("sales.method").toUpper()},
        {QStringLiteral("method"), paymentMethodLabel(sale.paymentMethod)},
        {QStringLiteral("pill"), (voided ? trParams("sales.voided") : trParams("sales.completed")).toUpper()},
        {QStringLiteral("pillColor"), paint(withAlpha(accent, 0.12))},
        {QStringLiteral("pillText"), paint(accent)},
        {QStringLiteral("strip"), paint(accent)},
        {QStringLiteral("ink"), paint(kInk)},
        {QStringLiteral("muted"), paint(kMuted)},
        {QStringLiteral("rule"), paint(withAlpha(kRule, 0.8))},
    };
}

ReceiptStore activeReceiptStore()
{
    // With no active store only the fallback name is filled in; the missing address and phone make
    // receiptCard() leave both lines out.
    const std::optional<StoreInfo> store = activeStoreOf(AuthProvider::shared());
    if (!store)
        return {printedShopName(std::nullopt), std::nullopt, std::nullopt};
    return {store->name, store->address, store->phone};
}

ReceiptCard receiptCard(const Sale &sale, const ReceiptStore &store, const QString &language,
                        const PaymentDetails &details, const QString &methodLabel)
{
    // In a right-to-left language every number, amount, phone number and time keeps its own order
    // inside its line, as on the printed receipt.
    const bool rtl = isRtlLanguage(language);
    // Applied to finished lines, after captions, signs and amounts are joined, so the whole line
    // is treated together. Left-to-right languages get the text unchanged.
    const auto ordered = [rtl](const QString &text) { return rtl ? isolateLeftToRightRuns(text) : text; };
    ReceiptCard card;
    card.storeName = store.name;
    card.address = nonEmpty(store.address);
    if (const std::optional<QString> phone = nonEmpty(store.phone))
        card.phoneLine = ordered(trParams("common.tel") + QStringLiteral(": ") + *phone);
    card.receiptCaption = trParams("payment.receipt");
    card.receiptNumber = sale.receiptNumber;
    card.date = ordered(formatShopInstant(sale.createdAt, language));
    card.voided = sale.isVoided();
    card.badge = card.voided ? trParams("sales.voided") : trParams("sales.completed");

    // A sale without an item list gives a receipt with no lines. value_or() returns its own list,
    // which the loop keeps alive until it ends.
    for (const SaleItem &item : sale.items.value_or(QList<SaleItem>())) {
        ReceiptLine line;
        line.name = item.productName;
        if (item.originalUnitPrice)
            line.listPrice = ordered(formatMoney(*item.originalUnitPrice, language));
        line.unitLine =
            ordered(formatMoney(item.unitPrice, language) + QStringLiteral(" x ") + formatNumber(item.quantity, language));
        line.total = ordered(formatMoney(item.total, language));
        line.struck = card.voided;
        card.lines.append(line);
    }

    // Cash shows what was received and the change only when the amount received is known; a
    // transfer shows its transaction id alone.
    const std::optional<double> received = details.isCash() ? details.cashReceived() : std::nullopt;
    // Empty for any other payment method and for a transfer without an id; both cases skip the row
    // below.
    const QString txnId = details.isTransfer() ? details.txnId() : QString();
    // Tests whether an amount is known, not its value, so a received amount of 0 still prints both
    // rows.
    if (received) {
        card.payment.append(row(trParams("payment.amountReceived"), ordered(formatMoney(*received, language))));
        // When the details hold no change, the row shows a zero amount instead of being left out.
        card.payment.append(row(trParams("payment.change"),
                                ordered(formatMoney(details.change().value_or(0.0), language)),
                                QStringLiteral("green")));
    }
    if (!txnId.isEmpty())
        card.payment.append(row(trParams("payment.txnId"), txnId, QString(), true));

    card.totals.append(row(trParams("pos.subtotal"), ordered(formatTotal(sale.subtotal, language))));
    // The discount is held as a positive number and the minus sign is added here; zero or less
    // adds no row.
    if (sale.discount > 0)
        card.totals.append(row(trParams("pos.discount"),
                               ordered(QStringLiteral("-") + formatMoney(sale.discount, language)),
                               QStringLiteral("red")));
    // The one row marked strong. A voided sale replaces the accent tone, so the amount is shown as
    // cancelled.
    card.totals.append(row(trParams("pos.total"), ordered(formatTotal(sale.total, language)),
                           card.voided ? QStringLiteral("voided") : QStringLiteral("accent"), false, true));
    card.totals.append(row(trParams("payment.method"), methodLabel));
    return card;
}

// Optional texts that are absent become empty strings, so a view tests for empty text, not for
// null. Payment and totals share one row shape, and an empty payment list stays an empty list.
QVariantMap ReceiptCard::toVariant() const
{
    const auto rows = [](const QList<ReceiptRow> &list) {
        QVariantList out;
        for (const ReceiptRow &r : list)
            out.append(QVariantMap{{QStringLiteral("label"), r.label},
                                   {QStringLiteral("value"), r.value},
                                   {QStringLiteral("mono"), r.mono},
                                   {QStringLiteral("tone"), r.tone},
                                   {QStringLiteral("strong"), r.strong}});
        return out;
    };
    QVariantList items;
    for (const ReceiptLine &l : lines)
        items.append(QVariantMap{{QStringLiteral("name"), l.name},
                                 {QStringLiteral("listPrice"), l.listPrice.value_or(QString())},
                                 {QStringLiteral("unitLine"), l.unitLine},
                                 {QStringLiteral("total"), l.total},
                                 {QStringLiteral("struck"), l.struck}});
    return {{QStringLiteral("storeName"), storeName},
            {QStringLiteral("address"), address.value_or(QString())},
            {QStringLiteral("phoneLine"), phoneLine.value_or(QString())},
            {QStringLiteral("receiptCaption"), receiptCaption},
            {QStringLiteral("receiptNumber"), receiptNumber},
            {QStringLiteral("date"), date},
            {QStringLiteral("voided"), voided},
            {QStringLiteral("badge"), badge},
            {QStringLiteral("lines"), items},
            {QStringLiteral("payment"), rows(payment)},
            {QStringLiteral("totals"), rows(totals)}};
}

int dashCount(double width)
{
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
    // reaches the conversion to int below.
    if (!(width >= 9))
        return 0;
    // A width of 100 gives 100 / 9 = 11.1, so 11 dashes; exactly 9 gives 1.
    return int(std::floor(width / 9));
}

QStringList SalesViews::dateOptions()
{
    // The same list that SalesScreenState::stepDate() walks, so the options and the previous/next
    // steps keep one order.
    return SalesProvider::kDateFilters;
}

QStringList SalesViews::statusOptions()
{
    // label() turns each option into a "sales." key, so a new option needs a translation under
    // that key.
    return {QStringLiteral("all"), QStringLiteral("completed"), QStringLiteral("voided")};
}

QVariantMap SalesViews::card(const Sale &sale) const
{
    // The language is read at the call and the map is a snapshot: after a language change the view
    // has to ask again.
    return historyCardFace(sale, interfaceLanguage());
}

} // namespace tillora
