/*
 * Builds the maps from which the timeline cards are drawn, one function for each kind of record:
 * sale, stock adjustment and customer transaction. Each starts from the shared defaults of
 * baseFace() and inserts its own texts, colours and icon over them, so the three kinds offer the
 * same keys. The ActivityCards methods call these functions with the current interface language.
 * Amounts and times are formatted in the language passed in, while the labels from activityText()
 * take no language argument.
 */
#include "activity_cards.h"

#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/utils/activity_styles.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"

#include <QCoreApplication>

namespace tillora {

using namespace activity_palette;

namespace {

// Unlike the other colours of a face, a chip's colour travels as text. No colour becomes an empty
// string, and name() writes "#rrggbb", so an alpha value would be lost here.
QVariantMap chip(const QString &label, const QColor &color = QColor())
{
    return {{QStringLiteral("label"), label},
            {QStringLiteral("color"), color.isValid() ? color.name() : QString()}};
}

// Works on a copy, so the palette colour passed in keeps its own alpha. Alpha runs from 0 (clear)
// to 1 (solid).
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Adjustments and customer transactions keep all six of these values; only a sale overrides them.
// A key dropped here would be undefined in QML for those two kinds.
QVariantMap baseFace()
{
    return {{QStringLiteral("valueOpacity"), 1.0},
            {QStringLiteral("struck"), false},
            {QStringLiteral("monoTitle"), false},
            {QStringLiteral("background"), QColor(Qt::transparent)},
            {QStringLiteral("border"), QColor(Qt::transparent)},
            {QStringLiteral("voided"), false}};
}

} // namespace

QVariantMap saleCardFace(const Sale &sale, const QString &language)
{
    const bool voided = sale.isVoided();
    QVariantMap face = baseFace();
    face.insert(QStringLiteral("badgeIcon"), int(icons::kShoppingBag));
    face.insert(QStringLiteral("badgeColor"), voided ? kRose : kBlue);
    face.insert(QStringLiteral("dotColor"), kEmerald);
    face.insert(QStringLiteral("label"), activityText(QStringLiteral("activity.salesTab")));
    face.insert(QStringLiteral("value"), formatTotal(sale.total, language));
    face.insert(QStringLiteral("valueColor"), voided ? kRose : kInk);
    face.insert(QStringLiteral("valueOpacity"), voided ? 0.6 : 1.0);
    face.insert(QStringLiteral("struck"), voided);
    face.insert(QStringLiteral("title"), QStringLiteral("#") + sale.receiptNumber);
    face.insert(QStringLiteral("monoTitle"), true);
    face.insert(QStringLiteral("time"), formatShopInstant(sale.createdAt, language));
    // A missing user gives an empty text rather than a missing key.
    face.insert(QStringLiteral("user"), sale.userName.value_or(QString()));
    // The payment method comes first and has no colour of its own; the status chip follows.
    face.insert(QStringLiteral("chips"),
                QVariantList{chip(paymentMethodLabel(sale.paymentMethod)),
                             voided ? chip(activityText(QStringLiteral("sales.voided")), kRose)
                                    : chip(activityText(QStringLiteral("sales.completed")), kEmerald)});
    face.insert(QStringLiteral("link"), activityText(QStringLiteral("activity.viewSale")));
    face.insert(QStringLiteral("linkColor"), kBlue);
    // A completed sale keeps the transparent background and border from baseFace(); a voided one
    // gets a rose fill at 5% and a border at 10%.
    if (voided) {
        face.insert(QStringLiteral("background"), withAlpha(kRose, 0.05));
        face.insert(QStringLiteral("border"), withAlpha(kRose, 0.10));
    }
    face.insert(QStringLiteral("voided"), voided);
    return face;
}

QVariantMap adjustmentCardFace(const StockAdjustment &adjustment, const QString &language)
{
    // One tone, chosen by the type, colours the badge, the quantity and the chip, so they can't
    // disagree.
    const QColor tone = adjTypeColors(adjustment.type).ink;
    QVariantMap face = baseFace();
    face.insert(QStringLiteral("badgeIcon"), int(adjTypeIcon(adjustment.type)));
    face.insert(QStringLiteral("badgeColor"), tone);
    face.insert(QStringLiteral("dotColor"), kAmber);
    face.insert(QStringLiteral("label"), activityText(QStringLiteral("activity.stockTab")));
    face.insert(QStringLiteral("value"), adjQuantityText(adjustment.quantity));
    face.insert(QStringLiteral("valueColor"), tone);
    face.insert(QStringLiteral("title"), adjustment.productName);
    face.insert(QStringLiteral("time"), formatShopDate(adjustment.createdAt, language));
    face.insert(QStringLiteral("user"), adjustment.userName.value_or(QString()));
    // The text key is built from the type as it arrives: "SALE" looks up "activity.type.SALE". A
    // new type therefore needs a text under its own key.
    face.insert(QStringLiteral("chips"),
                QVariantList{chip(activityText(QStringLiteral("activity.type.") + adjustment.type), tone)});
    face.insert(QStringLiteral("link"), activityText(QStringLiteral("activity.viewProduct")));
    face.insert(QStringLiteral("linkColor"), kSlate);
    return face;
}

QVariantMap customerCardFace(const activity::CustomerTransaction &transaction, const QString &language)
{
    // Two outcomes only: whatever is not a payment gets the rose tone and the minus sign.
    const bool payment = transaction.isPayment();
    const QColor tone = payment ? kEmerald : kRose;
    QVariantMap face = baseFace();
    face.insert(QStringLiteral("badgeIcon"), int(icons::kUser));
    face.insert(QStringLiteral("badgeColor"), tone);
    face.insert(QStringLiteral("dotColor"), tone);
    face.insert(QStringLiteral("label"), activityText(QStringLiteral("customers.title")));
    // The sign comes from the kind of transaction, not from the amount: 50 is shown with "+" as a
    // payment and with "-" otherwise.
    face.insert(QStringLiteral("value"),
                (payment ? QStringLiteral("+") : QStringLiteral("-")) + formatMoney(transaction.amount, language));
    // The amount uses the ink shades, not the tone shared by the badge, dot and chip.
    face.insert(QStringLiteral("valueColor"), payment ? kEmeraldInk : kRoseInk);
    face.insert(QStringLiteral("title"), transaction.customerName);
    face.insert(QStringLiteral("time"), formatShopDate(transaction.createdAt, language));
    face.insert(QStringLiteral("user"), transaction.userName.value_or(QString()));
    face.insert(QStringLiteral("chips"),
                QVariantList{chip(activityText(QStringLiteral("customers.type.") + transaction.type), tone)});
    face.insert(QStringLiteral("link"), activityText(QStringLiteral("activity.viewCustomer")));
    face.insert(QStringLiteral("linkColor"), kBlue);
    return face;
}

// The language is read at each call and the map is a snapshot, so a card must be asked for again
// after a language change.
QVariantMap ActivityCards::sale(const Sale &sale) const { return saleCardFace(sale, interfaceLanguage()); }

QVariantMap ActivityCards::adjustment(const StockAdjustment &adjustment) const
{
    return adjustmentCardFace(adjustment, interfaceLanguage());
}

QVariantMap ActivityCards::customer(const activity::CustomerTransaction &transaction) const
{
    return customerCardFace(transaction, interfaceLanguage());
}

QVariantList ActivityCards::saturationMatrix() const
{
    QVariantList values;
    // The qualified name is needed: inside this class the plain one finds this method, not the
    // free function. The values keep their order and are wrapped one by one for QML.
    for (double value : tillora::saturationMatrix())
        values.append(value);
    return values;
}

// Qualified for the same reason; unqualified, the method would call itself without end.
QString ActivityCards::paymentMethodLabel(const QString &method) const { return tillora::paymentMethodLabel(method); }

} // namespace tillora
