/*
 * Prepares the dashboard's low-stock, recent-sales and top-seller lists for drawing. One state
 * class serves all three: m_list names the list, and its methods choose the matching provider data
 * by that name, with any other name treated as the top sellers. bodyKind decides first whether
 * there is an error, a wait, an empty list or rows, and both rows and open rely on that answer
 * before they touch the data. Row texts and link targets come from free functions that need no
 * provider, and taps leave through the navigation callback.
 */
#include "home_lists.h"

#include "core/router/route.h"
#include "core/services/follow_language.h"
#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/utils/tender_ui.h"
#include "features/home/providers/home_provider.h"
#include "features/home/utils/trend.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>
#include <stdexcept>

namespace tillora {

HomeListBody homeListBody(bool hasError, std::optional<qsizetype> size)
{
    // The order matters: an error hides rows that are still held, and a missing size means not
    // loaded yet, which differs from a loaded list of size 0.
    if (hasError)
        return HomeListBody::error;
    if (!size)
        return HomeListBody::loading;
    return *size == 0 ? HomeListBody::empty : HomeListBody::rows;
}

bool isUrgentStock(double stock)
{
    // Stock below zero counts as urgent too, not just exactly 0.
    return stock <= 0;
}

LowStockRowView lowStockRowView(const Product &product, const QString &language)
{
    LowStockRowView row;
    row.name = product.name;
    row.urgent = isUrgentStock(product.stock);
    // An urgent product gets fixed wording without a number, so a stock of -3 is not shown as a
    // count of items left.
    row.chip = row.urgent ? trParams(QStringLiteral("inventory.outOfStock"))
                          : trCount(QStringLiteral("home.left"), product.stock,
                                    {{QStringLiteral("count"), formatNumber(product.stock, language)}});
    // Upper case is applied to the finished text, so translations can be written in normal case.
    row.chip = row.chip.toUpper();
    // The name is one query value: "&", "#", "+" or "=" in it never add or change a parameter.
    row.target = QStringLiteral("/inventory?q=") + encodeComponent(product.name);
    return row;
}

QString saleTimeText(const DateTime &createdAt, const QString &language)
{
    // The pattern is a 12-hour clock without a leading zero: 14:05 reads "2:05 PM" in English.
    return formatInLanguage(createdAt.toUtc(), QStringLiteral("h:mm AP"), language);
}

SaleRowView saleRowView(const Sale &sale, const QString &language)
{
    SaleRowView row;
    // The method is lower-cased to form the translation key: "CASH" looks up "payment.cash". Qt
    // hands the key itself back when it has no translation.
    const QString key = QStringLiteral("payment.") + sale.paymentMethod.toLower();
    row.title = QCoreApplication::translate("tillora", key.toUtf8().constData());
    row.subtitle = saleTimeText(sale.createdAt, language) + QStringLiteral("  \u00B7  #") + sale.receiptNumber;
    row.amount = formatTotal(sale.total, language);
    // An exact match: any other status, or another spelling, draws as a normal sale.
    row.voided = sale.status == QLatin1String("VOIDED");
    row.target = QStringLiteral("/sales/") + encodeComponent(sale.id);
    // Title, amount and target are filled before this point, so a method that tenderVisual rejects
    // loses only its own look and the sale stays listed and tappable.
    try {
        const TenderVisual visual = tenderVisual(sale.paymentMethod);
        row.logo = visual.asset ? QStringLiteral("qrc:/") + *visual.asset : QString();
        row.icon = int(visual.icon);
        row.accent = visual.colors.accent;
        row.light = visual.colors.light;
    } catch (const std::invalid_argument &) {
        // A method this build does not know (a newer server's): a neutral receipt tile.
        row.icon = int(icons::kReceipt);
        row.accent = QColor(0xFF475569);
        row.light = QColor(0xFFF1F5F9);
    }
    return row;
}

// Turns a revenue into a bar length between 0.06 and 1.0, so a tiny or negative revenue still
// leaves a visible stub. The test on max keeps the division away from zero.
double shareFraction(double revenue, double max)
{
    if (max <= 0)
        return 0.06;
    return std::clamp(revenue / max, 0.06, 1.0);
}

QList<TopSellerRowView> topSellerRows(const QList<TopProduct> &products, const QString &language)
{
    // The largest revenue is needed before any row can be built. Starting at 1 keeps the scale
    // positive when all revenues are 0. Revenues of 400, 100 and 10 give fractions of 1.0, 0.25
    // and 0.06, the last raised from 0.025.
    double max = 1;
    for (const TopProduct &product : products)
        max = std::max(max, product.totalRevenue);
    QList<TopSellerRowView> rows;
    for (qsizetype i = 0; i < products.size(); ++i) {
        const TopProduct &product = products.at(i);
        TopSellerRowView row;
        row.index = int(i);
        // The rank is the position in the given list, counted from 1; nothing is sorted here, so
        // the caller's order decides who is first.
        row.rank = formatNumber(double(i + 1), language);
        row.name = product.productName;
        row.revenue = formatTotal(product.totalRevenue, language);
        row.fraction = shareFraction(product.totalRevenue, max);
        row.sold = trParams(QStringLiteral("reports.soldCount"),
                            {{QStringLiteral("count"), formatNumber(product.totalQuantity, language)}})
                       .toUpper();
        rows.append(row);
    }
    return rows;
}

HomeListState::HomeListState(QObject *parent) : HomeCardState(parent)
{
    // The rows' chips, titles, times and amounts are written when read, in the interface language.
    followLanguage(this, &HomeListState::changed);
}

void HomeListState::setList(const QString &list)
{
    if (list == m_list)
        return;
    m_list = list;
    emit changed();
}

HomeListBody HomeListState::bodyKind() const
{
    // A card without a provider shows as loading, not as empty or failed.
    if (!provider())
        return HomeListBody::loading;
    if (m_list == QLatin1String("lowStock"))
        return homeListBody(bool(provider()->lowStockError()),
                            provider()->lowStock() ? std::optional<qsizetype>(provider()->lowStock()->size())
                                                   : std::nullopt);
    if (m_list == QLatin1String("recent"))
        return homeListBody(bool(provider()->recentError()),
                            provider()->recentSales() ? std::optional<qsizetype>(provider()->recentSales()->size())
                                                      : std::nullopt);
    // The fallback for any other list name; rows, error and allTarget fall back the same way and
    // must stay in step, or the card would mix two lists.
    return homeListBody(bool(provider()->topError()),
                        provider()->topProducts() ? std::optional<qsizetype>(provider()->topProducts()->size())
                                                  : std::nullopt);
}

QString HomeListState::body() const
{
    switch (bodyKind()) {
    case HomeListBody::error:
        return QStringLiteral("error");
    case HomeListBody::loading:
        return QStringLiteral("loading");
    case HomeListBody::empty:
        return QStringLiteral("empty");
    case HomeListBody::rows:
        break;
    }
    return QStringLiteral("rows");
}

QVariantList HomeListState::rows() const
{
    QVariantList out;
    // Past this test the chosen list is loaded, has at least one entry and carries no error, which
    // is what lets the branches below dereference it.
    if (!provider() || bodyKind() != HomeListBody::rows)
        return out;
    const QString language = homeLanguage();
    if (m_list == QLatin1String("lowStock")) {
        for (const Product &product : *provider()->lowStock()) {
            const LowStockRowView row = lowStockRowView(product, language);
            // The target is left out of the map: open works it out again from the row's index, so
            // the rows must keep the provider's order.
            out.append(QVariantMap{{QStringLiteral("name"), row.name},
                                   {QStringLiteral("urgent"), row.urgent},
                                   {QStringLiteral("chip"), row.chip}});
        }
    } else if (m_list == QLatin1String("recent")) {
        for (const Sale &sale : *provider()->recentSales()) {
            const SaleRowView row = saleRowView(sale, language);
            out.append(QVariantMap{{QStringLiteral("title"), row.title},
                                   {QStringLiteral("subtitle"), row.subtitle},
                                   {QStringLiteral("amount"), row.amount},
                                   {QStringLiteral("voided"), row.voided},
                                   {QStringLiteral("logo"), row.logo},
                                   {QStringLiteral("icon"), row.icon},
                                   {QStringLiteral("accent"), row.accent},
                                   {QStringLiteral("light"), row.light}});
        }
    } else {
        // The whole list is converted at once because a bar's length depends on the largest
        // revenue among its neighbours.
        for (const TopSellerRowView &row : topSellerRows(*provider()->topProducts(), language))
            out.append(QVariantMap{{QStringLiteral("index"), row.index},
                                   {QStringLiteral("rank"), row.rank},
                                   {QStringLiteral("name"), row.name},
                                   {QStringLiteral("revenue"), row.revenue},
                                   {QStringLiteral("fraction"), row.fraction},
                                   {QStringLiteral("sold"), row.sold}});
    }
    return out;
}

QVariant HomeListState::error() const
{
    if (!provider())
        return {};
    // Reading by property name yields a QVariant that QML can use directly. The compiler does not
    // check the name: one the provider does not declare gives an invalid variant.
    if (m_list == QLatin1String("lowStock"))
        return provider()->property("lowStockError");
    if (m_list == QLatin1String("recent"))
        return provider()->property("recentError");
    return provider()->property("topError");
}

QString HomeListState::allTarget() const
{
    if (m_list == QLatin1String("lowStock"))
        return QStringLiteral("/inventory?filter=low");
    if (m_list == QLatin1String("recent"))
        return QStringLiteral("/sales?date=today");
    return QStringLiteral("/reports?period=week");
}

void HomeListState::open(int index)
{
    // The body is tested again at the time of the tap, since a reload may have failed or emptied
    // the list after the rows were drawn.
    if (!provider() || bodyKind() != HomeListBody::rows || !m_navigation.goWithReturn)
        return;
    if (m_list == QLatin1String("lowStock")) {
        // The index is checked against the list as it is now; a negative or outdated one does
        // nothing.
        if (index >= 0 && index < provider()->lowStock()->size())
            m_navigation.goWithReturn(lowStockRowView(provider()->lowStock()->at(index), homeLanguage()).target);
    } else if (m_list == QLatin1String("recent")) {
        if (index >= 0 && index < provider()->recentSales()->size())
            m_navigation.goWithReturn(saleRowView(provider()->recentSales()->at(index), homeLanguage()).target);
    }
    // Top sellers are not tappable: the header leads to the week's report.
}

void HomeListState::openAll()
{
    // Needs no provider and no rows, so the header link also works while the list is loading,
    // empty or failed.
    if (m_navigation.goWithReturn)
        m_navigation.goWithReturn(allTarget());
}

} // namespace tillora
