// The dashboard's holder over sources the test scripts: the real HomeProvider, whose answers,
// failures and hold-ups the test sets (the lists, the errors, `loading` while the gate is shut)
// and whose generation counts the runs of fetchAll.
#pragma once

#include "features/home/providers/home_provider.h"
#include "platform/completer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace tillora::testing {

// What the scripted sources answer, read when a load is asked for (so each run answers its
// own figures) and handed out once the current gate opens.
struct Script {
    ReportSummary summary;
    QList<DailyTrendDay> trend;
    QList<TopProduct> top;
    CustomerStats stats;
    QList<Sale> recent;
    qint64 todayTotal = 0;
    CatalogPage lowStock;
    StockPurchaseSummary purchases;
    DayCloseState dayClose;
    std::set<QString> failing;
    std::optional<Completer<bool>> gate;
    QStringList calls;
    QStringList dayCloseArgs;
    QStringList rangeArgs;

    // Opens the current gate: the held loads answer.
    void release()
    {
        if (gate) {
            gate->complete(true);
            gate.reset();
        }
    }
};

template <typename T>
QCoro::Task<T> scriptedAnswer(std::shared_ptr<Script> script, QString name, T value)
{
    script->calls << name;
    const bool fails = script->failing.count(name) > 0;
    if (script->gate) {
        Completer<bool> gate = *script->gate;
        co_await gate;
    }
    if (fails)
        throw std::runtime_error(("load failed: " + name).toStdString());
    co_return value;
}

inline HomeSources scripted(std::shared_ptr<Script> s)
{
    HomeSources h;
    h.summary = [s](QString from, QString to) {
        s->rangeArgs << "summary " + from + " " + to;
        return scriptedAnswer<ReportSummary>(s, "summary", s->summary);
    };
    h.trend = [s] { return scriptedAnswer<QList<DailyTrendDay>>(s, "trend", s->trend); };
    h.topProducts = [s](QString from, QString to) {
        s->rangeArgs << "top " + from + " " + to;
        return scriptedAnswer<QList<TopProduct>>(s, "top", s->top);
    };
    h.customerStats = [s] { return scriptedAnswer<CustomerStats>(s, "stats", s->stats); };
    h.recentSales = [s] {
        Paginated<Sale> page;
        page.data = s->recent;
        page.total = s->recent.size();
        return scriptedAnswer<Paginated<Sale>>(s, "recent", page);
    };
    h.todaySales = [s](QString from, QString to) {
        s->rangeArgs << "today " + from + " " + to;
        Paginated<Sale> page;
        page.total = s->todayTotal;
        return scriptedAnswer<Paginated<Sale>>(s, "today", page);
    };
    h.lowStock = [s] { return scriptedAnswer<CatalogPage>(s, "lowStock", s->lowStock); };
    h.purchaseSummary = [s] { return scriptedAnswer<StockPurchaseSummary>(s, "purchases", s->purchases); };
    h.dayClose = [s](QString date, QString from, QString to) {
        s->dayCloseArgs << date << from << to;
        return scriptedAnswer<DayCloseState>(s, "dayClose", s->dayClose);
    };
    return h;
}

} // namespace tillora::testing
