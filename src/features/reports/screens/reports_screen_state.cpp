#include "reports_screen_state.h"

#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/qml_inputs.h"
#include "core/utils/shop_time.h"
#include "core/widgets/day_close_opener.h"
#include "features/reports/providers/reports_provider.h"
#include "features/reports/widgets/report_rules.h"
#include "platform/detached_task.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>

namespace tillora {

namespace {

QString query(std::initializer_list<std::pair<QString, QString>> pairs)
{
    QStringList parts;
    for (const auto &[key, value] : pairs)
        parts.append(encodeComponent(key) + QLatin1Char('=') + encodeComponent(value));
    return parts.join(QLatin1Char('&'));
}

const ReportSummary *summaryOf(const ReportsProvider *provider)
{
    return provider && provider->summary() ? &*provider->summary() : nullptr;
}

} // namespace

namespace reports {

QString figureLayout(double contentWidth)
{
    if (contentWidth >= 1152)
        return QStringLiteral("row");
    if (contentWidth >= 768)
        return QStringLiteral("side");
    return QStringLiteral("stacked");
}

int figureGap(double windowWidth)
{
    return windowWidth >= 640 ? 16 : 12;
}

QString productSalesLocation(const QString &from, const QString &to, const QString &period,
                             const QString &customFrom, const QString &customTo)
{
    return QStringLiteral("/reports/product-sales?") + query({{QStringLiteral("from"), from},
                                                              {QStringLiteral("to"), to},
                                                              {QStringLiteral("period"), period},
                                                              {QStringLiteral("customFrom"), customFrom},
                                                              {QStringLiteral("customTo"), customTo}});
}

QString reportsLocation(const QString &period, const QString &customFrom, const QString &customTo)
{
    return QStringLiteral("/reports?") + query({{QStringLiteral("period"), period},
                                                {QStringLiteral("customFrom"), customFrom},
                                                {QStringLiteral("customTo"), customTo}});
}

QString monthDay(const QDate &day, const QString &language)
{
    if (language == QLatin1String("bn")) {
        static const QLocale bengali(QStringLiteral("bn"));
        return bengali.toString(day, QStringLiteral("d MMM"));
    }
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(day, QStringLiteral("MMM d"));
}

QString periodLabel(const QString &period, const QString &customFrom, const QString &customTo,
                    const QString &language)
{
    if (period == QLatin1String("custom") && !customFrom.isEmpty() && !customTo.isEmpty()) {
        const std::optional<QDate> from = strictDay(customFrom);
        const std::optional<QDate> to = strictDay(customTo);
        // Only a hand-made route holds other texts: they are shown as written.
        if (!from || !to)
            return customFrom + QStringLiteral(" - ") + customTo;
        return monthDay(*from, language) + QStringLiteral(" - ") + monthDay(*to, language);
    }
    if (period == QLatin1String("week"))
        return trParams("reports.thisWeek");
    if (period == QLatin1String("month"))
        return trParams("reports.thisMonth");
    if (period == QLatin1String("custom"))
        return trParams("common.custom");
    return trParams("reports.today");
}

} // namespace reports

ReportsScreenState::ReportsScreenState(QObject *parent)
    : ListScreenState({.shownWithoutView = true}, parent), m_auth(AuthProvider::shared()), m_navigator(Navigator::shared()),
      m_dayCloseSheet([](QObject *context) { return openDayCloseSheet(context); })
{
    followTax();
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &ReportsScreenState::followTax);
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &ReportsScreenState::bump);
}

ReportsScreenState::ReportsScreenState(std::optional<QString> period, std::optional<QString> customFrom,
                                       std::optional<QString> customTo, AuthProvider *auth, HttpClient &client,
                                       QObject *parent)
    : ListScreenState({.shownWithoutView = true}, parent), m_auth(auth), m_navigator(Navigator::shared()),
      m_dayCloseSheet([](QObject *context) { return openDayCloseSheet(context); })
{
    m_route = {std::move(period), std::move(customFrom), std::move(customTo)};
    followTax();
    if (m_auth)
        connect(m_auth, &AuthProvider::changed, this, &ReportsScreenState::followTax);
    start(client);
}

ReportsScreenState::~ReportsScreenState()
{
    dispose();
}

void ReportsScreenState::componentComplete()
{
    start(ApiClient::client());
}

void ReportsScreenState::start(HttpClient &client)
{
    if (m_provider || isDisposed())
        return;
    // Read once, without following the user: the provider's ranges keep this zone.
    m_zone = shopTimeZone(m_auth ? m_auth->user() : std::optional<UserInfo>());
    m_provider = new ReportsProvider(m_route[0], m_route[1], m_route[2], m_zone, m_taxEnabled, client, this);
    m_applied = m_route;
    connect(m_provider, &ReportsProvider::changed, this, &ReportsScreenState::bump);
    emit providerChanged();
    bump();
    if (m_dayClose == QLatin1String("open"))
        openDayCloseLater();
}

void ReportsScreenState::disposing()
{
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    if (m_provider)
        m_provider->dispose();
}

QVariant ReportsScreenState::valueOf(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

void ReportsScreenState::setRouteValue(int index, const QVariant &value)
{
    const std::optional<QString> next = optionalText(value);
    if (next == m_route[index])
        return;
    m_route[index] = next;
    emit routeChanged();
    if (!m_provider || isDisposed() || m_applyQueued)
        return;
    // The router hands the new query values over one by one: act once on all three.
    m_applyQueued = true;
    QPointer<ReportsScreenState> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->applyRoute();
    });
}

void ReportsScreenState::applyRoute()
{
    m_applyQueued = false;
    if (!m_provider || isDisposed() || m_route == m_applied)
        return;
    m_applied = m_route;
    const std::optional<QString> &period = m_route[0];
    const std::optional<QString> &from = m_route[1];
    const std::optional<QString> &to = m_route[2];
    if (period == QLatin1String("custom") && from && !from->isEmpty() && to && !to->isEmpty())
        m_provider->setCustomRange(*from, *to);
    else if (period)
        m_provider->setPeriod(*period); // ignores "custom" and unknown periods
}

void ReportsScreenState::setRouteDayClose(const QVariant &value)
{
    const std::optional<QString> next = optionalText(value);
    if (next == m_dayClose)
        return;
    m_dayClose = next;
    emit routeChanged();
    if (m_provider && next == QLatin1String("open"))
        openDayCloseLater();
}

void ReportsScreenState::openDayCloseLater()
{
    QPointer<ReportsScreenState> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->shown())
            self->openDayClose();
    });
}

void ReportsScreenState::storeSwitched()
{
    m_provider->resetForStoreSwitch();
}

void ReportsScreenState::followTax()
{
    const std::optional<UserInfo> user = m_auth ? m_auth->user() : std::nullopt;
    const std::optional<ShopTaxSettings> &tax = user ? user->organizationTax : std::nullopt;
    const bool enabled = tax && tax->enabled;
    const QString label = tax ? tax->label : QString();
    if (m_provider)
        m_provider->setTaxEnabled(enabled);
    if (enabled == m_taxEnabled && label == m_taxLabel)
        return;
    m_taxEnabled = enabled;
    m_taxLabel = label;
    bump();
}

void ReportsScreenState::bump()
{
    ++m_revision;
    emit changed();
}

void ReportsScreenState::go(const QString &location)
{
    if (m_navigator)
        m_navigator->go(location);
}

QString ReportsScreenState::periodLabel() const
{
    if (!m_provider)
        return reports::periodLabel(QStringLiteral("today"), {}, {}, interfaceLanguage());
    return reports::periodLabel(m_provider->period(), m_provider->customFrom(), m_provider->customTo(),
                                interfaceLanguage());
}

QVariantMap ReportsScreenState::hero() const
{
    const QString language = interfaceLanguage();
    const ReportSummary *summary = summaryOf(m_provider);
    const double revenue = summary ? summary->totalRevenue : 0;
    const qint64 sales = summary ? summary->saleCount : 0;
    const double cashOut = m_provider ? m_provider->cashOut() : 0;
    return {{QStringLiteral("icon"), int(icons::kChart)},
            {QStringLiteral("label"), tr("reports.totalRevenue")},
            {QStringLiteral("value"), formatTotal(revenue, language)},
            {QStringLiteral("pill"), periodLabel()},
            {QStringLiteral("chips"),
             QVariantList{QVariantMap{{QStringLiteral("icon"), int(icons::kShoppingBag)},
                                      {QStringLiteral("label"), tr("reports.totalSales")},
                                      {QStringLiteral("value"), formatNumber(double(sales), language)}},
                          QVariantMap{{QStringLiteral("icon"), int(icons::kBanknote)},
                                      {QStringLiteral("label"), tr("reports.cashOut")},
                                      {QStringLiteral("value"), formatTotal(cashOut, language)}}}}};
}

QVariantList ReportsScreenState::statCards() const
{
    const QString language = interfaceLanguage();
    const ReportSummary *summary = summaryOf(m_provider);
    const double gross = m_provider ? m_provider->grossProfit().value_or(0) : 0;
    const double net = m_provider ? m_provider->netProfit().value_or(0) : 0;
    const double untracked = summary ? summary->untrackedRevenue : 0;
    const double expenses = summary ? summary->totalExpenses : 0;
    const double purchases = summary ? summary->totalPurchases : 0;
    const QString caption =
        untracked > 0 ? trParams(QStringLiteral("reports.profitUnknownOn"),
                                 {{QStringLiteral("amount"), formatTotal(untracked, language)}})
                      : QString();
    auto card = [&](const char *key, int icon, const char *label, double value, const char *tone, bool tint,
                    const QString &cardCaption, bool tappable) {
        return QVariantMap{{QStringLiteral("key"), QLatin1String(key)},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("label"), tr(label)},
                           {QStringLiteral("value"), formatTotal(value, language)},
                           {QStringLiteral("tone"), QLatin1String(tone)},
                           {QStringLiteral("tint"), tint},
                           {QStringLiteral("caption"), cardCaption},
                           {QStringLiteral("tappable"), tappable}};
    };
    return {
        card("grossProfit", icons::kTrendingUp, "reports.grossProfit", gross, gross < 0 ? "rose" : "blue", gross < 0,
             caption, true),
        card("netProfit", icons::kWallet, "reports.netProfit", net, net < 0 ? "rose" : "emerald", true, {}, false),
        card("totalExpenses", icons::kReceipt, "reports.totalExpenses", expenses, "rose", false, {}, true),
        card("totalPurchases", icons::kShoppingCart, "reports.totalPurchases", purchases, "orange", false, {}, true)};
}

QVariantList ReportsScreenState::stripCells() const
{
    const QString language = interfaceLanguage();
    const ReportSummary *summary = summaryOf(m_provider);
    QVariantList cells{QVariantMap{{QStringLiteral("icon"), int(icons::kZap)},
                                   {QStringLiteral("tone"), QStringLiteral("amber")},
                                   {QStringLiteral("label"), tr("reports.quickSales")},
                                   {QStringLiteral("value"), formatTotal(summary ? summary->untrackedRevenue : 0,
                                                                          language)}}};
    if (m_taxEnabled) {
        cells.append(QVariantMap{
            {QStringLiteral("icon"), int(icons::kPercent)},
            {QStringLiteral("tone"), QStringLiteral("sky")},
            {QStringLiteral("label"),
             trParams(QStringLiteral("reports.taxCollected"), {{QStringLiteral("label"), m_taxLabel}})},
            {QStringLiteral("value"), formatTotal(summary ? summary->totalTax : 0, language)}});
    }
    return cells;
}

void ReportsScreenState::stepPeriod(int step)
{
    if (!m_provider || isDisposed())
        return;
    static const QStringList order{QStringLiteral("today"), QStringLiteral("week"), QStringLiteral("month")};
    const qsizetype at = order.contains(m_provider->period()) ? order.indexOf(m_provider->period()) : 3;
    const qsizetype next = std::clamp<qsizetype>(at + step, 0, 2);
    if (next != at)
        m_provider->setPeriod(order.at(next));
}

void ReportsScreenState::goToProductSales()
{
    if (!m_provider || isDisposed())
        return;
    // Taken now: "today" ends at the end of the current shop day.
    const std::pair<QString, QString> range = m_provider->range();
    go(reports::productSalesLocation(range.first, range.second, m_provider->period(), m_provider->customFrom(),
                                     m_provider->customTo()));
}

void ReportsScreenState::tapCard(const QString &key)
{
    if (key == QLatin1String("grossProfit"))
        goToProductSales();
    else if (key == QLatin1String("totalExpenses"))
        go(QStringLiteral("/expenses"));
    else if (key == QLatin1String("totalPurchases"))
        go(QStringLiteral("/purchases"));
}

void ReportsScreenState::openDayClose()
{
    if (isDisposed() || !m_dayCloseSheet)
        return;
    QCoro::Task<void> sheet = m_dayCloseSheet(sheetContext());
    runDetached(std::move(sheet), QStringLiteral("ReportsScreen.dayClose"));
}

QCoro::Task<void> ReportsScreenState::refresh()
{
    if (isDisposed() || !m_provider)
        co_return;
    QCoro::Task<void> again = m_provider->fetchAll();
    co_await std::move(again);
}

} // namespace tillora
