// The report views offscreen: the period toggle over a state double and a picker double (at
// 639 and 640, and in Bengali), the trend bars, the top-products loader, the tax card, the
// summary grid and the figure layouts at content widths set apart from the window; then the
// reports page and the product table over the demo shop as a person uses them.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_session.h"
#include "demo_shop.h"
#include "fixtures.h"
#include "list_screen_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "features/reports/providers/reports_provider.h"
#include "features/reports/screens/product_sales_state.h"
#include "features/reports/screens/reports_screen_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// The reports state as the toggle and the cards read it: the period, the custom days, the
// trend, and the two setters, which record their calls.
class ReportsStateDouble : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString period MEMBER period NOTIFY changed)
    Q_PROPERTY(QString customFrom MEMBER customFrom NOTIFY changed)
    Q_PROPERTY(QString customTo MEMBER customTo NOTIFY changed)
    Q_PROPERTY(QVariantList trend MEMBER trend NOTIFY changed)

public:
    // The properties bind to these fields as MEMBER, so a plain C++ write emits nothing and QML
    // keeps the old value; set() is the path that makes bindings read again. toggleFill() relies
    // on "today" as the starting selection.
    QString period = QStringLiteral("today");
    QString customFrom;
    QString customTo;
    QVariantList trend;
    QStringList calls;

    // Writes all three fields before the one signal, so no binding sees a new period beside the
    // old days. Days left out become null texts: set("week") after a custom range also drops that
    // range.
    void set(const QString &p, const QString &from = {}, const QString &to = {})
    {
        period = p;
        customFrom = from;
        customTo = to;
        emit changed();
    }

    // Both setters log the call and leave the period as it is, so a tap moves no selection by
    // itself; a test that wants the toggle to follow calls set().
    Q_INVOKABLE void setPeriod(const QString &key) { calls.append("setPeriod " + key); }
    Q_INVOKABLE void setCustomRange(const QString &from, const QString &to)
    {
        calls.append("setCustomRange " + from + " " + to);
    }

signals:
    void changed();
};

namespace {

// Records where a page sent the user, and is where it last went.
class FollowingNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return locations.isEmpty() ? QString() : locations.last(); }
    void go(const QString &location) override { locations.append(location); }
    QStringList locations;
};

// A window of the given width holding `body` (QML of one item, id "subject").
struct Harness {
    // Builds the window from text. The body goes in last because chained arg() calls rescan what
    // is already filled in, so a percent marker inside the body stays as written. On failure root
    // stays null and errors says why, so a test checks root before it looks for items. The keys in
    // properties name properties of the window, such as reports or days.
    Harness(QQmlEngine &engine, const QString &body, int width, const QVariantMap &properties = {})
    {
        const QString qml = QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Tillora\n"
                                           "Window {\n id: win; width: %1; height: 800; visible: true\n"
                                           " property var reports: null\n property var picker: null\n"
                                           " property var days: []\n property var products: []\n"
                                           " property var report: null\n property bool loading: false\n"
                                           " property real contentWidth: 400\n"
                                           "%2\n}\n")
                                .arg(width)
                                .arg(body);
        QQmlComponent component(&engine);
        component.setData(qml.toUtf8(), QUrl(QStringLiteral("qrc:/test/Harness.qml")));
        if (!component.isReady()) {
            errors = component.errorString();
            return;
        }
        // Initial properties are in place before the bindings first run, so the subject starts
        // with the test's values and not with the null and empty defaults above.
        root.reset(component.createWithInitialProperties(properties));
        if (!root)
            errors = component.errorString();
        else
            (void)QTest::qWaitForWindowExposed(window());
    }
    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root.get()); }
    QQuickItem *find(const QString &name) const { return root ? findInWindow(*window(), name) : nullptr; }
    // Clicks the item's centre, mapped to the scene because a nested item has its own coordinates.
    // The check leaves this helper but not the calling test: a missing item is recorded as a
    // failure and the test goes on to its next line.
    void tap(const QString &name) const
    {
        QQuickItem *item = find(name);
        QVERIFY2(item && item->isVisible(), qPrintable(name));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    // Owns the window, so it goes when the test's scope ends. Objects handed in by pointer are
    // declared before the Harness, so that they outlive the items that refer to them.
    std::unique_ptr<QObject> root;
    QString errors;
};

// The fill flag is bound to the window's width with a strict less-than: at 639 the toggle is 400
// wide and its buttons share that, at 640 it takes its implicit width.
const QString kToggle = QStringLiteral(
    "ReportPeriodToggle { objectName: 'subject'; x: 0; width: fill ? 400 : implicitWidth; reports: win.reports;"
    " picker: win.picker; fill: win.width < 640 }\n");
// Here opened is null until openRange() stores its two arguments, which tells "not opened" from
// "opened without days". The test emits done itself to play the user's answer. The text has no
// import line, so toggleTaps() puts one in front.
const QString kPicker = QStringLiteral(
    "QtObject { signal done(var start, var end); property var opened: null;"
    " function openRange(s, e) { opened = [s, e] } }");

// Consecutive ISO days from 1 March 2025, a Saturday, all with the same revenue: days(7) runs to 7
// March. The weekday checks in bengali() and trendChart() rest on that start.
QVariantList days(int count, double revenue = 10)
{
    QList<DailyTrendDay> list;
    for (int i = 0; i < count; ++i)
        list.append({QDate(2025, 3, 1).addDays(i).toString(Qt::ISODate), revenue});
    return gadgetList(list);
}

} // namespace

// Translations and the QML engine are built once and shared by the tests; the demo shop, its
// session and the page view belong to one run and are torn down in cleanup(). A test that changes
// shared state, such as the language, depends on cleanup() to restore it.
class TestReportViews : public ScreenTest {
    Q_OBJECT

    Preferences m_translationPrefs;
    std::unique_ptr<Translations> m_translations;
    std::unique_ptr<QQmlEngine> m_engine;

    // For the pages over the demo shop.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<DemoSession> m_session;
    std::unique_ptr<AppStateProvider> m_appState;
    // A plain member, so it outlives each page that holds its address. It also keeps its entries
    // from one data row to the next, which is why reportsPage() empties it first.
    FollowingNavigator m_navigator;

    // True once openRange() was called with two null or undefined days. An untouched double gives
    // an empty list and fails the size check, so a picker that did not open cannot pass as one
    // opened empty.
    static bool openedEmpty(const QObject &picker)
    {
        const QVariantList opened = picker.property("opened").toList();
        return opened.size() == 2 && opened[0].isNull() && opened[1].isNull();
    }
    QStringList buttonLabels(const Harness &h) const
    {
        QStringList out;
        for (const char *key : {"today", "week", "month", "custom"}) {
            QQuickItem *button = h.find(QStringLiteral("periodButton_") + key);
            out.append(findItem(button, "periodButtonLabel")->property("text").toString());
        }
        return out;
    }
    // Brings up a fresh shop for one page test. The back end has to run before its base URL is
    // read, and the app state is made after the user has signed in. With taxEnabled false the
    // user's tax settings stay as demoUser() made them.
    void startDemoShop(bool taxEnabled)
    {
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        seedDemoShop(*m_backend);
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        // The cache is one instance for the whole process, so an answer kept from an earlier row
        // could otherwise stand in for this back end's.
        ApiCacheManager::instance().clear();
        m_session = std::make_unique<DemoSession>();
        UserInfo user = demoUser(Role::owner, "OWNER");
        user.organizationTimezone = QStringLiteral("Asia/Dhaka");
        if (taxEnabled) {
            ShopTaxSettings tax;
            tax.enabled = true;
            tax.label = "VAT";
            user.organizationTax = tax;
        }
        QVERIFY(m_session->signIn(user, "OWNER"));
        m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        AppStateProvider::setShared(m_appState.get());
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translations = std::make_unique<Translations>(m_translationPrefs);
        m_translations->initialize(QStringLiteral("en"));
        Translations::setShared(m_translations.get());
        // Pins the default locale, so text formatted with it does not change with the machine's
        // settings.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(qmlImportDir());
        m_translations->attachEngine(m_engine.get());
    }

    // The engine goes before the translations it was attached to. The shared raw pointer is
    // cleared here because m_translations itself lives until the test object is destroyed.
    void cleanupTestCase()
    {
        m_engine.reset();
        Translations::setShared(nullptr);
    }

    // Runs after each test and data row, failed ones included. The page goes first, then the
    // session and the app state, and the back end they talked to goes last. The shared app state
    // pointer is cleared before its object is freed, so it does not dangle in between.
    void cleanup()
    {
        m_translations->setLocale(QStringLiteral("en"));
        m_view.reset();
        m_session.reset();
        AppStateProvider::setShared(nullptr);
        m_appState.reset();
        m_backend.reset();
        ApiCacheManager::instance().clear();
    }

    // ---- the period toggle

    void toggleFill_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("fill");
        QTest::newRow("639: the buttons fill") << 639 << true;
        QTest::newRow("640: the buttons hug") << 640 << false;
    }
    void toggleFill()
    {
        QFETCH(int, window);
        QFETCH(bool, fill);
        ReportsStateDouble state;
        Harness h(*m_engine, kToggle, window,
                  {{"reports", QVariant::fromValue<QObject *>(&state)}});
        QVERIFY2(h.root, qPrintable(h.errors));
        QQuickItem *today = h.find("periodButton_today");
        QQuickItem *week = h.find("periodButton_week");
        QQuickItem *custom = h.find("periodButton_custom");
        QVERIFY(today && week && custom);
        QCOMPARE(h.find("subject")->property("fill").toBool(), fill);
        if (fill) {
            // Shares by weight: "Today" 7, "This week" 11, "Custom" 11.
            QVERIFY(qAbs(week->width() / today->width() - 11.0 / 7.0) < 0.01);
            QVERIFY(qAbs(custom->width() - week->width()) < 0.5);
        } else {
            // Hugging means exactly the implicit width, with no share of spare room added.
            QCOMPARE(today->width(), today->implicitWidth());
            QCOMPARE(custom->width(), custom->implicitWidth());
        }
        QVERIFY(today->property("selected").toBool());
        QCOMPARE(buttonLabels(h), QStringList({"TODAY", "THIS WEEK", "THIS MONTH", "CUSTOM"}));
    }

    // A fixed period always calls the setter, also the selected one; the custom button opens
    // the picker on the current days, a pick sets the range and a cancel nothing; the label
    // follows the state.
    void toggleTaps()
    {
        ReportsStateDouble state;
        QQmlComponent pickerComponent(m_engine.get());
        pickerComponent.setData(("import QtQuick\n" + kPicker).toUtf8(), QUrl("qrc:/test/Picker.qml"));
        std::unique_ptr<QObject> pickerDouble(pickerComponent.create());
        QVERIFY2(pickerDouble, qPrintable(pickerComponent.errorString()));
        Harness h(*m_engine, kToggle, 1280,
                  {{"reports", QVariant::fromValue<QObject *>(&state)},
                   {"picker", QVariant::fromValue<QObject *>(pickerDouble.get())}});
        QVERIFY2(h.root, qPrintable(h.errors));
        h.tap("periodButton_today");
        h.tap("periodButton_month");
        QCOMPARE(state.calls, QStringList({"setPeriod today", "setPeriod month"}));

        // No days: the picker opens empty; a cancel changes nothing.
        h.tap("periodButton_custom");
        QVERIFY(openedEmpty(*pickerDouble));
        // Two invalid variants reach QML as undefined, which plays a cancelled picker. The count
        // of 2 after it is the two setPeriod calls from above.
        QMetaObject::invokeMethod(pickerDouble.get(), "done", Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QCOMPARE(state.calls.size(), 2);

        state.set("custom", "2025-01-05", "2025-01-20");
        QVERIFY(h.find("periodButton_custom")->property("selected").toBool());
        QCOMPARE(buttonLabels(h).last(), QString("JAN 05 - JAN 20"));
        h.tap("periodButton_custom");
        QCOMPARE(pickerDouble->property("opened").toList(), QVariantList({"2025-01-05", "2025-01-20"}));
        // The picker answers with local midnights, so the toggle has to format the local date.
        // Going through UTC would slip a day east of Greenwich: at six hours ahead, midnight on 3
        // February is 18:00 on 2 February in UTC.
        QMetaObject::invokeMethod(pickerDouble.get(), "done",
                                  Q_ARG(QVariant, QDateTime(QDate(2025, 2, 3), QTime(0, 0))),
                                  Q_ARG(QVariant, QDateTime(QDate(2025, 2, 9), QTime(0, 0))));
        QCOMPARE(state.calls.last(), QString("setCustomRange 2025-02-03 2025-02-09"));
        // An answer the toggle did not ask for is not its own.
        QMetaObject::invokeMethod(pickerDouble.get(), "done",
                                  Q_ARG(QVariant, QDateTime(QDate(2025, 2, 1), QTime(0, 0))),
                                  Q_ARG(QVariant, QDateTime(QDate(2025, 2, 2), QTime(0, 0))));
        // Two setPeriod calls and one setCustomRange: the last done came without a new tap on the
        // custom button, so it adds nothing.
        QCOMPARE(state.calls.size(), 3);

        // Days that do not read: the plain label, and an empty picker.
        state.set("custom", "2025-1-5", "2025-01-20");
        // The end day would read on its own, but one unreadable day is enough to drop both. The
        // start fails for its missing zeros, although the provider's own range accepts "2025-1-5".
        QCOMPARE(buttonLabels(h).last(), QString("CUSTOM"));
        h.tap("periodButton_custom");
        // The double still held the two January days from its last opening, so this passes only if
        // the tap opened it anew.
        QVERIFY(openedEmpty(*pickerDouble));
        state.set("week");
        QCOMPARE(buttonLabels(h).last(), QString("CUSTOM"));
        QVERIFY(h.find("periodButton_week")->property("selected").toBool());
    }

    // Bengali: the fixed labels translate; the trend's weekdays are Bengali.
    void bengali()
    {
        // cleanup() puts English back, so a failed check here does not leave the next test in
        // Bengali.
        QVERIFY(m_translations->setLocale(QStringLiteral("bn")));
        Harness h(*m_engine, QStringLiteral("SalesTrendChart { objectName: 'subject'; width: 600; days: win.days }"),
                  640, {{"days", days(7)}});
        QVERIFY2(h.root, qPrintable(h.errors));
        // The expected text comes from Qt's own Bengali locale data and not from a literal, so it
        // follows the Qt in use.
        const QString saturday = QLocale("bn").toString(QDate(2025, 3, 1), "ddd");
        QCOMPARE(h.find("trendBarDay0")->property("text").toString(), saturday);
    }

    // ---- the cards

    void trendChart()
    {
        // Thirty days go in and fourteen bars come out, the last fourteen: bar 0 is entry 16 (17
        // March), bar 12 is entry 28 (29 March, a Saturday like the 1st) and bar 13 is entry 29.
        QVariantList list = days(30, 10);
        QList<DailyTrendDay> peak;
        for (const QVariant &d : list)
            peak.append(d.value<DailyTrendDay>());
        // Entry 2 (3 March) lies outside the fourteen bars yet sets their scale. A chart that took
        // the best of the shown days would draw bar 0 at the full 140 and not at 14.
        peak[2].totalRevenue = 100;
        // This is the day of the last bar. A date that does not read leaves the label empty, and
        // the bar itself stays.
        peak.last().date = "not a day";
        Harness h(*m_engine,
                  QStringLiteral("SalesTrendChart { objectName: 'subject'; width: 600; days: win.days;"
                                 " period: 'month' }"),
                  1280, {{"days", gadgetList(peak)}});
        QVERIFY2(h.root, qPrintable(h.errors));
        QQuickItem *bars = h.find("salesTrendBars");
        QVERIFY(bars && bars->isVisible());
        QVERIFY(h.find("trendBar13") && !h.find("trendBar14"));
        QQuickItem *fill = findItem(h.find("trendBar0"), "trendBarFill");
        QCOMPARE(fill->height(), 14.0); // 10 of the list's best 100, in 140
        QVERIFY(fill->width() <= 40);
        QCOMPARE(h.find("trendBarDay13")->property("text").toString(), QString());
        QCOMPARE(h.find("trendBarDay12")->property("text").toString(), QString("SAT"));

        // Set through the window's property, so this also shows that the chart follows its binding
        // and can go back to the empty note after it has drawn bars.
        h.root->setProperty("days", QVariantList());
        QVERIFY(h.find("salesTrendEmpty")->isVisible());
        QVERIFY(!h.find("salesTrendBars")->isVisible());
    }

    void topProducts()
    {
        // The tags in the first name have to appear as typed, so the text item must not take them
        // for rich text. The quantities cover a whole number, shown without decimals, and a
        // fraction.
        const QVariantList products = gadgetList(QList<TopProduct>{{"Rice <b>5kg</b>", 3, 450}, {"Tea", 1.5, 90}});
        Harness h(*m_engine,
                  QStringLiteral("TopProductsCard { objectName: 'subject'; width: 500; products: win.products;"
                                 " loading: win.loading }"),
                  1280, {{"products", products}, {"loading", true}});
        QVERIFY2(h.root, qPrintable(h.errors));
        // Loading wins over the products in hand.
        QVERIFY(h.find("topProductsLoader")->isVisible());
        QVERIFY(!h.find("topProductsList")->isVisible());
        h.root->setProperty("loading", false);
        QVERIFY(h.find("topProductsList")->isVisible());
        QQuickItem *first = h.find("topProductRow0");
        QCOMPARE(findItem(first, "topProductName")->property("text").toString(), QString("Rice <b>5kg</b>"));
        QCOMPARE(findItem(first, "topProductName")->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(findItem(first, "topProductSold")->property("text").toString(), QString("3 SOLD"));
        QCOMPARE(findItem(h.find("topProductRow1"), "topProductSold")->property("text").toString(),
                 QString("1.5 SOLD"));
        h.root->setProperty("products", QVariantList());
        QVERIFY(h.find("topProductsEmpty")->isVisible());
    }

    // The card takes no room until there are rows: a null report and a report with an empty
    // breakdown both give an implicit height of 0, so a column around it shows no blank space.
    void taxCard()
    {
        Harness h(*m_engine,
                  QStringLiteral("Column { width: 600; TaxBreakdownCard { objectName: 'subject'; width: 600;"
                                 " label: 'VAT'; report: win.report } }"),
                  1280);
        QVERIFY2(h.root, qPrintable(h.errors));
        QQuickItem *card = h.find("subject");
        QVERIFY(!card->isVisible());
        QCOMPARE(card->implicitHeight(), 0.0);
        TaxReport report;
        h.root->setProperty("report", QVariant::fromValue(report));
        QCOMPARE(card->implicitHeight(), 0.0);
        // Each entry is rate, taxable amount and tax: 7.5 percent of 1000 is 75. The totals differ
        // from the rows' sums of 1200 and 85; the checks below read the title and the rows, not
        // the totals.
        report.breakdown = {{7.5, 1000, 75}, {5, 200, 10}};
        report.totalTaxable = 1;
        report.totalTax = 2;
        // The window holds a copy of the report, so the filled one has to be set again; a change
        // to the local variable reaches no binding.
        h.root->setProperty("report", QVariant::fromValue(report));
        QVERIFY(card->isVisible());
        QVERIFY(card->implicitHeight() > 0);
        QCOMPARE(findItem(card, "reportCardTitle")->property("text").toString(), QString("VAT BREAKDOWN"));
        QVERIFY(h.find("taxRow1"));
        QVERIFY(!h.find("taxRow2"));
    }

    // Two equal columns; a row as tall as its taller cell; an odd last cell keeps its width.
    void summaryGrid()
    {
        // A width of 412 less the gap of 12 leaves 400, so each column is 200 and the second
        // starts at 212. The first row is as tall as c1, 80, which puts c2 at 80 + 12 = 92 and the
        // whole grid at 92 + 30 = 122.
        Harness h(*m_engine,
                  QStringLiteral("ReportsSummaryGrid { objectName: 'subject'; width: 412; gap: 12;"
                                 " Rectangle { objectName: 'c0'; implicitHeight: 50 }"
                                 " Rectangle { objectName: 'c1'; implicitHeight: 80 }"
                                 " Rectangle { objectName: 'c2'; implicitHeight: 30 } }"),
                  639);
        QVERIFY2(h.root, qPrintable(h.errors));
        QQuickItem *c0 = h.find("c0");
        QQuickItem *c1 = h.find("c1");
        QQuickItem *c2 = h.find("c2");
        QCOMPARE(c0->width(), 200.0);
        QCOMPARE(c1->x(), 212.0);
        QCOMPARE(c0->height(), 80.0);
        QCOMPARE(c1->height(), 80.0);
        QCOMPARE(c2->y(), 92.0);
        QCOMPARE(c2->width(), 200.0);
        QCOMPARE(c2->height(), 30.0);
        QCOMPARE(h.find("subject")->implicitHeight(), 122.0);
        // The total has to reach 92 + 60 = 152 by the very next line, as nothing here waits for a
        // frame.
        c2->setImplicitHeight(60);
        QCOMPARE(h.find("subject")->implicitHeight(), 152.0);
    }

    // The layout follows the width the figures are given, not the window's.
    void figureLayouts_data()
    {
        // Both limits belong to the wider layout: 1152 is still the row and 768 still the side
        // layout, and a tenth less falls to the next one. The window is 1300 wide in all four
        // rows, so its width cannot be what decides.
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("layout");
        QTest::newRow("1152") << 1152.0 << "reportsFiguresRow";
        QTest::newRow("1151.9") << 1151.9 << "reportsFiguresSide";
        QTest::newRow("768") << 768.0 << "reportsFiguresSide";
        QTest::newRow("767.9") << 767.9 << "reportsFiguresStacked";
    }
    void figureLayouts()
    {
        QFETCH(double, width);
        QFETCH(QString, layout);
        // arg() replaces each %1, so one word serves as key and label; the key is also the end of
        // the item's name, as in reportsCard_grossProfit.
        const QString card = QStringLiteral("{ key: '%1', icon: 0, label: '%1', value: '1', tone: 'blue', tint: false,"
                                            " caption: '', tappable: true }");
        QStringList cards;
        for (const char *key : {"grossProfit", "netProfit", "totalExpenses", "totalPurchases"})
            cards.append(card.arg(QLatin1String(key)));
        Harness h(*m_engine,
                  QStringLiteral("ReportsFigures { objectName: 'subject'; width: win.contentWidth;"
                                 " hero: ({ icon: 0, label: 'Revenue', value: '1', pill: 'Today', chips: [] });"
                                 " cards: [%1] }")
                      .arg(cards.join(',')),
                  1300, {{"contentWidth", width}});
        QVERIFY2(h.root, qPrintable(h.errors));
        // The two layouts not in use must be absent and not just hidden, so find() has to give
        // null for them.
        for (const char *name : {"reportsFiguresRow", "reportsFiguresSide", "reportsFiguresStacked"})
            QCOMPARE(h.find(name) != nullptr, layout == QLatin1String(name));
        QQuickItem *hero = h.find("reportsHero");
        QQuickItem *gross = h.find("reportsCard_grossProfit");
        QQuickItem *purchases = h.find("reportsCard_totalPurchases");
        const double gap = 16;
        if (layout == "reportsFiguresRow") {
            QVERIFY(qAbs(hero->width() - 2 * gross->width()) < 0.01);
            QCOMPARE(hero->height(), purchases->height());
            QVERIFY(qAbs(purchases->mapToItem(h.find("subject"), QPointF(purchases->width(), 0)).x() - width) < 0.5);
        } else if (layout == "reportsFiguresSide") {
            // At 768 the hero gets (768 - 16) / 2 = 376, and two cards share the other half: (376
            // - 16) / 2 = 180 each.
            QVERIFY(qAbs(hero->width() - (width - gap) / 2) < 0.01);
            QVERIFY(qAbs(gross->width() - ((width - gap) / 2 - gap) / 2) < 0.01);
            QCOMPARE(hero->y(), 0.0);
        } else {
            QCOMPARE(hero->width(), width);
            QVERIFY(gross->mapToItem(h.find("subject"), QPointF()).y() >= hero->height() + gap);
        }
    }

    // ---- the pages over the demo shop

    // The owner opens the reports, steps twice to the 30 days, opens the table from the
    // revenue card; the table goes back to "month".
    void reportsPage_data()
    {
        // The rows pair a wide window with tax and a narrow one without, so both sides of the 640
        // limit and of the tax switch run, though not all four combinations.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tax");
        QTest::newRow("1280, tax") << 1280 << true;
        QTest::newRow("400, no tax") << 400 << false;
    }
    void reportsPage()
    {
        QFETCH(int, width);
        QFETCH(bool, tax);
        m_navigator.locations.clear();
        startDemoShop(tax);
        QVERIFY(openPage("features/reports/screens/ReportsScreen.qml", width,
                         {{"period", QVariant()}, {"customFrom", QVariant()}, {"customTo", QVariant()},
                          {"dayClose", QVariant()}}));
        auto *state = m_view->rootObject()->property("pageState").value<ReportsScreenState *>();
        QVERIFY(state);
        // Swapped in before the first tap, so a move is recorded here and the page under test
        // stays open.
        state->setNavigator(&m_navigator);
        QTRY_VERIFY(state->provider() && !state->provider()->loading());
        QTRY_VERIFY(shown("reportsHero"));
        QCOMPARE(item("reportPeriodToggle")->property("fill").toBool(), width < 640);
        QTRY_VERIFY(shown("salesTrendChart"));
        QTRY_VERIFY(shown("topProductsList") || shown("topProductsEmpty"));
        QCOMPARE(shown("taxBreakdownCard"), tax);
        QCOMPARE(item("reportsStrip")->property("cells").toList().size(), tax ? 2 : 1);
        // Exactly one request with tax, so a second load on opening would fail the test, and none
        // at all without it.
        QCOMPARE(m_backend->count("GET", "/reports/tax"), tax ? 1 : 0);
        shoot(QString("reports-%1.png").arg(width));

        // A tap on the button (in this bare view the header's end can sit past the window's
        // edge, as it never does inside the shell).
        QVERIFY(QMetaObject::invokeMethod(item("periodButton_week"), "clicked"));
        QTRY_COMPARE(state->provider()->period(), QString("week"));
        state->stepPeriod(1);
        QTRY_VERIFY(!state->provider()->loading());
        QCOMPARE(state->provider()->period(), QString("month"));
        QTRY_VERIFY(shown("reportsHero"));
        click("reportsHero");
        QCOMPARE(m_navigator.locations.size(), 1);
        // The location is parsed and not compared as one text, because its from and to depend on
        // the day the test runs.
        const Location target = Location::parse(m_navigator.locations.first());
        QCOMPARE(target.path, QString("/reports/product-sales"));
        QCOMPARE(target.queryValue("period"), std::optional<QString>("month"));

        // The table of that range, then back.
        m_view.reset();
        // The table gets the range that the revenue card put in its address, so the two pages are
        // tested as a chain. The custom days are empty because "month" is a fixed period.
        QVERIFY(openPage("features/reports/screens/ReportProductSalesScreen.qml", width,
                         {{"from", *target.queryValue("from")},
                          {"to", *target.queryValue("to")},
                          {"period", "month"},
                          {"customFrom", ""},
                          {"customTo", ""}}));
        auto *table = m_view->rootObject()->property("pageState").value<ProductSalesState *>();
        table->setNavigator(&m_navigator);
        QTRY_VERIFY(!table->loading());
        QCOMPARE(table->mode(), QString("table"));
        QVERIFY(table->rowCount() >= 16);
        QVERIFY(shown("productSalesPager"));
        QVERIFY(item("productSalesTable")->width() >= 560);
        // The table does not shrink below 560. At 400 this branch runs, as 400 is under 624, and
        // the table is wider than the view itself; at 1280 the lower bound above is the whole
        // check.
        if (width < 560 + 64)
            QCOMPARE(item("productSalesTable")->width(), 560.0);
        shoot(QString("product-sales-%1.png").arg(width));
        // Tall enough for the whole page: the pager and the back link without scrolling.
        m_view->resize(width, 1600);
        // The resize is laid out later, so wait until the button has moved up into the taller view
        // before clicking it.
        QTRY_VERIFY(item("productSalesNext")->mapToScene(QPointF()).y() < 1500);
        // Past the double-click time of the hero's tap, so this tap counts on its own.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        click("productSalesNext");
        QCOMPARE(table->page(), 2);
        click("productSalesBack");
        // The link back has the period and two empty custom days; the table's from and to are left
        // out.
        QCOMPARE(m_navigator.locations.last(), QString("/reports?period=month&customFrom=&customTo="));
    }
};

QTEST_MAIN(TestReportViews)
#include "test_report_views.moc"
