/*
 * Defines the takings card in three stages: a plain input struct, a free function that derives the
 * figures, and a QObject that exposes them to QML. TodayHeroState fills the input from the
 * provider and its own window width, and its properties are views of the resulting
 * TodayHeroValues. The object itself stores just the selling permission and the width. As the
 * properties share one changed signal, a single notification makes the view read them all again.
 */
#pragma once

#include "core/sync/queued_takings.h"
#include "domain/date_time.h"
#include "features/home/widgets/home_card_state.h"
#include "features/home/utils/trend.h"
#include "features/reports/data/reports_api_service.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {



// What the owner's takings card is drawn from, read off the dashboard's provider.
struct TodayHeroInput {
    // Empty until the server's summary is there; that is different from a summary of zeros, which
    // is a day without sales.
    std::optional<ReportSummary> summary;
    QueuedTakings queued;
    std::optional<QList<DailyTrendDay>> trend;
    bool loading = false;
    bool hasSummaryError = false;
    // Passed in so that the week is laid out around the shop's day, not the device's.
    DateTime now; // shop-local
    double windowWidth = 0;
};

// Exactly one form is drawn at a time; error takes precedence over the two width-based forms.
enum class TodayHeroLayout { error, compact, wide };

// The card's figures: the server's summary plus the sales still queued on this device.
struct TodayHeroValues {
    // Empty means not known and is shown as a dash, while 0 is a real amount.
    std::optional<double> takings;
    qint64 saleCount = 0;
    std::optional<double> profit;
    std::optional<double> expenses;
    double untracked = 0;
    // Stays false while no summary exists, so the prompt to sell does not flash up during loading.
    bool noSalesYet = false;
    std::optional<QList<TrendDay>> week;
    // Taken from the second-last day of week, so it is empty whenever week is.
    std::optional<double> yesterday;
    bool figuresLoading = false;
    bool trendLoading = false;
    // Follows the width even when layout is error, so it cannot be used to tell which form is
    // drawn.
    bool compact = false;
    TodayHeroLayout layout = TodayHeroLayout::wide;
};

// The limit itself is wide: 767 gives compact, 768 gives wide.
inline constexpr double kHeroCompactBelow = 768;

TodayHeroValues todayHeroValues(const TodayHeroInput &input);

// The takings card's texts and switches for TodayHero.qml, recomputed whenever the provider
// notifies or the window width changes.
class TodayHeroState : public HomeCardState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canSell READ canSell WRITE setCanSell NOTIFY changed)
    Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    Q_PROPERTY(bool compact READ compact NOTIFY changed)
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    Q_PROPERTY(QString takingsText READ takingsText NOTIFY changed)
    Q_PROPERTY(bool figuresLoading READ figuresLoading NOTIFY changed)
    Q_PROPERTY(bool trendLoading READ trendLoading NOTIFY changed)
    Q_PROPERTY(bool noSalesYet READ noSalesYet NOTIFY changed)
    Q_PROPERTY(bool showsSellNow READ showsSellNow NOTIFY changed)
    Q_PROPERTY(QString noteText READ noteText NOTIFY changed)
    Q_PROPERTY(QString profitText READ profitText NOTIFY changed)
    Q_PROPERTY(bool profitNegative READ profitNegative NOTIFY changed)
    Q_PROPERTY(QString expensesText READ expensesText NOTIFY changed)
    Q_PROPERTY(bool hasWeek READ hasWeek NOTIFY changed)
    Q_PROPERTY(QVariantList stripCells READ stripCells NOTIFY changed)
    Q_PROPERTY(bool showsCountDrawer READ showsCountDrawer NOTIFY changed)
    Q_PROPERTY(QString countDrawerText READ countDrawerText NOTIFY changed)
    Q_PROPERTY(QVariant summaryError READ summaryError NOTIFY changed)

public:
    explicit TodayHeroState(QObject *parent = nullptr);

    bool canSell() const { return m_canSell; }
    void setCanSell(bool canSell);
    qreal windowWidth() const { return m_width; }
    void setWindowWidth(qreal width);

    // Rebuilt on each call, including the filled week. Code that needs several figures should keep
    // the returned copy instead of calling it again for each.
    TodayHeroValues values() const;
    QString layout() const;
    bool compact() const { return values().compact; }
    QString headerText() const;
    QString takingsText() const;
    bool figuresLoading() const { return values().figuresLoading; }
    bool trendLoading() const { return values().trendLoading; }
    bool noSalesYet() const { return values().noSalesYet; }
    // Needs both an empty day and the right to sell; a user who may not sell gets no button.
    bool showsSellNow() const { return noSalesYet() && m_canSell; }
    // Empty when no note is due.
    QString noteText() const;
    QString profitText() const;
    bool profitNegative() const;
    QString expensesText() const;
    // Tells the view whether trendBars() has a week to draw from; without one it returns an empty
    // list.
    bool hasWeek() const { return values().week.has_value(); }
    // { key, label, value, negative, loading, icon } of the compact strip.
    QVariantList stripCells() const;
    bool showsCountDrawer() const;
    QString countDrawerText() const;
    QVariant summaryError() const;

    // { fraction, today, label } per bar, and the yesterday block of the full form.
    Q_INVOKABLE QVariantList trendBars(bool compactForm) const;
    Q_INVOKABLE QVariantMap trendYesterday(bool compactForm) const;
    Q_INVOKABLE void openReports();
    Q_INVOKABLE void sellNow();

private:
    bool m_canSell = false;
    // Until the view sets a width this is 0, which falls below the limit and so counts as compact.
    qreal m_width = 0;
};

} // namespace tillora
