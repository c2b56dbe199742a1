/*
 * Computes the takings card's figures and turns them into the texts, flags and lists its view
 * shows. Each getter calls values(), which gathers a fresh TodayHeroInput from the provider and
 * hands it to todayHeroValues, so no figure is cached between reads. Missing figures stay empty
 * optionals up to the text getters, which show a dash for them. The setters emit changed only on a
 * real change, and the two actions at the end leave the page through the shared router.
 */
#include "today_hero.h"

#include "core/router/navigator.h"
#include "core/services/follow_language.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "core/widgets/query_error_state.h"
#include "features/home/providers/home_provider.h"

#include <QCoreApplication>

namespace tillora {

namespace {

QString text(const char *key)
{
    return QCoreApplication::translate("tillora", key);
}

const QString kDash = QStringLiteral("\u2014");

} // namespace

// Works from its argument alone, with no provider or clock, so the same input gives the same card.
TodayHeroValues todayHeroValues(const TodayHeroInput &in)
{
    TodayHeroValues v;
    // Queued sales count only on top of a summary: 1200 from the server plus 300 queued shows
    // 1500, but without a summary the takings stay empty instead of showing 300 as the whole day.
    if (in.summary) {
        v.takings = in.summary->totalRevenue + in.queued.total;
        v.saleCount = in.summary->saleCount + in.queued.count;
        // Net profit is preferred; the summary's total profit stands in when no net figure came.
        v.profit = in.summary->netProfit.value_or(in.summary->totalProfit);
        v.expenses = in.summary->totalExpenses;
        v.untracked = in.summary->untrackedRevenue;
        // Both must be zero: a day with sales that add up to 0 still counts as having sales.
        v.noSalesYet = v.saleCount == 0 && *v.takings == 0;
    }
    if (in.trend) {
        v.week = fillWeek(*in.trend, in.now);
        // The last entry is taken as today, so yesterday is the one before it: index 5 of 7. With
        // fewer than two entries that index would be negative, so yesterday stays empty.
        if (v.week->size() >= 2)
            v.yesterday = v.week->at(v.week->size() - 2).value;
    }
    // Placeholders are only for figures that never arrived; a refresh with a summary at hand keeps
    // the old numbers visible. The trend flag below tests v.week, so it must come after the block
    // that fills it.
    v.figuresLoading = !in.summary && in.loading;
    v.trendLoading = !v.week && in.loading;
    v.compact = in.windowWidth < kHeroCompactBelow;
    // An error wins over either width, even if a summary is also present. The compact flag still
    // follows the width alone.
    v.layout = in.hasSummaryError ? TodayHeroLayout::error
                                  : (v.compact ? TodayHeroLayout::compact : TodayHeroLayout::wide);
    return v;
}

TodayHeroState::TodayHeroState(QObject *parent) : HomeCardState(parent)
{
    // Every caption, amount and weekday letter of the card is written when read, in the interface language.
    followLanguage(this, &TodayHeroState::changed);
}

void TodayHeroState::setCanSell(bool canSell)
{
    if (canSell == m_canSell)
        return;
    m_canSell = canSell;
    emit changed();
}

void TodayHeroState::setWindowWidth(qreal width)
{
    // qFuzzyCompare is unreliable when one side is 0, which is the starting width, so both sides
    // are shifted by 1.
    if (qFuzzyCompare(width + 1, m_width + 1))
        return;
    m_width = width;
    emit changed();
}

TodayHeroValues TodayHeroState::values() const
{
    TodayHeroInput in;
    in.windowWidth = m_width;
    if (provider()) {
        in.summary = provider()->summary();
        in.queued = provider()->queuedShown();
        in.trend = provider()->trend();
        in.loading = provider()->loading();
        in.hasSummaryError = bool(provider()->summaryError());
        in.now = localNow(provider()->shopTz());
    } else {
        // With no provider yet the card counts as loading, so the view gets placeholders instead
        // of dashes that look final.
        in.loading = true;
    }
    return todayHeroValues(in);
}

QString TodayHeroState::layout() const
{
    switch (values().layout) {
    case TodayHeroLayout::error:
        return QStringLiteral("error");
    case TodayHeroLayout::compact:
        return QStringLiteral("compact");
    case TodayHeroLayout::wide:
        break;
    }
    return QStringLiteral("wide");
}

QString TodayHeroState::headerText() const
{
    QString header = text("home.todayTakings").toUpper();
    // The sale count joins the heading only once a summary exists; before that a 0 would read as a
    // day without sales.
    if (provider() && provider()->summary()) {
        const QString count = formatNumber(double(values().saleCount), homeLanguage());
        header += QStringLiteral("  ") + trCount(QStringLiteral("home.salesToday"), double(values().saleCount),
                                                       {{QStringLiteral("count"), count}});
    }
    return header;
}

QString TodayHeroState::takingsText() const
{
    const TodayHeroValues v = values();
    return v.takings ? formatTotal(*v.takings, homeLanguage()) : kDash;
}

QString TodayHeroState::noteText() const
{
    const TodayHeroValues v = values();
    // The negated test also drops a NaN amount, which a plain "<= 0" would let through.
    if (!(v.untracked > 0) || v.noSalesYet)
        return {};
    return trParams(QStringLiteral("reports.profitUnknownOn"),
                    {{QStringLiteral("amount"), formatTotal(v.untracked, homeLanguage())}});
}

QString TodayHeroState::profitText() const
{
    const TodayHeroValues v = values();
    return v.profit ? formatTotal(*v.profit, homeLanguage()) : kDash;
}

bool TodayHeroState::profitNegative() const
{
    const TodayHeroValues v = values();
    return v.profit && *v.profit < 0;
}

QString TodayHeroState::expensesText() const
{
    const TodayHeroValues v = values();
    return v.expenses ? formatTotal(*v.expenses, homeLanguage()) : kDash;
}

// Profit and expenses are present in every case, so the strip has two or three cells.
QVariantList TodayHeroState::stripCells() const
{
    const TodayHeroValues v = values();
    QVariantList cells{
        QVariantMap{{QStringLiteral("key"), QStringLiteral("profit")},
                    {QStringLiteral("label"), text("home.profit").toUpper()},
                    {QStringLiteral("value"), profitText()},
                    {QStringLiteral("negative"), profitNegative()},
                    {QStringLiteral("loading"), v.figuresLoading},
                    {QStringLiteral("icon"), 0xE191}},
        QVariantMap{{QStringLiteral("key"), QStringLiteral("expenses")},
                    {QStringLiteral("label"), text("home.expenses").toUpper()},
                    {QStringLiteral("value"), expensesText()},
                    {QStringLiteral("negative"), false},
                    {QStringLiteral("loading"), v.figuresLoading},
                    {QStringLiteral("icon"), 0xE190}},
    };
    // The third cell appears when yesterday is known or its trend is still on the way. If loading
    // ended without a trend, or the week holds a single day, the cell is left out. Inside this
    // branch a missing value therefore means it is still loading.
    if (v.yesterday || v.trendLoading) {
        // The translation is a whole phrase with an amount in it; filling in an empty amount and
        // trimming leaves just the caption, as the value has its own field.
        const QString label =
            trParams(QStringLiteral("home.yesterday"), {{QStringLiteral("amount"), QString()}}).trimmed().toUpper();
        cells.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("yesterday")},
                                 {QStringLiteral("label"), label},
                                 {QStringLiteral("value"),
                                  v.yesterday ? formatTotal(*v.yesterday, homeLanguage()) : QString()},
                                 {QStringLiteral("negative"), false},
                                 {QStringLiteral("loading"), !v.yesterday},
                                 {QStringLiteral("icon"), 0xE063}});
    }
    return cells;
}

bool TodayHeroState::showsCountDrawer() const
{
    return provider() && provider()->dayNotClosed();
}

QString TodayHeroState::countDrawerText() const
{
    return text("home.countDrawer").toUpper();
}

// An invalid QVariant stands for no error, which QML reads as undefined.
QVariant TodayHeroState::summaryError() const
{
    return provider() && provider()->summaryError() ? QueryError::wrap(provider()->summaryError()) : QVariant();
}

QVariantList TodayHeroState::trendBars(bool compactForm) const
{
    const TodayHeroValues v = values();
    QVariantList out;
    if (!v.week)
        return out;
    for (const TrendBar &bar : miniTrend(*v.week, homeLanguage(), compactForm).bars)
        out.append(QVariantMap{{QStringLiteral("fraction"), bar.fraction},
                               {QStringLiteral("today"), bar.today},
                               {QStringLiteral("label"), bar.label}});
    return out;
}

// Without a week the map holds only "shown", so the view must check that before reading the
// caption or value.
QVariantMap TodayHeroState::trendYesterday(bool compactForm) const
{
    const TodayHeroValues v = values();
    if (!v.week)
        return {{QStringLiteral("shown"), false}};
    const MiniTrendModel model = miniTrend(*v.week, homeLanguage(), compactForm);
    return {{QStringLiteral("shown"), model.showsYesterday},
            {QStringLiteral("caption"), model.yesterdayCaption},
            {QStringLiteral("value"), model.yesterdayValue}};
}

// Goes with a way back to the dashboard, whereas sellNow() switches to the sale screen by plain
// navigation. Both do nothing when there is no shared router.
void TodayHeroState::openReports()
{
    if (Navigator *router = Navigator::shared())
        router->goWithReturn(QStringLiteral("/reports?period=today"));
}

void TodayHeroState::sellNow()
{
    if (Navigator *router = Navigator::shared())
        router->go(QStringLiteral("/pos"));
}

} // namespace tillora
