/*
 * Turns the home provider's counts and the window width into the texts and flags of a small card.
 * A free function picks one of two faces and fills only that face's fields; the state object
 * gathers a fresh input for it at each read and stores just the width and the navigation
 * callbacks. No result is cached, so a change signal is enough to make readers see new values.
 */
#include "today_hero_lite.h"

#include "core/services/follow_language.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "features/home/providers/home_provider.h"
#include "features/home/utils/trend.h"

namespace tillora {

namespace {

const QString kDash = QStringLiteral("\u2014");

} // namespace

TodayHeroLiteValues todayHeroLiteValues(const TodayHeroLiteInput &in, const QString &language)
{
    TodayHeroLiteValues v;
    v.face = in.canPos ? TodayHeroLiteFace::sell : TodayHeroLiteFace::stock;
    v.compact = in.windowWidth < kHeroLiteCompactBelow;
    if (v.face == TodayHeroLiteFace::sell) {
        v.showsError = in.hasSummaryError;
        // An error overrides the compact row: at width 500 with an error, oneRow is false, and
        // buttonFullWidth is false as well.
        v.oneRow = v.compact && !v.showsError;
        v.buttonFullWidth = !v.compact;
        // A known count stays on show during a reload; only an absent one is marked loading. Zero
        // is a present count, so it is written as a number, not as the dash.
        v.figureLoading = !in.todaySaleCount && in.loading;
        v.figure = in.todaySaleCount
                       ? trCount(QStringLiteral("home.salesCount"), double(*in.todaySaleCount),
                                 {{QStringLiteral("count"), formatNumber(double(*in.todaySaleCount), language)}})
                       : kDash;
    } else {
        v.lowText = in.lowStockCount ? formatNumber(double(*in.lowStockCount), language) : kDash;
        v.outText = in.outOfStockCount ? formatNumber(double(*in.outOfStockCount), language) : kDash;
        v.lowLoading = !in.lowStockCount && in.loading;
        v.outLoading = !in.outOfStockCount && in.loading;
    }
    return v;
}

TodayHeroLiteState::TodayHeroLiteState(QObject *parent) : HomeCardState(parent)
{
    // The figure ("3 sales", the takings) is written when read, in the interface language.
    followLanguage(this, &TodayHeroLiteState::changed);
}

void TodayHeroLiteState::setWindowWidth(qreal width)
{
    // qFuzzyCompare is relative and tolerates almost nothing near zero, where m_width starts;
    // adding 1 to both sides gives it a usable scale.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    emit changed();
}

TodayHeroLiteValues TodayHeroLiteState::values() const
{
    TodayHeroLiteInput in;
    in.windowWidth = m_width;
    if (provider()) {
        in.canPos = provider()->canPos();
        in.todaySaleCount = provider()->todaySaleCount();
        in.lowStockCount = provider()->lowStockCount();
        in.outOfStockCount = provider()->outOfStockCount();
        in.loading = provider()->loading();
        in.hasSummaryError = bool(provider()->summaryError());
    } else {
        // Without a provider canPos stays false and the counts absent, so the card shows the stock
        // face with two dashes, both marked loading.
        in.loading = true;
    }
    return todayHeroLiteValues(in, homeLanguage());
}

QString TodayHeroLiteState::face() const
{
    return values().face == TodayHeroLiteFace::sell ? QStringLiteral("sell") : QStringLiteral("stock");
}

QVariant TodayHeroLiteState::error() const
{
    return provider() ? provider()->property("summaryError") : QVariant();
}

void TodayHeroLiteState::sellNow()
{
    if (m_navigation.go)
        m_navigation.go(QStringLiteral("/pos"));
}

void TodayHeroLiteState::openInventory()
{
    if (m_navigation.goWithReturn)
        m_navigation.goWithReturn(QStringLiteral("/inventory?filter=low"));
}

void TodayHeroLiteState::newPurchase()
{
    if (m_navigation.goWithReturn)
        m_navigation.goWithReturn(QStringLiteral("/purchases/new"));
}

} // namespace tillora
