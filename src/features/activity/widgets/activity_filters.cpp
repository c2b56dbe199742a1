/*
 * Turns activity records and filter values into the plain maps and lists that the activity page's
 * views draw. The rules are free functions in namespace activity; the row and tile methods of
 * ActivityFilters at the end pass them interfaceLanguage(). A row face starts from baseRow() and
 * overwrites what its record needs. The status select and the type chips name the same choice
 * differently, SALE and RETURN against COMPLETED and VOIDED, and statusValue() and chipSelected()
 * translate between the two. No state is kept between calls; the static tables are constant.
 */
#include "activity_filters.h"

#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/utils/activity_styles.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"

#include <QColor>
#include <QCoreApplication>

namespace tillora {

using namespace activity_palette;

namespace {

// The shape of one entry in an option list. selectLabel() reads these two keys back, so they must
// stay the same in both places.
QVariantMap option(const QString &value, const QString &label)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

// Takes the colour by value, so the palette constant passed in stays as it is. The alpha runs from
// 0 to 1 and replaces the colour's own alpha rather than scaling it.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Defaults for the keys that a row may leave alone. There is none for icon, color, title, caption,
// figure, figureColor, badge, badgeColor or action, so a new row face has to insert those nine
// itself. A later insert() of a key replaces the default.
QVariantMap baseRow()
{
    return {{QStringLiteral("monoTitle"), false},
            {QStringLiteral("figureOpacity"), 1.0},
            {QStringLiteral("struck"), false},
            {QStringLiteral("subFigure"), QString()},
            {QStringLiteral("chip"), QString()},
            {QStringLiteral("note"), QString()},
            {QStringLiteral("byUser"), QString()},
            {QStringLiteral("tint"), QColor(Qt::transparent)},
            {QStringLiteral("titleColor"), kInk},
            {QStringLiteral("captionColor"), kSlate},
            {QStringLiteral("voided"), false}};
}

// Pairs of tab id and translation key, in the order the tabs appear. QT_TR_NOOP only marks the key
// for the translation tools; the text is looked up when tabLabel() or tabOptions() runs.
const char *const kTabKeys[][2] = {{"all", QT_TR_NOOP("activity.allTab")},
                                   {"sales", QT_TR_NOOP("activity.salesTab")},
                                   {"stock", QT_TR_NOOP("activity.stockTab")},
                                   {"customers", QT_TR_NOOP("activity.customersTab")},
                                   {"discounts", QT_TR_NOOP("activity.discountsTab")}};

} // namespace

namespace activity {

QString tabLabel(const QString &tab)
{
    for (const auto &entry : kTabKeys)
        if (tab == QLatin1String(entry[0]))
            return activityText(QLatin1String(entry[1]));
    return activityText(QStringLiteral("activity.allTab"));
}

QVariantList tabOptions()
{
    QVariantList out;
    for (const auto &entry : kTabKeys)
        out.append(option(QLatin1String(entry[0]), activityText(QLatin1String(entry[1]))));
    return out;
}

QVariantList dateOptions()
{
    // Only the keys are static. Keeping the translated labels here instead would fix them in the
    // language of the first call.
    static const char *const keys[][2] = {{"all", QT_TR_NOOP("sales.all")},
                                          {"today", QT_TR_NOOP("sales.today")},
                                          {"yesterday", QT_TR_NOOP("sales.yesterday")},
                                          {"thisWeek", QT_TR_NOOP("sales.thisWeek")},
                                          {"thisMonth", QT_TR_NOOP("sales.thisMonth")}};
    QVariantList out;
    for (const auto &entry : keys)
        out.append(option(QLatin1String(entry[0]), activityText(QLatin1String(entry[1]))));
    return out;
}

// The values are SALE and RETURN although the labels read completed and voided. Changing a value
// here means changing statusValue() and chipSelected() too, as both compare against these strings.
QVariantList statusOptions()
{
    return {option(QStringLiteral("all"), activityText(QStringLiteral("sales.all"))),
            option(QStringLiteral("SALE"), activityText(QStringLiteral("sales.completed"))),
            option(QStringLiteral("RETURN"), activityText(QStringLiteral("sales.voided")))};
}

// The label keeps its normal case; typeChips() makes it upper case. "all" is answered first
// because it has a key of its own and would otherwise become "activity.type.all". The tab picks
// the prefix: CREDIT on "customers" looks up "customers.type.CREDIT".
QString typeChipLabel(const QString &value, const QString &tab)
{
    if (value == QLatin1String("all"))
        return activityText(QStringLiteral("sales.all"));
    // trKey("activity.type.COMPLETED") trKey("activity.type.VOIDED") trKey("customers.type.CREDIT")
    // trKey("customers.type.PAYMENT"): built from the value below.
    return activityText((tab == QLatin1String("customers") ? QStringLiteral("customers.type.") : QStringLiteral("activity.type.")) +
                value);
}

QVariantList typeChips(const QString &tab)
{
    // The list order is the chip order. Each value but "all" is also the end of a translation key,
    // so a value added here needs a matching "activity.type." entry.
    static const QStringList stockValues{QStringLiteral("all"),         QStringLiteral("COMPLETED"),
                                         QStringLiteral("VOIDED"),      QStringLiteral("MANUAL_ADD"),
                                         QStringLiteral("MANUAL_REMOVE"), QStringLiteral("PURCHASE"),
                                         QStringLiteral("DAMAGE")};
    static const QStringList customerValues{QStringLiteral("all"), QStringLiteral("CREDIT"), QStringLiteral("PAYMENT")};
    QVariantList out;
    // Upper case is applied after the lookup, because the translation keys are case-sensitive.
    for (const QString &value : tab == QLatin1String("customers") ? customerValues : stockValues)
        out.append(option(value, typeChipLabel(value, tab).toUpper()));
    return out;
}

// Folds a chip's value into the three that statusOptions() offers. COMPLETED becomes SALE and
// VOIDED becomes RETURN, while DAMAGE or PAYMENT becomes "all", so the select has an entry to
// show. The filter itself is not changed.
QString statusValue(const QString &typeFilter)
{
    if (typeFilter == QLatin1String("SALE") || typeFilter == QLatin1String("COMPLETED"))
        return QStringLiteral("SALE");
    if (typeFilter == QLatin1String("RETURN") || typeFilter == QLatin1String("VOIDED"))
        return QStringLiteral("RETURN");
    return QStringLiteral("all");
}

// Besides an exact match, the two status values light their chip: RETURN lights VOIDED and SALE
// lights COMPLETED. It does not work the other way round, as no chip in typeChips() is called SALE
// or RETURN.
bool chipSelected(const QString &chip, const QString &typeFilter)
{
    return chip == typeFilter || (chip == QLatin1String("VOIDED") && typeFilter == QLatin1String("RETURN")) ||
           (chip == QLatin1String("COMPLETED") && typeFilter == QLatin1String("SALE"));
}

QString secondControl(const QString &tab)
{
    if (tab == QLatin1String("all") || tab == QLatin1String("stock"))
        return QStringLiteral("chips");
    if (tab == QLatin1String("customers"))
        return QStringLiteral("customerChips");
    // Of the ids in kTabKeys, "sales" and "discounts" arrive here.
    return QStringLiteral("status");
}

QString chipLayout(const QString &tab, bool sheet)
{
    // The sheet is tested first, so the tab makes no difference there.
    if (sheet)
        return QStringLiteral("wrap");
    return tab == QLatin1String("customers") ? QStringLiteral("row") : QStringLiteral("scrollingRow");
}

QString secondCaption(const QString &tab)
{
    if (tab == QLatin1String("customers"))
        return activityText(QStringLiteral("customers.title"));
    if (tab == QLatin1String("sales"))
        return activityText(QStringLiteral("sales.status"));
    return activityText(QStringLiteral("activity.stockTab"));
}

// Expects maps made by option(). With statusOptions() and the value "DAMAGE" nothing matches, so
// the label of "all", the first entry, comes back. An empty list gives an empty string; it is
// checked because first() must not be called on an empty list.
QString selectLabel(const QVariantList &options, const QString &value)
{
    for (const QVariant &entry : options) {
        const QVariantMap map = entry.toMap();
        if (map.value(QStringLiteral("value")).toString() == value)
            return map.value(QStringLiteral("label")).toString();
    }
    return options.isEmpty() ? QString() : options.first().toMap().value(QStringLiteral("label")).toString();
}

// Each pair is a translation key and a relative width. The widths of each table add up to 6, so a
// 2 stands for a third of the total; keep the sum in mind when adding a column. The order here is
// the column order.
QVariantList listColumns(const QString &tab)
{
    static const QList<QPair<const char *, int>> sales{{QT_TR_NOOP("sales.receipt"), 2},
                                                       {QT_TR_NOOP("sales.amount"), 1},
                                                       {QT_TR_NOOP("sales.method"), 1},
                                                       {QT_TR_NOOP("sales.status"), 1},
                                                       {QT_TR_NOOP("common.actions"), 1}};
    static const QList<QPair<const char *, int>> stock{{QT_TR_NOOP("inventory.product"), 2},
                                                       {QT_TR_NOOP("inventory.change"), 1},
                                                       {QT_TR_NOOP("inventory.reason"), 2},
                                                       {QT_TR_NOOP("common.actions"), 1}};
    static const QList<QPair<const char *, int>> customers{{QT_TR_NOOP("customers.title"), 2},
                                                           {QT_TR_NOOP("reports.amount"), 1},
                                                           {QT_TR_NOOP("expenses.notes"), 2},
                                                           {QT_TR_NOOP("common.actions"), 1}};
    static const QList<QPair<const char *, int>> discounts{{QT_TR_NOOP("sales.receipt"), 2},
                                                           {QT_TR_NOOP("pos.discount"), 1},
                                                           {QT_TR_NOOP("activity.eventType"), 1},
                                                           {QT_TR_NOOP("activity.byUser"), 1},
                                                           {QT_TR_NOOP("common.actions"), 1}};
    // Stays null for "all" and for unknown ids, which then get an empty list, meaning no column
    // titles. Pointing at the static tables avoids copying them.
    const QList<QPair<const char *, int>> *columns = nullptr;
    if (tab == QLatin1String("sales"))
        columns = &sales;
    else if (tab == QLatin1String("stock"))
        columns = &stock;
    else if (tab == QLatin1String("customers"))
        columns = &customers;
    else if (tab == QLatin1String("discounts"))
        columns = &discounts;
    QVariantList out;
    if (!columns)
        return out;
    for (const auto &column : *columns)
        out.append(QVariantMap{{QStringLiteral("label"), activityText(QLatin1String(column.first)).toUpper()},
                               {QStringLiteral("flex"), column.second}});
    return out;
}

// Builds the row of one sale. A voided sale differs in three ways at once: rose replaces the usual
// colours of icon, figure and badge, the figure is struck and faded, and the colours are then
// desaturated.
QVariantMap saleRowFace(const Sale &sale, const QString &language)
{
    const bool voided = sale.isVoided();
    // A voided row keeps 20 % of its saturation: each of its colours goes through the matrix.
    const QList<double> matrix = voided ? saturationMatrix() : QList<double>();
    // Leaves colours alone for a sale that is not voided, in which case the matrix is empty and is
    // not read. A colour added to this row should go through paint() too, or it would stand out at
    // full strength on a voided row.
    const auto paint = [&](const QColor &c) { return voided ? filteredColor(c, matrix) : c; };
    QVariantMap face = baseRow();
    face.insert(QStringLiteral("icon"), int(icons::kShoppingBag));
    face.insert(QStringLiteral("color"), paint(voided ? kRose : kBlue));
    // Title and caption repeat the defaults of baseRow() only so that a voided row gets them
    // filtered.
    face.insert(QStringLiteral("titleColor"), paint(kInk));
    face.insert(QStringLiteral("captionColor"), paint(kSlate));
    face.insert(QStringLiteral("title"), QStringLiteral("#") + sale.receiptNumber);
    face.insert(QStringLiteral("monoTitle"), true);
    face.insert(QStringLiteral("caption"), formatShopInstant(sale.createdAt, language));
    face.insert(QStringLiteral("figure"), formatTotal(sale.total, language));
    face.insert(QStringLiteral("figureColor"), paint(voided ? kRose : kInk));
    // The fading comes on top of the desaturation and touches the figure alone.
    face.insert(QStringLiteral("figureOpacity"), voided ? 0.6 : 1.0);
    face.insert(QStringLiteral("struck"), voided);
    face.insert(QStringLiteral("chip"), paymentMethodLabel(sale.paymentMethod).toUpper());
    face.insert(QStringLiteral("badge"), activityText(voided ? QStringLiteral("sales.voided") : QStringLiteral("sales.completed")));
    face.insert(QStringLiteral("badgeColor"), paint(voided ? kRose : kEmerald));
    face.insert(QStringLiteral("action"), activityText(QStringLiteral("activity.viewSale")).toUpper());
    // The alpha is set before filtering, so the matrix works on a rose that is 3 % opaque. Without
    // a void the default transparent tint is kept.
    face.insert(QStringLiteral("tint"), voided ? paint(withAlpha(kRose, 0.03)) : QColor(Qt::transparent));
    face.insert(QStringLiteral("voided"), voided);
    return face;
}

// One ink, chosen by the adjustment type, colours the icon, figure and badge together. The type
// also completes the badge's translation key, so a new type needs an "activity.type." entry.
QVariantMap adjustmentRowFace(const StockAdjustment &adjustment, const QString &language)
{
    const QColor ink = adjTypeColors(adjustment.type).ink;
    QVariantMap face = baseRow();
    face.insert(QStringLiteral("icon"), int(adjTypeIcon(adjustment.type)));
    face.insert(QStringLiteral("color"), ink);
    face.insert(QStringLiteral("title"), adjustment.productName);
    face.insert(QStringLiteral("caption"), formatShopDate(adjustment.createdAt, language));
    face.insert(QStringLiteral("figure"), adjQuantityText(adjustment.quantity));
    face.insert(QStringLiteral("figureColor"), ink);
    face.insert(QStringLiteral("badge"), activityText(QStringLiteral("activity.type.") + adjustment.type));
    face.insert(QStringLiteral("badgeColor"), ink);
    // A missing reason becomes the empty string, which the views take as no note.
    face.insert(QStringLiteral("note"), adjustment.reason.value_or(QString()));
    face.insert(QStringLiteral("action"), activityText(QStringLiteral("activity.viewProduct")).toUpper());
    return face;
}

// The type alone decides sign and colour: a payment of 50 shows "+" before the formatted 50 in
// green, and anything that is not a payment shows "-" in rose. The amount is formatted as it
// comes, without a look at its sign.
QVariantMap customerRowFace(const CustomerTransaction &transaction, const QString &language)
{
    const bool payment = transaction.isPayment();
    const QColor color = payment ? kEmerald : kRose;
    QVariantMap face = baseRow();
    face.insert(QStringLiteral("icon"), int(icons::kUser));
    face.insert(QStringLiteral("color"), color);
    face.insert(QStringLiteral("title"), transaction.customerName);
    face.insert(QStringLiteral("caption"), formatShopDate(transaction.createdAt, language));
    face.insert(QStringLiteral("figure"),
                (payment ? QStringLiteral("+") : QStringLiteral("-")) + formatMoney(transaction.amount, language));
    // The figure takes the ink shade, while icon and badge share the base colour.
    face.insert(QStringLiteral("figureColor"), payment ? kEmeraldInk : kRoseInk);
    face.insert(QStringLiteral("badge"), activityText(QStringLiteral("customers.type.") + transaction.type));
    face.insert(QStringLiteral("badgeColor"), color);
    face.insert(QStringLiteral("note"), transaction.notes.value_or(QString()));
    face.insert(QStringLiteral("action"), activityText(QStringLiteral("activity.viewCustomer")).toUpper());
    return face;
}

// Serves two kinds of event, told apart by isVoid(): voids in rose with a ban icon, discounts in
// amber with a percent icon. The figure is the event's discount in both cases. The voided key
// keeps its default false, even for a void.
QVariantMap discountRowFace(const SaleEvent &event, const QString &language)
{
    const bool isVoid = event.isVoid();
    const QColor color = isVoid ? kRose : kAmber;
    QVariantMap face = baseRow();
    face.insert(QStringLiteral("icon"), int(isVoid ? icons::kBan : icons::kPercent));
    face.insert(QStringLiteral("color"), color);
    face.insert(QStringLiteral("title"), QStringLiteral("#") + event.receiptNumber);
    face.insert(QStringLiteral("monoTitle"), true);
    face.insert(QStringLiteral("caption"), formatShopDate(event.createdAt, language));
    face.insert(QStringLiteral("figure"), formatMoney(event.discount, language));
    face.insert(QStringLiteral("figureColor"), isVoid ? kRoseInk : kAmberInk);
    // A percentage of 10 gives "10%". Zero or less gives the empty string, so no second figure is
    // drawn.
    face.insert(QStringLiteral("subFigure"),
                event.discountPercent > 0 ? QString::number(event.discountPercent) + QLatin1Char('%') : QString());
    face.insert(QStringLiteral("badge"), activityText(isVoid ? QStringLiteral("activity.eventVoid") : QStringLiteral("activity.eventDiscount")));
    face.insert(QStringLiteral("badgeColor"), color);
    const QString user = event.userName.value_or(QString());
    // A missing name and an empty one both become a dash, so byUser is not empty on these rows,
    // unlike the default the other rows keep.
    face.insert(QStringLiteral("byUser"), user.isEmpty() ? QStringLiteral("—") : user);
    face.insert(QStringLiteral("action"), activityText(QStringLiteral("activity.viewSale")).toUpper());
    face.insert(QStringLiteral("tint"), withAlpha(color, 0.04));
    return face;
}

// Tone, icon and hint hang on the same flag, so they change together: 0 alerts gives emerald, the
// shield and the all-clear text, while 1 gives rose, the triangle and the action text. Counts are
// converted to double for formatNumber(), which is exact up to 2^53.
QVariantMap insightTiles(double totalSalesToday, qint64 movementsToday, qint64 alertsToday, const QString &language)
{
    // A negative count from a faulty server is no alert.
    const bool alerts = alertsToday > 0;
    return {{QStringLiteral("salesValue"), formatTotal(totalSalesToday, language)},
            {QStringLiteral("movementsValue"), formatNumber(double(movementsToday), language)},
            {QStringLiteral("alertsValue"), formatNumber(double(alertsToday), language)},
            {QStringLiteral("alertsTone"), alerts ? QStringLiteral("rose") : QStringLiteral("emerald")},
            {QStringLiteral("alertsIcon"), int(alerts ? icons::kTriangleAlert : icons::kShieldCheck)},
            {QStringLiteral("alertsHint"),
             alerts ? activityText(QStringLiteral(QT_TR_NOOP("customers.badgeActionRequired"))) : activityText(QStringLiteral(QT_TR_NOOP("customers.badgeAllClear")))}};
}

} // namespace activity

// The limit itself counts as wide. It is the app shell's constant, so moving it there moves this
// layout too.
bool ActivityFilters::wideRows(qreal windowWidth) const
{
    return windowWidth >= AppTheme::kShellNarrowBelow;
}

// The map is a snapshot in the language of this moment; a view has to call again to get new texts
// after a switch.
QVariantMap ActivityFilters::saleRow(const Sale &sale) const
{
    return activity::saleRowFace(sale, interfaceLanguage());
}

QVariantMap ActivityFilters::adjustmentRow(const StockAdjustment &adjustment) const
{
    return activity::adjustmentRowFace(adjustment, interfaceLanguage());
}

QVariantMap ActivityFilters::customerRow(const activity::CustomerTransaction &transaction) const
{
    return activity::customerRowFace(transaction, interfaceLanguage());
}

QVariantMap ActivityFilters::discountRow(const SaleEvent &event) const
{
    return activity::discountRowFace(event, interfaceLanguage());
}

} // namespace tillora

namespace tillora {

QVariantMap ActivityFilters::insightTiles(double totalSalesToday, qint64 movementsToday, qint64 alertsToday) const
{
    // The activity:: prefix is needed: inside the class the bare name finds this method, which
    // takes no language.
    return activity::insightTiles(totalSalesToday, movementsToday, alertsToday, interfaceLanguage());
}

} // namespace tillora
