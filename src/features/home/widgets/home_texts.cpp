#include "home_texts.h"

#include "app/router/app_router.h"
#include "core/providers/auth_provider.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "features/home/providers/home_provider.h"
#include "features/home/utils/trend.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tillora {

namespace {

QString number(double value)
{
    return formatNumber(value, homeLanguage());
}

QString money(double value)
{
    return formatTotal(value, homeLanguage());
}

QVariantMap line(const QString &title, const QString &detail, const QString &amount)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("detail"), detail}, {QStringLiteral("amount"), amount}};
}

} // namespace

QString HomeTexts::salesCount(HomeProvider *provider)
{
    // The server's count only: the lite card adds no queued sales.
    if (!provider || !provider->todaySaleCount())
        return QStringLiteral("\u2014");
    return trParams(QStringLiteral("home.salesCount"),
                    {{QStringLiteral("count"), number(double(*provider->todaySaleCount()))}});
}

QVariantMap HomeTexts::attention(const QVariantMap &row)
{
    const QString kind = row.value(QStringLiteral("kind")).toString();
    const QString count = number(row.value(QStringLiteral("count")).toDouble());
    const QString amount = money(row.value(QStringLiteral("amount")).toDouble());
    struct Look {
        const char *kind;
        const char *key;
        const char *tone;
        int icon;
        const char *target;
    };
    static const Look looks[] = {
        {"unsynced", "home.attnUnsynced", "#0284C7", 0xE145, "/sales"},
        {"closeDay", "home.attnCloseDay", "#0D9488", 0xE052, ""},
        {"customersDue", "home.attnDue", "#D97706", 0xE1A4, "/customers"},
        {"outOfStock", "home.attnOutOfStock", "#DC2626", 0xE26A, "/inventory?filter=out"},
        {"lowStock", "home.attnLowStock", "#EA580C", 0xE190, "/inventory?filter=low"},
        {"supplierDue", "home.attnSupplierDue", "#E11D48", 0xE129, "/purchases"},
    };
    for (const Look &look : looks) {
        if (kind != QLatin1String(look.kind))
            continue;
        const QString label = trParams(QString::fromLatin1(look.key),
                                       {{QStringLiteral("amount"), amount}, {QStringLiteral("count"), count}});
        const QString hex = QString::fromLatin1(look.tone).mid(1);
        return {{QStringLiteral("label"), label},
                {QStringLiteral("tone"), QString::fromLatin1(look.tone)},
                {QStringLiteral("fill"), QStringLiteral("#12") + hex},
                {QStringLiteral("border"), QStringLiteral("#40") + hex},
                {QStringLiteral("icon"), look.icon},
                {QStringLiteral("target"), QString::fromLatin1(look.target)}};
    }
    return {};
}

void HomeTexts::open(const QString &target)
{
    if (target.isEmpty())
        return;
    if (AppRouter *router = AppRouter::shared())
        router->goWithReturn(target);
}

QVariantList HomeTexts::recentRows(HomeProvider *provider)
{
    QVariantList out;
    if (!provider || !provider->recentSales())
        return out;
    for (const Sale &sale : *provider->recentSales()) {
        const QString when = formatShopInstant(sale.createdAt, homeLanguage());
        out.append(line(QLatin1Char('#') + sale.receiptNumber, when, money(sale.total)));
    }
    return out;
}

QVariantList HomeTexts::lowStockRows(HomeProvider *provider)
{
    QVariantList out;
    if (!provider || !provider->lowStock())
        return out;
    for (const Product &product : *provider->lowStock())
        out.append(line(product.name, QString(), number(product.stock)));
    return out;
}

QVariantList HomeTexts::topRows(HomeProvider *provider)
{
    QVariantList out;
    if (!provider || !provider->topProducts())
        return out;
    for (const TopProduct &top : *provider->topProducts())
        out.append(line(top.productName, number(top.totalQuantity), money(top.totalRevenue)));
    return out;
}

QString HomeTexts::greeting(HomeProvider *provider)
{
    const AuthProvider *auth = AuthProvider::shared();
    const std::optional<UserInfo> user = auth ? auth->user() : std::nullopt;
    const QString name = user ? user->name.trimmed().split(QRegularExpression(QStringLiteral("\\s+"))).value(0) : QString();
    if (name.isEmpty() || !provider)
        return QCoreApplication::translate("tillora", "home.title");
    const int hour = localNow(provider->shopTz()).toUtc().time().hour();
    const QString key = hour < 12 ? QStringLiteral("home.greetingMorning")
                                  : (hour < 17 ? QStringLiteral("home.greetingAfternoon") : QStringLiteral("home.greetingEvening"));
    return trParams(key, {{QStringLiteral("name"), name}});
}

QString HomeTexts::today(HomeProvider *provider)
{
    return provider ? formatShopDateOnly(localNow(provider->shopTz()), homeLanguage()) : QString();
}

QString HomeTexts::pendingChip(int count)
{
    return trParams(QStringLiteral("home.attnUnsynced"), {{QStringLiteral("count"), number(count)}});
}

} // namespace tillora
