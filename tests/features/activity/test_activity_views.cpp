// The activity page as a person uses it, offscreen over a scripted back-end: the rules of the
// filter controls and the rows as tables, the layout at its widths, the controls reaching the
// provider as requests, the filter sheet and its marker, the empty state and the search box
// after a reset, and where a tap leads.
#include "api_fixture.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "list_screen_rig.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/activity_styles.h"
#include "features/activity/providers/activity_provider.h"
#include "features/activity/screens/activity_screen_state.h"
#include "features/activity/widgets/activity_filters.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQmlContext>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QQuickView>
#include <QTest>

#include <functional>
#include <QUrlQuery>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds a sale whose receipt number comes from its id, so "s1" gives "R-s1" and the row title
// "#R-s1". Amount, method and time are fixed, which leaves id and status as the only differences
// between test rows.
QJsonObject saleJson(const QString &id, const QString &status = QStringLiteral("COMPLETED"))
{
    return QJsonObject{{"id", id},
                       {"receiptNumber", "R-" + id},
                       {"total", 250},
                       {"paymentMethod", "CASH"},
                       {"status", status},
                       {"createdAt", "2025-03-15T08:00:00.000Z"}};
}

// The default reason is a JSON null, so the key is present but holds no value; the row without a
// reason relies on that. The id comes from the product name, so two adjustments of one product
// would share it.
QJsonObject adjustmentJson(const QString &product, const QJsonValue &reason = QJsonValue())
{
    return QJsonObject{{"id", "adj-" + product},
                       {"productName", product},
                       {"type", "DAMAGE"},
                       {"quantity", -2},
                       {"reason", reason},
                       {"createdAt", "2025-03-15T08:00:00.000Z"}};
}

// The first shown item of that name below root (the wide and the narrow layout hold the same names).
QQuickItem *shownIn(QQuickItem *root, const QString &name)
{
    // A queue walked level by level, so of two shown items with the same name the one nearer the
    // root is returned.
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        // A hidden item is dropped with its whole subtree. Nothing is lost, as isVisible() is also
        // false for the children of a hidden parent. A hidden root therefore gives null.
        if (!item->isVisible())
            continue;
        // The root itself never matches, so a search inside an item cannot return that item.
        if (item != root && item->objectName() == name)
            return item;
        pending.append(item->childItems());
    }
    return nullptr;
}

// Maps the item's own rectangle to scene coordinates, so edges of items with different parents can
// be compared directly.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Wraps rows in the paged answer. The total counts only the rows given, also when more pages are
// claimed: the feed of serve() answers total 3 with totalPages 2.
FakeResponse pageOf(const QJsonArray &rows, int totalPages = 1)
{
    return FakeResponse::json(QJsonObject{{"data", rows}, {"total", rows.size()}, {"totalPages", totalPages}});
}

// Takes the row by value, so the caller's object stays without the feed type and the same builder
// serves both the feed and the list endpoints.
QJsonObject feedRow(QJsonObject row, const char *type)
{
    row.insert("feedType", QLatin1String(type));
    return row;
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so each row gets its own back-end, app
// state and page. The test functions then follow one pattern: load() a width, act through clicks
// or the provider, settle(), and check the items, the provider or the recorded requests.
class TestActivityViews : public ScreenTest {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    // Owned here but also reachable through AppStateProvider::shared state, so cleanup() must
    // withdraw the shared pointer before this is destroyed.
    std::unique_ptr<AppStateProvider> m_appState;
    // Collects the targets of taps instead of leaving the page. It outlives the single test, which
    // is why init() empties its list.
    RecordingNavigator m_navigator{QStringLiteral("/activity")};

    // Valid only between init() and cleanup(), as the back-end does not exist outside them.
    FakeBackend &backend() { return *m_backend; }

    // The default answers for every test. A test that needs another answer registers the same
    // method and path again, before or after load().
    void serve()
    {
        // One row of each feed type, in a fixed order: tile 0 is the sale s1, which navigation()
        // taps. The two pages are what makes the pager appear in layoutByWidth().
        backend().on("GET", "/activity/feed",
                     pageOf({feedRow(saleJson("s1"), "sale"), feedRow(adjustmentJson("Salt 1+1 kg"), "adjustment"),
                             feedRow(QJsonObject{{"id", "tx-1"}, {"customerName", "Rina"}, {"type", "PAYMENT"}, {"amount", 50},
                                                 {"createdAt", "2025-03-15T08:00:00.000Z"}},
                                     "customer")},
                            2));
        // The second sale is voided, so activitySaleRow1 is the voided row wherever a test names
        // it.
        backend().on("GET", "/sales", pageOf({saleJson("s1"), saleJson("s2", "VOIDED")}));
        // The product name holds spaces and a plus sign on purpose: navigation() checks how they
        // are encoded in the inventory address.
        backend().on("GET", "/activity/stock-adjustments", pageOf({adjustmentJson("Salt 1+1 kg", "Wet")}));
        backend().on("GET", "/activity/customer-transactions",
                     pageOf({QJsonObject{{"id", "tx-1"}, {"customerName", "Rina"}, {"type", "CREDIT"}, {"amount", 250},
                                         {"createdAt", "2025-03-15T08:00:00.000Z"}}}));
        // The event carries the id s9, unlike the ids of the sales list, so the target of a
        // discount row cannot be mistaken for that of a sale row.
        backend().on("GET", "/activity/sale-events",
                     pageOf({QJsonObject{{"id", "s9"}, {"receiptNumber", "R-9"}, {"type", "DISCOUNT"},
                                         {"discount", 15}, {"discountPercent", 15}}}));
        // Zero alerts make the alerts tile emerald, which layoutByWidth() expects on the fresh
        // page.
        backend().on("GET", "/activity/insights",
                     FakeResponse::json(QJsonObject{{"totalSalesToday", 1200}, {"movementsToday", 4}, {"alertsToday", 0}}));
    }
    // Opens the page and waits for its first load, at most five seconds for the wait. It returns
    // false instead of failing, so callers wrap it in QVERIFY. A load answered with an error also
    // counts as finished: errorsAndStoreSwitch() depends on that.
    bool load(int width)
    {
        if (!openPage("features/activity/screens/ActivityScreen.qml", width))
            return false;
        // The state belongs to the opened page, so the navigator can only be handed over now, and
        // it must be there before the first tap.
        state()->setNavigator(&m_navigator);
        // Both conditions are needed: loading() alone is also false before the first load has
        // begun.
        return QTest::qWaitFor([this] { return provider()->hasLoaded() && !provider()->loading(); }, 5000);
    }
    ActivityScreenState *state() const { return pageState<ActivityScreenState>(); }
    ActivityProvider *provider() const { return state()->provider(); }
    // Lets a layout that just changed settle first: the row may still be moving into place.
    void tap(const QString &name)
    {
        QTest::qWait(100);
        click(name);
    }
    // Waits for the provider only, not for the items built from its data, so callers follow it
    // with QTRY_VERIFY on the row they need. A failure here leaves this helper and marks the test
    // failed, but the caller's next line still runs.
    void settle()
    {
        QVERIFY(QTest::qWaitFor([this] { return !provider()->loading(); }, 5000));
    }

private slots:
    // Runs once, before the first test. Tests that switch to Arabic must therefore put English
    // back themselves.
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        // Client and cache are shared by the whole process. Clearing them first keeps answers of
        // the previous test from being shown in place of a request to the new back-end.
        ApiClient::resetForTests();
        ApiCacheManager::instance().clear();
        m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        // Must be in place before a test opens the page; errorsAndStoreSwitch() later bumps the
        // store generation on this very object.
        AppStateProvider::setShared(m_appState.get());
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        // The address can be read only once the back-end has started, hence the check of start()
        // just before.
        ApiClient::client().setBaseUrl(QUrl(m_backend->baseUrl()));
        ApiClient::initialize([] {});
        ApiFixture::signInAs("OWNER");
        m_navigator.visited.clear();
        serve();
    }

    void cleanup()
    {
        // The page goes first, while the back-end, the client and the app state it works with
        // still exist.
        m_view.reset();
        // Lets the event loop run, so that work left over from the closed page is handled before
        // the back-end disappears.
        QTest::qWait(50);
        m_backend.reset();
        ApiClient::resetForTests();
        ApiCacheManager::instance().clear();
        // Withdrawn before the object is destroyed, or the shared pointer would be left dangling.
        AppStateProvider::setShared(nullptr);
        m_appState.reset();
    }

    // The meaning of "other" depends on the rule: the current filter for "chip", the place
    // ("inline" or "sheet") for "layout", the chip's index for "chipLabel", and nothing for the
    // rest.
    void filterRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("expected");
        QTest::newRow("status of SALE") << "status" << "SALE" << "" << "SALE";
        QTest::newRow("status of COMPLETED") << "status" << "COMPLETED" << "" << "SALE";
        QTest::newRow("status of VOIDED") << "status" << "VOIDED" << "" << "RETURN";
        // CREDIT is a type of the customers tab. The status select has no such option and falls
        // back to "all".
        QTest::newRow("status it cannot show") << "status" << "CREDIT" << "" << "all";
        QTest::newRow("chip COMPLETED under SALE") << "chip" << "COMPLETED" << "SALE" << "true";
        QTest::newRow("chip VOIDED under RETURN") << "chip" << "VOIDED" << "RETURN" << "true";
        // The mapping goes one way. The filter RETURN lights the chip VOIDED, as the row above
        // shows, but the filter VOIDED does not light a chip RETURN.
        QTest::newRow("chip SALE is no chip of COMPLETED") << "chip" << "RETURN" << "VOIDED" << "false";
        QTest::newRow("chip equal") << "chip" << "DAMAGE" << "DAMAGE" << "true";
        // An unknown tab falls back to the label of the first one instead of an empty text.
        QTest::newRow("unknown tab's label") << "tab" << "elsewhere" << "" << "All";
        QTest::newRow("customers tab label") << "tab" << "customers" << "" << "Customers";
        QTest::newRow("second control, all") << "second" << "all" << "" << "chips";
        QTest::newRow("second control, customers") << "second" << "customers" << "" << "customerChips";
        QTest::newRow("second control, discounts") << "second" << "discounts" << "" << "status";
        // Inline, the chips of the stock tab scroll while those of the customers tab fit in a
        // plain row; in the sheet they wrap.
        QTest::newRow("chips inline, stock") << "layout" << "stock" << "inline" << "scrollingRow";
        QTest::newRow("chips inline, customers") << "layout" << "customers" << "inline" << "row";
        QTest::newRow("chips in the sheet") << "layout" << "customers" << "sheet" << "wrap";
        QTest::newRow("caption, customers") << "caption" << "customers" << "" << "Customers";
        QTest::newRow("caption, sales") << "caption" << "sales" << "" << "Status";
        QTest::newRow("caption, discounts") << "caption" << "discounts" << "" << "Stock";
        // Index 1 in both rows: the same position holds another chip on each tab, since every tab
        // has its own chip list.
        QTest::newRow("customer chip label") << "chipLabel" << "customers" << "1" << "CREDIT SALE";
        QTest::newRow("stock chip label") << "chipLabel" << "stock" << "1" << "COMPLETED";
        QTest::newRow("select of an unknown value") << "select" << "lastYear" << "" << "All";
        QTest::newRow("select of a known value") << "select" << "thisWeek" << "" << "This week";
    }

    void filterRules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, input);
        QFETCH(QString, other);
        QFETCH(QString, expected);
        // Each result is turned into a string, booleans as "true" and "false", so one table and
        // one comparison serve all the rules.
        QString got;
        if (rule == "status")
            got = activity::statusValue(input);
        else if (rule == "chip")
            got = activity::chipSelected(input, other) ? "true" : "false";
        else if (rule == "tab")
            got = activity::tabLabel(input);
        else if (rule == "second")
            got = activity::secondControl(input);
        else if (rule == "layout")
            got = activity::chipLayout(input, other == "sheet");
        else if (rule == "caption")
            got = activity::secondCaption(input);
        else if (rule == "chipLabel")
            got = activity::typeChips(input).value(other.toInt()).toMap().value("label").toString();
        else
            got = activity::selectLabel(activity::dateOptions(), input);
        QCOMPARE(got, expected);
    }

    // Each row lists only the keys it is about; the rest of the face is not compared. A colour
    // written as 0x2563EB is opaque, as QColor ignores the alpha part of such a value.
    void rowFaces_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("completed sale")
            << "sale" << saleJson("s1") << "en"
            << QVariantMap{{"badge", "Completed"}, {"struck", false}, {"chip", "CASH"}, {"title", "#R-s1"},
                           {"color", QColor(0x2563EB)}, {"titleColor", QColor(0x0F172A)}};
        // A voided row is drawn through the saturation matrix: every colour of it, not the row's
        // opacity (which would let the list behind show through).
        const auto grey = [](QColor c) { return filteredColor(c, saturationMatrix()); };
        // The figure has an opacity of its own, 0.6, besides the filtered colours. The expected
        // greys are computed with the same matrix the page uses, so they follow a change of it.
        QTest::newRow("voided sale")
            << "sale" << saleJson("s2", "VOIDED") << "en"
            << QVariantMap{{"badge", "Voided"}, {"struck", true}, {"voided", true}, {"figureOpacity", 0.6},
                           {"color", grey(QColor(0xF43F5E))}, {"figureColor", grey(QColor(0xF43F5E))},
                           {"badgeColor", grey(QColor(0xF43F5E))}, {"titleColor", grey(QColor(0x0F172A))},
                           {"captionColor", grey(QColor(0x64748B))}};
        QJsonObject oddMethod = saleJson("s3");
        oddMethod.insert("paymentMethod", "Nagad");
        // A method without a label of its own is shown as its own text in capitals.
        QTest::newRow("method without a label") << "sale" << oddMethod << "en" << QVariantMap{{"chip", "NAGAD"}};
        // The null reason must become an empty note, and the quantity -2 keeps its sign in the
        // figure.
        QTest::newRow("stock without reason")
            << "stock" << adjustmentJson("Salt") << "en"
            << QVariantMap{{"note", ""}, {"figure", "-2"}, {"badge", "Damage"}, {"action", "VIEW PRODUCT"}};
        QTest::newRow("stock with reason") << "stock" << adjustmentJson("Salt", "Wet") << "en"
                                           << QVariantMap{{"note", "Wet"}};
        QTest::newRow("credit") << "customer"
                                << QJsonObject{{"id", "tx-1"}, {"customerName", "Rina"}, {"type", "CREDIT"}, {"amount", 250}, {"createdAt", "2025-03-15T08:00:00.000Z"}}
                                << "en" << QVariantMap{{"figure", "-৳250.00"}, {"figureColor", QColor(0xE11D48)}};
        QTest::newRow("payment") << "customer"
                                 << QJsonObject{{"id", "tx-1"}, {"customerName", "Rina"}, {"type", "PAYMENT"}, {"amount", 250}, {"createdAt", "2025-03-15T08:00:00.000Z"}}
                                 << "en" << QVariantMap{{"figureColor", QColor(0x059669)}};
        // Three absent fields, three fallbacks: no percent leaves the second figure empty, no user
        // shows a dash, and no type is taken as a discount.
        QTest::newRow("discount without percent or user")
            << "discount" << QJsonObject{{"id", "s9"}, {"receiptNumber", "R-9"}, {"discount", 15}, {"createdAt", "2025-03-15T08:00:00.000Z"}} << "en"
            << QVariantMap{{"subFigure", ""}, {"byUser", "—"}, {"badge", "Discount"}};
        QTest::newRow("discount of 15 %")
            << "discount"
            << QJsonObject{{"id", "s9"}, {"receiptNumber", "R-9"}, {"discount", 15}, {"discountPercent", 15},
                           {"userName", "Mita"}, {"createdAt", "2025-03-15T08:00:00.000Z"}}
            << "en" << QVariantMap{{"subFigure", "15%"}, {"byUser", "Mita"}};
        QTest::newRow("void") << "discount" << QJsonObject{{"id", "s9"}, {"receiptNumber", "R-9"}, {"type", "VOID"}, {"createdAt", "2025-03-15T08:00:00.000Z"}}
                              << "en" << QVariantMap{{"badge", "Void"}, {"figureColor", QColor(0xE11D48)}};
        // The expected map is empty, so the loop in rowFaces() compares nothing and only the digit
        // check after it applies.
        QTest::newRow("Bengali digits") << "stock" << adjustmentJson("Salt") << "bn" << QVariantMap{};
    }

    // Each record goes through the fromJson() of its model first, so the table covers the reading
    // of absent and null fields as well as the face made from them.
    void rowFaces()
    {
        QFETCH(QString, kind);
        QFETCH(QJsonObject, record);
        QFETCH(QString, language);
        QFETCH(QVariantMap, expected);
        QVariantMap face;
        if (kind == "sale")
            face = activity::saleRowFace(Sale::fromJson(record), language);
        else if (kind == "stock")
            face = activity::adjustmentRowFace(StockAdjustment::fromJson(record), language);
        else if (kind == "customer")
            face = activity::customerRowFace(activity::CustomerTransaction::fromJson(record), language);
        else
            face = activity::discountRowFace(SaleEvent::fromJson(record), language);
        // Goes over the expected keys, not those of the face. A key missing from the face yields
        // an invalid value and fails the comparison.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // For customers only the leading minus of the figure is checked, not the amount or the
            // currency sign. A payment's figure is not listed in its row, so it never gets here.
            if (it.key() == "figure" && kind == "customer") // the currency form of the formatter
                QVERIFY2(face.value("figure").toString().startsWith('-'), qPrintable(face.value("figure").toString()));
            else
                QCOMPARE(face.value(it.key()), it.value());
        }
        if (language == "bn")
            QVERIFY(!face.value("caption").toString().contains('2')); // Bengali digits throughout
    }

    void insightTiles_data()
    {
        QTest::addColumn<int>("alerts");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("hint");
        QTest::newRow("none") << 0 << "emerald" << "customers.badgeAllClear";
        QTest::newRow("one") << 1 << "rose" << "customers.badgeActionRequired";
        // Only a count above zero raises the alarm: -3 is treated like 0 and shows all clear.
        QTest::newRow("negative from a faulty server") << -3 << "emerald" << "customers.badgeAllClear";
    }

    void insightTiles()
    {
        QFETCH(int, alerts);
        QFETCH(QString, tone);
        QFETCH(QString, hint);
        const QVariantMap tiles = activity::insightTiles(1520.5, 7, alerts, "en");
        QCOMPARE(tiles.value("alertsTone").toString(), tone);
        // The table holds translation keys. The hint is compared with the text of the loaded
        // language, English here.
        QCOMPARE(tiles.value("alertsHint").toString(), text(hint.toLatin1().constData()));
        QCOMPARE(tiles.value("movementsValue").toString(), QStringLiteral("7"));
        // The language argument alone decides the digits: the loaded translations are still
        // English, yet 7 becomes the Bengali digit.
        const QVariantMap bengali = activity::insightTiles(1520.5, 7, alerts, "bn");
        QCOMPARE(bengali.value("movementsValue").toString(), QStringLiteral("৭"));
    }

    void timelineAndTargets()
    {
        // Each pair takes the last pixel of one band and the first of the next: 639 gives one
        // column, 640 two, 1024 three, 1280 four. The gap changes at 768 instead, which is no
        // column limit.
        QCOMPARE(activity::timelineColumns(639), 1);
        QCOMPARE(activity::timelineColumns(640), 2);
        QCOMPARE(activity::timelineColumns(1023), 2);
        QCOMPARE(activity::timelineColumns(1024), 3);
        QCOMPARE(activity::timelineColumns(1279), 3);
        QCOMPARE(activity::timelineColumns(1280), 4);
        QCOMPARE(activity::timelineGap(767), 16);
        QCOMPARE(activity::timelineGap(768), 20);
        // The plus sign must become %2B, since a bare plus in a query may be read as a space. The
        // ampersand, hash and question mark below would otherwise end the value or the query.
        QCOMPARE(activity::productTarget("Salt 1+1 kg"), QStringLiteral("/inventory?q=Salt%201%2B1%20kg"));
        QCOMPARE(activity::productTarget("A&B #1?"), QStringLiteral("/inventory?q=A%26B%20%231%3F"));
        // An encoded slash keeps the id within one path segment; unencoded, "a/b" would read as
        // two.
        QCOMPARE(activity::saleTarget("a/b"), QStringLiteral("/sales/a%2Fb"));
    }

    // Both sides of 768 and 1024, where the layout switches, plus 639 for a single column and 1280
    // for four.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("639") << 639;
        QTest::newRow("767") << 767;
        QTest::newRow("768") << 768;
        QTest::newRow("1023") << 1023;
        QTest::newRow("1024") << 1024;
        QTest::newRow("1280") << 1280;
    }

    void layoutByWidth()
    {
        QFETCH(int, width);
        QVERIFY(load(width));
        // The two switches of the page: from 768 the filters stand inline and the rows get their
        // header, from 1024 the refresh button appears.
        const bool tablet = width >= 768;
        const bool desktop = width >= 1024;
        QCOMPARE(shown("activityFilterButton"), !tablet);
        QCOMPARE(shown("activityInlineFilterContent"), tablet);
        QCOMPARE(shown("activityRefresh"), desktop);
        // Refreshing has one way per width: the indicator is tied to a flickable below 1024, where
        // the button is hidden, and to none from there on.
        QCOMPARE(item("appRefreshIndicator")->property("flickable").value<QObject *>() != nullptr, !desktop);
        QCOMPARE(item("activitySearch")->height(), tablet ? 56.0 : 48.0);
        QCOMPARE(item("activityTabs")->height(), tablet ? 56.0 : 48.0);
        // The fresh page: today's figures and the feed's three cards, the alerts tile all clear.
        QTRY_VERIFY(shown("activityTile2"));
        QCOMPARE(item("activityAlerts")->property("tone").toString(), QStringLiteral("emerald"));
        QCOMPARE(item("activityTimeline")->property("columns").toInt(), activity::timelineColumns(width));
        // Each feed card's time is read whole, whatever the columns leave it.
        QList<QQuickItem *> times;
        // All cards use the same object name, so a search by name would check one of them only.
        // The lambda is held in a std::function because it calls itself.
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *at) {
            if (at->objectName() == QLatin1String("feedCardTime") && at->isVisible())
                times.append(at);
            for (QQuickItem *child : at->childItems())
                collect(child);
        };
        collect(item("activityTimeline"));
        // Without this the loop below would pass with no time checked at all.
        QVERIFY(!times.isEmpty());
        for (QQuickItem *time : times)
            QVERIFY2(!time->property("truncated").toBool(), qPrintable(time->property("text").toString()));
        shoot(QStringLiteral("activity-feed-%1.png").arg(width));
        // The scripted feed claims two pages; the sales list further down has one, so its pager
        // must be gone.
        QVERIFY(shown("activityPager"));
        // The dot is on from the start, because the page opens with a date filter other than
        // "all". On the wide layouts the && stops before looking at it.
        QCOMPARE(shown("activityFilterButton") && item("activeFilterDot")->isVisible(), !tablet);
        // A list tab: the header from 768, and rows in the wide layout exactly from there.
        provider()->setActiveTab("sales");
        settle();
        // Waits for the second row, so both sales are laid out before the first one is examined.
        QTRY_VERIFY(shown("activitySaleRow1"));
        QCOMPARE(shown("activityListHeader"), tablet);
        // Looked up with findItem() because the wide layout must exist but be hidden below 768;
        // shownIn() would return null for it.
        QCOMPARE(findItem(item("activitySaleRow0"), "activityRowWide")->isVisible(), tablet);
        QVERIFY(!shown("activityPager"));
        shoot(QStringLiteral("activity-sales-%1.png").arg(width));
    }

    // Every control is a request: tabs, the status select, the chips; a choice in the status
    // select shows on the stock tab's chips.
    void controlsDriveTheProvider()
    {
        // At 1280 the controls stand inline, so they can be clicked without opening the sheet.
        QVERIFY(load(1280));
        click("activityTab_sales");
        settle();
        QCOMPARE(provider()->activeTab(), QStringLiteral("sales"));
        click("activityStatusSelect");
        QTRY_VERIFY(shown("activityFilterOption_SALE"));
        click("activityFilterOption_SALE");
        settle();
        QCOMPARE(provider()->typeFilter(), QStringLiteral("SALE"));
        // The provider keeps SALE while the request carries COMPLETED: the value is translated on
        // its way to the server.
        QVERIFY(QUrlQuery(backend().requestsTo("GET", "/sales").last().query).queryItemValue("status") == "COMPLETED");
        click("activityTab_stock");
        settle();
        // The filter survives the change of tab. SALE lights the COMPLETED chip here through the
        // rule tested by "chip COMPLETED under SALE".
        QTRY_VERIFY(shown("activityChip_COMPLETED"));
        QCOMPARE(item("activityChip_COMPLETED")->property("selected").toBool(), true);
        QCOMPARE(item("activityChip_VOIDED")->property("selected").toBool(), false);
        click("activityChip_DAMAGE");
        settle();
        // On the stock tab the choice travels as "type", where the sales tab sent "status".
        QCOMPARE(backend().requestsTo("GET", "/activity/stock-adjustments").last().query.queryItemValue("type"),
                 QStringLiteral("DAMAGE"));
        // The status select of the discounts tab shows "all" for a value it cannot show.
        provider()->setTypeFilter("CREDIT");
        click("activityTab_discounts");
        settle();
        QTRY_COMPARE(item("activityStatusSelect")->property("label").toString(),
                     text("sales.all"));
        QCOMPARE(provider()->typeFilter(), QStringLiteral("CREDIT"));
    }

    // The narrow sheet on the customers tab: its caption, wrapped chips, and the reset that
    // clears the date and closes the sheet.
    void filterSheet()
    {
        // Below 768 the filters are reached only through the button and its sheet.
        QVERIFY(load(400));
        provider()->setActiveTab("customers");
        settle();
        QVERIFY(item("activeFilterDot")->isVisible());
        click("activityFilterButton");
        QObject *sheet = popup("appFilterSheet");
        // The popup lookup may give null, so the pointer is tested before its property is read.
        QTRY_VERIFY(sheet && sheet->property("opened").toBool());
        QTRY_VERIFY(shown("activitySecondCaption"));
        QCOMPARE(item("activitySecondCaption")->property("text").toString(), text("customers.title"));
        QVERIFY(shown("activityChipsWrap"));
        click("activityChip_PAYMENT");
        settle();
        // Choosing a chip applies at once and leaves the sheet open; only the reset closes it.
        QVERIFY(sheet->property("opened").toBool());
        QCOMPARE(provider()->typeFilter(), QStringLiteral("PAYMENT"));
        shoot("activity-sheet-400.png");
        click("activityResetFilters");
        // Waits for the sheet to be gone from view, not only for its closing to begin.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // The reset goes to "all", not back to the date filter the page opened with, and so the
        // dot disappears too.
        QCOMPARE(provider()->dateFilter(), QStringLiteral("all"));
        QTRY_VERIFY(!item("activeFilterDot")->isVisible());
    }

    // Nothing matches: the fixed text and the button; the button and the sheet's reset empty the
    // box, and a keystroke still pending never brings the old search back.
    void emptySearchAndTheBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("show all activity") << "button";
        QTest::newRow("the sheet's reset") << "sheet";
    }

    void emptySearchAndTheBox()
    {
        QFETCH(QString, how);
        // The sheet exists only on the narrow layout, so the way of resetting decides the width.
        QVERIFY(load(how == "sheet" ? 400 : 1280));
        // Registered after the first load and decided per request: any search finds nothing, with
        // zero pages, and a feed without a search holds one sale.
        backend().on("GET", "/activity/feed", [](const RecordedRequest &request) {
            return request.query.hasQueryItem("search") ? pageOf({}, 0) : pageOf({feedRow(saleJson("s1"), "sale")});
        });
        QQuickItem *input = item("searchInput");
        // Typed keys go to the item with focus, so the box must have it first.
        input->forceActiveFocus();
        type("abc");
        // The search follows the typing after a pause, so the provider has to be waited for.
        QTRY_COMPARE(provider()->search(), QStringLiteral("abc"));
        settle();
        QTRY_VERIFY(shown("activityEmpty"));
        QCOMPARE(item("activityEmptyDescription")->property("text").toString(),
                 QStringLiteral("No activity found matching your search."));
        QCOMPARE(item("activityEmptyTitle")->property("text").toString(), text("sales.noSales").toUpper());
        // Leaves "abcd" in the box with its search still pending. This is the keystroke that must
        // not fire after the reset.
        type("d");
        // The feed without a search was loaded at the start. With the cache emptied, the reset has
        // to ask the back-end again, which is what gets counted below.
        ApiCacheManager::instance().clear();
        // Requests from this index on belong to the time after the reset; the sheet's branch moves
        // the mark up once the sheet is open.
        qsizetype before = backend().requestsTo("GET", "/activity/feed").size();
        if (how == "button") {
            click("activityShowAll");
        } else {
            click("activityFilterButton");
            QObject *sheet = popup("appFilterSheet");
            QTRY_VERIFY(sheet && sheet->property("opened").toBool());
            // The sheet may take longer to open than the keystroke's pause on a busy machine:
            // the typed text is then searched before the reset, which is right.
            before = backend().requestsTo("GET", "/activity/feed").size();
            click("activityResetFilters");
        }
        QTRY_COMPARE(input->property("text").toString(), QString());
        // Gives the pending keystroke time to fire, so that a search coming back would be seen.
        QTest::qWait(600);
        QCOMPARE(provider()->search(), QString());
        const QList<RecordedRequest> gets = backend().requestsTo("GET", "/activity/feed");
        // At least one new request must exist, or the loop below would check nothing.
        QVERIFY(gets.size() > before);
        for (qsizetype i = before; i < gets.size(); ++i)
            QVERIFY2(!gets[i].query.hasQueryItem("search"), qPrintable(gets[i].query.toString()));
        settle();
        QTRY_VERIFY(shown("activityTile0"));
    }

    // Taps lead to the sale, the inventory searched for the product, and the customers.
    void navigation()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("activityTile0"));
        // Tile 0 is the sale s1. The taps leave the page open, since the navigator only records
        // them, so the tabs can be visited in turn.
        tap("activityTile0");
        provider()->setActiveTab("stock");
        settle();
        QTRY_VERIFY(shown("activityAdjustmentRow0"));
        tap("activityAdjustmentRow0");
        provider()->setActiveTab("customers");
        settle();
        QTRY_VERIFY(shown("activityCustomerRow0"));
        tap("activityCustomerRow0");
        provider()->setActiveTab("discounts");
        settle();
        QTRY_VERIFY(shown("activityDiscountRow0"));
        tap("activityDiscountRow0");
        // One target for each tap, checked before the list is indexed. The targets come in the
        // order of the taps.
        QVERIFY2(m_navigator.visited.size() == 4, qPrintable(m_navigator.visited.join(' ')));
        QVERIFY(m_navigator.visited[0].startsWith("/sales/s1?returnTo="));
        // The inventory address already has a query, so returnTo is joined with an ampersand; the
        // others start their query with it. Its value is left out of the checks.
        QVERIFY(m_navigator.visited[1].startsWith("/inventory?q=Salt%201%2B1%20kg&returnTo="));
        QVERIFY(m_navigator.visited[2].startsWith("/customers?returnTo="));
        QVERIFY(m_navigator.visited[3].startsWith("/sales/s9?returnTo="));
    }

    // Right to left (Arabic), at both sides of the row breakpoint: the identity on the right,
    // the action on the left with its chevron mirrored, texts set from the right edge of their
    // column; receipt numbers and amounts still read left to right.
    void rowsRightToLeft_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("row");
        // Two widths by four tabs, eight rows. The sales case takes row 1, the voided sale, so the
        // struck and filtered face is mirrored too.
        for (const int width : {767, 768}) {
            const QByteArray at = QByteArray::number(width);
            QTest::newRow("sale " + at) << width << "sales" << "activitySaleRow1";
            QTest::newRow("stock " + at) << width << "stock" << "activityAdjustmentRow0";
            QTest::newRow("customer " + at) << width << "customers" << "activityCustomerRow0";
            QTest::newRow("discount " + at) << width << "discounts" << "activityDiscountRow0";
        }
    }

    void rowsRightToLeft()
    {
        QFETCH(int, width);
        QFETCH(QString, tab);
        QFETCH(QString, row);
        m_translator->loadLanguage(QStringLiteral("ar"), Translations::kDefaultDirectory);
        // Runs however the test ends, also when a QVERIFY returns early, so the next test finds
        // English again.
        const auto english = qScopeGuard([this] {
            m_translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        });
        QVERIFY(load(width));
        QQuickItem *root = m_view->rootObject();
        // LayoutMirroring is an attached property, and its name is resolved through the context of
        // the root. Inheritance is switched on first, so that enabling the mirroring reaches the
        // whole page.
        QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(true));
        provider()->setActiveTab(tab);
        settle();
        QTRY_VERIFY(shown(row));
        QQuickItem *rowItem = item(row);
        // A new row has no width until it is laid out, and its wide flag follows from the width;
        // reading positions earlier would measure an unfinished row.
        QTRY_VERIFY(rowItem->width() > 0 && rowItem->property("wide").toBool() == (width >= 768));
        QTest::qWait(50); // the layouts of the new rows settle
        const QRectF box = sceneRect(rowItem);
        // The row's side padding, wider in the wide layout; the edge checks below count from it.
        const qreal inset = width >= 768 ? 32 : 20;

        // Both layouts of a row hold these names, so only the shown one may be measured.
        QQuickItem *title = shownIn(rowItem, "activityRowTitle");
        QQuickItem *figure = shownIn(rowItem, "activityRowFigure");
        QQuickItem *badge = shownIn(rowItem, "activityRowBadge");
        QVERIFY(title && figure && badge);
        // Every text of a column starts at its right edge, whatever script it is written in.
        for (QQuickItem *text : {title, figure})
            QCOMPARE(text->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        // Numbers keep their own order: no right-to-left run, no direction mark put in them.
        for (QQuickItem *text : {title, figure}) {
            // The two characters are the right-to-left mark and the Arabic letter mark. Either
            // would be invisible on screen yet could reorder the digits and signs around it.
            const QString shownText = text->property("text").toString();
            QVERIFY2(!shownText.isRightToLeft() && !shownText.contains(QChar(0x200F)) && !shownText.contains(QChar(0x061C)),
                     qPrintable(shownText));
        }
        if (tab == "sales" || tab == "discounts")
            QVERIFY(title->property("text").toString().startsWith('#'));

        // The action: the round chevron on the left end (wide), or the text with its chevron on the
        // left (narrow), its arrow pointing left.
        QQuickItem *action = shownIn(rowItem, width >= 768 ? "activityRowChevron" : "activityRowAction");
        QVERIFY(action);
        QQuickItem *chevron = shownIn(action, "activityRowChevronIcon");
        QVERIFY(chevron);
        QVERIFY(chevron->property("mirrored").toBool());
        const QRectF actionBox = sceneRect(action);
        const QRectF titleBox = sceneRect(title);
        if (width >= 768)
            QVERIFY2(actionBox.right() < titleBox.left(), qPrintable(row));
        // Narrow stock and customer rows are left out: their action stands in the detail block at
        // the right, so it is not to the left of the badge.
        if (width >= 768 || tab == "sales" || tab == "discounts")
            QVERIFY2(actionBox.right() < sceneRect(badge).left(), qPrintable(row));
        // In the three branches the left inset is expected for wide rows and for narrow sales and
        // discounts. For a row from 100 to 867 with inset 32, for example, the action would start
        // at 132.
        if (width >= 768)
            QCOMPARE(actionBox.left(), box.left() + inset);
        else if (tab == "sales" || tab == "discounts")
            QCOMPARE(actionBox.left(), box.left() + inset);
        else // the detail block's pieces stand at the start edge, one under the other
            QCOMPARE(actionBox.right(), box.right() - inset);
        // The identity's icon box stands at the right end of the row.
        QQuickItem *identity = title->parentItem()->parentItem();
        QCOMPARE(sceneRect(identity).right(), box.right() - inset);
        // One pixel of overlap is allowed, for fractional widths.
        QVERIFY(sceneRect(identity->childItems().first()).left() > titleBox.right() - 1);
        shoot(QStringLiteral("activity-rtl-%1-%2.png").arg(tab).arg(width));
    }

    // The sales tile's icon stands at the start edge and its pill at the end, in either direction:
    // mirrored, the two swap sides and never cover each other.
    void insightTileBothDirections_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rightToLeft");
        for (const int width : {400, 1280}) {
            const QByteArray at = QByteArray::number(width);
            QTest::newRow("ltr " + at) << width << false;
            QTest::newRow("rtl " + at) << width << true;
        }
    }

    void insightTileBothDirections()
    {
        QFETCH(int, width);
        QFETCH(bool, rightToLeft);
        m_translator->loadLanguage(rightToLeft ? QStringLiteral("ar") : QStringLiteral("en"), Translations::kDefaultDirectory);
        const auto english = qScopeGuard([this] {
            m_translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        });
        QVERIFY(load(width));
        QQuickItem *root = m_view->rootObject();
        QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
        // Written in both cases, so left to right is set explicitly and not just assumed.
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(rightToLeft));
        QQuickItem *tile = item("activitySalesToday");
        QTRY_VERIFY(tile && tile->isVisible() && tile->width() > 0);
        QQuickItem *icon = shownIn(tile, "statHeroIcon");
        QQuickItem *pill = shownIn(tile, "statHeroPill");
        QVERIFY(icon && pill);
        // The content item leaves out the tile's padding, so icon and pill can be compared with
        // its edges exactly.
        const QRectF content = sceneRect(tile->property("contentItem").value<QQuickItem *>());
        // Retried, as the two may still overlap while the tile is being laid out. The edges are
        // read only after that.
        QTRY_VERIFY(!sceneRect(icon).intersects(sceneRect(pill)));
        const QRectF iconBox = sceneRect(icon);
        const QRectF pillBox = sceneRect(pill);
        if (rightToLeft) {
            QCOMPARE(iconBox.right(), content.right());
            QCOMPARE(pillBox.left(), content.left());
        } else {
            QCOMPARE(iconBox.left(), content.left());
            QCOMPARE(pillBox.right(), content.right());
        }
    }

    // On a narrow window the tabs scroll sideways: they open at their start, the first tab in view, in either
    // direction (mirrored, the start is the right end).
    void tabsOpenAtTheirStart_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }

    void tabsOpenAtTheirStart()
    {
        QFETCH(bool, rightToLeft);
        m_translator->loadLanguage(rightToLeft ? QStringLiteral("ar") : QStringLiteral("en"), Translations::kDefaultDirectory);
        const auto english = qScopeGuard([this] {
            m_translator->loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        });
        // Narrow enough for the tabs to overflow; the check on contentWidth below proves it, as
        // tabs that all fit would pass without testing anything.
        QVERIFY(load(360));
        QQuickItem *root = m_view->rootObject();
        QQmlProperty(root, "LayoutMirroring.childrenInherit", qmlContext(root)).write(true);
        QVERIFY(QQmlProperty(root, "LayoutMirroring.enabled", qmlContext(root)).write(rightToLeft));
        QQuickItem *flick = item("activityTabsFlick");
        QQuickItem *first = item("activityTab_all");
        QVERIFY(flick && first);
        QTRY_VERIFY(flick->property("contentWidth").toReal() > flick->width()); // it does scroll here
        // The whole first tab must lie within the view, not just a part of it. Scene rectangles
        // are compared, so one check serves both directions.
        QTRY_VERIFY2(sceneRect(flick).contains(sceneRect(first)),
                     qPrintable(QStringLiteral("contentX %1").arg(flick->property("contentX").toReal())));
    }

    // A failing first load shows the error view; a store switch empties the page and loads again.
    void errorsAndStoreSwitch()
    {
        // Registered before load(), so the very first request of the page fails.
        backend().on("GET", "/activity/feed", FakeResponse::error(500, "BOOM", "Feed down"));
        QVERIFY(load(1024));
        QTRY_VERIFY(shown("activityError"));
        // The recovery is put in place before the switch, so the reload it triggers finds a good
        // answer.
        backend().on("GET", "/activity/feed", pageOf({feedRow(saleJson("s1"), "sale")}));
        // Counted after the failed load, so the switch must add one request to it.
        const int before = backend().count("GET", "/activity/feed");
        m_appState->bumpStoreGeneration();
        QTRY_COMPARE(backend().count("GET", "/activity/feed"), before + 1);
        settle();
        QTRY_VERIFY(shown("activityTile0"));
        QVERIFY(!shown("activityError"));
    }
};

// Supplies main(), which creates the application and runs the private slots as tests. The moc file
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestActivityViews)
#include "test_activity_views.moc"
