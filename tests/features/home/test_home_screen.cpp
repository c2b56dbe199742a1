// The home page as a person meets it, offscreen over the demo shop with a real outbox on a
// temporary database: the sections by role and width, the body kept across token refreshes
// and rebuilt on a store switch, the refresh triggers (resume, reconnect, delivery, store
// generation, day-close sheet), the demo card, the quick-action tiles and their sheets, and the
// sweep and pulse under reduced motion.
#include "../../core/sync/sync_fixture.h"

#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sale_submitter.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_motion.h"
#include "core/widgets/app_toast.h"
#include "features/home/providers/home_provider.h"
#include "features/home/screens/home_body_state.h"
#include "features/home/widgets/demo_shop_card.h"
#include "features/home/widgets/quick_actions.h"
#include "features/home/widgets/today_hero.h"
#include "platform/motion_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "core/utils/shop_time.h"

#include "demo_session.h"
#include "fixtures.h"
#include "view_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

const QString kSecondStore = QStringLiteral("st-demo-second");

QCoro::Task<std::optional<bool>> answerSheet(std::optional<bool> result, int *opened)
{
    ++*opened;
    co_return result;
}

QCoro::Task<void> sheetOnCue(Completer<bool> cue, int *opened)
{
    ++*opened;
    co_await cue;
}

} // namespace

class TestHomeScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<DemoShopTill> m_till;
    std::unique_ptr<SaleSubmitter> m_submitter;
    std::unique_ptr<DemoSession> m_session;
    std::unique_ptr<MotionSettings> m_motion;
    std::unique_ptr<QQuickView> m_view;

    FakeBackend &backend() { return m_till->rig->backend; }

    void signIn(Role role, const QString &demoRole)
    {
        UserInfo user = demoUser(role, demoRole);
        user.name = "Rahim Uddin";
        StoreInfo main{kStore, "Demo Store", {}, {}, {}};
        StoreInfo second{kSecondStore, "Second Store", {}, {}, {}};
        QVERIFY(m_session->signIn(user, demoRole, {main, second}, kStore));
    }
    bool load(int width)
    {
        QStringList errors;
        m_view = showModuleView("features/home/screens/HomeScreen.qml", QSize(width, 800), &errors);
        if (!m_view) {
            qWarning() << errors;
            return false;
        }
        return QTest::qWaitFor([this] { return provider() && provider()->loaded() && !provider()->refreshing(); }, 8000);
    }
    QQuickItem *body() const { return m_view->rootObject()->property("body").value<QQuickItem *>(); }
    HomeBodyState *state() const
    {
        QQuickItem *b = body();
        return b ? b->property("bodyState").value<HomeBodyState *>() : nullptr;
    }
    HomeProvider *provider() const
    {
        HomeBodyState *s = state();
        return s ? s->provider() : nullptr;
    }
    int bodyCount() const { return m_view->rootObject()->property("bodyCount").toInt(); }
    QQuickItem *item(const QString &name) const { return findInWindow(*m_view, name); }
    bool shown(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    QStringList sectionsShown() const
    {
        QStringList out;
        for (const QVariant &column : state()->sections(m_view->width()))
            out << column.toStringList().join(',');
        return out;
    }
    void shoot(const QString &name) { saveShot(*m_view, name); }
    // Waits for every run started so far to end.
    void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!provider()->refreshing(), 8000);
    }

private slots:
    void initTestCase()
    {
        loadShippedFonts();
        m_translator = installEnglish();
    }

    void init()
    {
        m_till = std::make_unique<DemoShopTill>(kStore);
        OfflineServices::setConnectivity(&m_till->rig->connectivity);
        AppLifecycle::setShared(&m_till->rig->lifecycle);
        m_submitter = std::make_unique<SaleSubmitter>(*m_till->rig->db, *m_till->rig->engine);
        SaleSubmitter::setShared(m_submitter.get());
        m_session = std::make_unique<DemoSession>();
        m_motion = std::make_unique<MotionSettings>();
        AppMotion::instance().attach(m_motion.get());
        signIn(Role::owner, "OWNER");
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
    }

    void cleanup()
    {
        if (m_view && provider())
            settle();
        m_view.reset();
        QTest::qWait(0);
        AppMotion::instance().attach(nullptr);
        m_motion.reset();
        m_session.reset();
        SaleSubmitter::setShared(nullptr);
        m_submitter.reset();
        AppLifecycle::setShared(nullptr);
        m_till.reset();
    }

    void sectionsByRoleAndWidth_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("owner wide") << "OWNER" << 1100
                                    << QStringList{"todayHero,attention,topSellers", "quickActions,recent,lowStock"};
        QTest::newRow("owner narrow") << "OWNER" << 1000
                                      << QStringList{"todayHero,quickActions,attention,recent,lowStock,topSellers"};
        QTest::newRow("cashier") << "CASHIER" << 1280 << QStringList{"todayHeroLite,attention", "quickActions,recent"};
    }
    void sectionsByRoleAndWidth()
    {
        QFETCH(QString, role);
        QFETCH(int, width);
        if (role == "CASHIER")
            signIn(Role::cashier, "CASHIER");
        QVERIFY(load(width));
        QTEST(sectionsShown(), "columns");
        QCOMPARE(state()->isWide(width), width >= 1024);
        QVERIFY(shown(role == "OWNER" ? "todayHero" : "todayHeroLite"));
        QVERIFY(shown("quickActions"));
        QVERIFY(shown("attentionList"));
        QCOMPARE(shown("lowStockList"), role == "OWNER");
        QCOMPARE(shown("topSellers"), role == "OWNER");
        QVERIFY(!shown("demoShopCard")); // the demo shop has sales
        // The cards over the demo shop: the greeting by first name with the store pill, the
        // latest sales, and for the owner the products running low and the week's sellers.
        QQuickItem *greeting = item("homeGreetingTitle");
        QVERIFY(greeting && greeting->property("text").toString().endsWith(", Rahim"));
        QVERIFY(shown("greetingStorePill") && shown("greetingDatePill"));
        // The pills sit under the title, at their own width.
        QQuickItem *datePill = item("greetingDatePill");
        QVERIFY(datePill->width() > 40);
        QVERIFY(datePill->mapToItem(greeting, QPointF(0, 0)).y() >= greeting->height());
        QTRY_VERIFY(shown("recentSaleRow_0"));
        if (role == "OWNER") {
            QVERIFY(shown("lowStockRow_0"));
            QVERIFY(shown("topSellerRow_0"));
        } else {
            auto *lite = item("todayHeroLite")->property("liteState").value<QObject *>();
            QCOMPARE(lite->property("face").toString(), QString("sell"));
            // The demo's sales are dated back from now: just after the shop's midnight one is today's.
            const int sold = *provider()->todaySaleCount();
            QCOMPARE(lite->property("figureText").toString(),
                     sold == 1 ? QStringLiteral("1 sale") : QStringLiteral("%1 sales").arg(sold));
        }
        // The header's refresh only from 1024; pull-to-refresh below.
        QQuickItem *header = item("pageHeader");
        QVERIFY(header);
        QCOMPARE(header->property("hasRefresh").toBool(), width >= 1024);
        shoot(QStringLiteral("home-%1-%2.png").arg(role.toLower()).arg(width));
    }

    // A new shop (no sales yet): the demo card sits right under the today card.
    void demoCardForANewShop()
    {
        backend().on("GET", "/sales", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0}}));
        QVERIFY(load(400));
        QCOMPARE(sectionsShown().value(0).split(',').mid(0, 3),
                 (QStringList{"todayHero", "demo", "quickActions"}));
        shoot("home-new-shop-400.png");
        QTRY_VERIFY(shown("demoShopCard"));
    }

    void demoCardState()
    {
        RecordingUrlLauncher launcher;
        Preferences prefs;
        {
            DemoShopCardState card(prefs, &launcher, nullptr);
            QVERIFY(card.shown());
            card.open();
            QTRY_COMPARE(launcher.launched.size(), 1);
            QCOMPARE(launcher.launched.first().scheme(), QStringLiteral("https"));
            QCOMPARE(launcher.modes.first(), UrlLauncher::Mode::ExternalApplication);
            QCOMPARE(AppToast::instance().rowCount(), 0);
            launcher.answer = false;
            card.open();
            QTRY_COMPARE(AppToast::instance().rowCount(), 1);
            QSignalSpy hidden(&card, &DemoShopCardState::shownChanged);
            card.dismiss();
            QVERIFY(!card.shown());
            QCOMPARE(hidden.count(), 1);
            QCOMPARE(prefs.getBool(DemoShopCardState::kDismissedKey), std::optional<bool>(true));
        }
        // Later visits: gone for good. A value that is not a boolean counts as never closed.
        QVERIFY(!DemoShopCardState(prefs, &launcher, nullptr).shown());
        prefs.setString(DemoShopCardState::kDismissedKey, "yes");
        QVERIFY(DemoShopCardState(prefs, &launcher, nullptr).shown());
        // A store that cannot write keeps the card hidden for this page.
        TempDataDir dir;
        Preferences broken(dir.file("missing/folder/prefs.json")); // cannot be written
        broken.load();
        DemoShopCardState failing(broken, &launcher, nullptr);
        failing.dismiss();
        QVERIFY(!failing.shown());
        // No launcher: the error toast.
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
        DemoShopCardState none(prefs, nullptr, nullptr);
        none.open();
        QTRY_COMPARE(AppToast::instance().rowCount(), 1);
    }

    // The body follows the store only: a refreshed token keeps it without a reload, a store
    // switch makes a new body and provider.
    void keyedByTheActiveStore()
    {
        QVERIFY(load(1280));
        const int bodies = bodyCount();
        QPointer<HomeProvider> first(provider());
        backend().clearRequests();
        awaitTask(m_session->auth().refreshToken(DemoShop::token()));
        UserInfo edited = *m_session->auth().user();
        edited.name = "Rahim U.";
        awaitTask(m_session->auth().updateUser(edited));
        QTest::qWait(50);
        QCOMPARE(bodyCount(), bodies);
        QCOMPARE(provider(), first.data());
        QCOMPARE(backend().count("GET", "/reports/summary"), 0);

        // As start-up's store-switch hook does: the cached answers were the old store's.
        ApiCacheManager::instance().clear();
        awaitTask(m_session->auth().setActiveStore(kSecondStore));
        QTRY_COMPARE(bodyCount(), bodies + 1);
        QTRY_VERIFY(!first);
        QVERIFY(provider());
        QTRY_VERIFY(provider()->loaded());
        QVERIFY(backend().count("GET", "/reports/summary") >= 1);
    }

    // A store switch while the old store's loads are in flight: the old body and its provider
    // go at once, their late answers land nowhere, and the new store shows only its own.
    void aStoreSwitchDropsTheOldStoresLateAnswers()
    {
        QVERIFY(load(1280));
        // The old store's run asks first and is answered late; the new store's at once.
        auto asked = std::make_shared<int>(0);
        backend().on("GET", "/reports/summary", [asked](const RecordedRequest &) {
            if ((*asked)++ == 0)
                return FakeResponse::json(QJsonObject{{"totalRevenue", 777}, {"saleCount", 7}}).after(400);
            return FakeResponse::json(QJsonObject{{"totalRevenue", 5}, {"saleCount", 1}});
        });
        ApiCacheManager::instance().clear();
        QPointer<HomeProvider> old(provider());
        m_till->rig->lifecycle.resume();
        QVERIFY(old->refreshing());
        ApiCacheManager::instance().clear();
        awaitTask(m_session->auth().setActiveStore(kSecondStore));
        QTRY_VERIFY(!old);
        QTRY_VERIFY(provider() && provider()->loaded() && !provider()->refreshing());
        QTest::qWait(600); // the old store's answer has come and gone
        QCOMPARE(provider()->summary()->totalRevenue, 5.0);
    }

    void refreshTriggers()
    {
        QVERIFY(load(1280));
        HomeProvider *p = provider();
        int g = p->generation();

        m_till->rig->lifecycle.resume();
        QCOMPARE(p->generation(), ++g);
        settle();

        // Reconnect: only while a section is in error; equal results in a row count once.
        m_till->rig->connectivity.set({ConnectivityResult::Wifi});
        m_till->rig->connectivity.set({ConnectivityResult::Ethernet});
        QCOMPARE(p->generation(), g);

        // A delivered outbox row.
        const qint64 before = m_till->rig->engine->syncedCount();
        m_till->rig->addRow();
        m_till->rig->drain();
        QTRY_VERIFY(m_till->rig->engine->syncedCount() > before);
        QTRY_VERIFY(p->generation() > g);
        settle();
        g = p->generation();

        // The store generation: the first value is remembered, a change reloads after the frame.
        state()->setStoreGeneration(state()->storeGeneration() + 5);
        QCOMPARE(p->generation(), g);
        QTRY_COMPARE(p->generation(), g + 1);
        settle();
        g = p->generation();

        // The day-close sheet, then a reload once it has closed.
        int opened = 0;
        Completer<bool> cue;
        state()->setDayCloseSheet([cue, &opened](QObject *) { return sheetOnCue(cue, &opened); });
        state()->countDrawer();
        QCOMPARE(opened, 1);
        QTest::qWait(20);
        QCOMPARE(p->generation(), g);
        cue.complete(true);
        QTRY_COMPARE(p->generation(), g + 1);
        settle();
    }

    void reconnectReloadsASectionInError()
    {
        backend().on("GET", "/sales", FakeResponse::error(500, "BOOM", "down"));
        QVERIFY(load(1280));
        QVERIFY(provider()->recentError());
        const int g = provider()->generation();
        m_till->rig->connectivity.set({ConnectivityResult::None});
        QCOMPARE(provider()->generation(), g);
        m_till->rig->connectivity.set({ConnectivityResult::Wifi});
        QCOMPARE(provider()->generation(), g + 1);
        settle();
    }

    void queuedSalesRaiseTheTakingsAndTheUnsyncedRow()
    {
        QVERIFY(load(1280));
        auto *hero = item("todayHero")->property("heroState").value<TodayHeroState *>();
        QVERIFY(hero);
        const double before = provider()->summary()->totalRevenue;
        m_till->rig->connectivity.set({ConnectivityResult::None});
        m_till->rig->addRow();
        QTRY_COMPARE(provider()->pendingCount(), 1);
        QTRY_COMPARE(provider()->queuedShown().count, 1);
        TodayHeroInput in;
        in.summary = provider()->summary();
        in.queued = provider()->queuedShown();
        in.now = localNow(provider()->shopTz());
        in.windowWidth = 1280;
        QCOMPARE(todayHeroValues(in).takings, std::optional<double>(before + 10));
        QTRY_VERIFY(shown("attention_unsynced"));
        shoot("home-unsynced-1280.png");
    }

    void quickActionSheets_data()
    {
        QTest::addColumn<std::optional<bool>>("result");
        QTest::addColumn<int>("reloads");
        QTest::newRow("saved") << std::optional<bool>(true) << 1;
        QTest::newRow("not saved") << std::optional<bool>(false) << 0;
        QTest::newRow("dismissed") << std::optional<bool>() << 0;
    }
    void quickActionSheets()
    {
        QFETCH(std::optional<bool>, result);
        QFETCH(int, reloads);
        QVERIFY(load(1280));
        auto *quick = item("quickActions")->property("actionState").value<QuickActionsState *>();
        QVERIFY(quick);
        int opened = 0;
        QStringList visited;
        quick->setSheets({[&](QObject *) { return answerSheet(result, &opened); },
                          [&](QObject *) { return answerSheet(result, &opened); }});
        quick->setNavigation([&](const QString &p) { visited << "go " + p; },
                             [&](const QString &p) { visited << "return " + p; });
        const int g = provider()->generation();
        quick->tap("expense");
        quick->tap("receiveDue");
        QTRY_COMPARE(opened, 2);
        QTRY_COMPARE(provider()->generation(), g + 2 * reloads);
        settle();
        quick->tap("sell");
        quick->tap("purchase");
        quick->tap("product");
        QCOMPARE(visited, (QStringList{"go /pos", "return /purchases/new", "return /products/new"}));
        QSignalSpy closeDay(quick, &QuickActionsState::closeDayRequested);
        quick->tap("closeDay");
        QCOMPARE(closeDay.count(), 1);
        // Rows of three: owner's six tiles in two full rows.
        QCOMPARE(quick->rows().size(), 2);
    }

    void aCashiersTilesLeaveTheRowShort()
    {
        signIn(Role::cashier, "CASHIER");
        QVERIFY(load(400));
        auto *quick = item("quickActions")->property("actionState").value<QuickActionsState *>();
        const QVariantList rows = quick->rows();
        QCOMPARE(rows.size(), 1);
        const QVariantList row = rows.first().toList();
        QCOMPARE(row.size(), 3);
        QVERIFY(row.at(2).toMap().isEmpty());
        // A tile the role does not allow does nothing.
        QSignalSpy closeDay(quick, &QuickActionsState::closeDayRequested);
        quick->tap("closeDay");
        QCOMPARE(closeDay.count(), 0);
        shoot("home-cashier-400.png");
    }

    void reducedMotionStillsTheSweepAndThePulse()
    {
        QVERIFY(load(1280));
        QQuickItem *sell = item("quickAction_sell");
        QVERIFY(sell);
        QQuickItem *sweep = findItem(sell, "homeBorderSweep");
        QVERIFY(sweep && sweep->property("animating").toBool());
        QVERIFY(findItem(sell, "homeBorderSweepPainter")->isVisible());
        QQuickItem *receive = item("quickAction_receiveDue");
        QVERIFY(!findItem(receive, "homeBorderSweepPainter")->isVisible());

        m_motion->setReducedMotion(true);
        QTRY_VERIFY(!sweep->property("animating").toBool());
        QVERIFY(!findItem(sell, "homeBorderSweepPainter")->isVisible());
        m_motion->setReducedMotion(false);
        QTRY_VERIFY(sweep->property("animating").toBool());

        // A pulse on its own: running, then stopped at full opacity.
        QStringList errors;
        auto pulseView = loadModuleView("features/home/widgets/HomeSkeletonRows.qml", &errors);
        QVERIFY2(pulseView, qPrintable(errors.join('\n')));
        pulseView->resize(300, 200);
        pulseView->show();
        QQuickItem *pulse = pulseView->rootObject();
        QTRY_VERIFY(pulse->property("running").toBool());
        m_motion->setReducedMotion(true);
        QTRY_VERIFY(!pulse->property("running").toBool());
        QCOMPARE(pulse->property("phase").toDouble(), 0.0);
        QCOMPARE(pulse->property("implicitHeight").toDouble(), 3 * 48.0 + 2 * 10.0);
    }

    // A switch of language rewrites in place what the dashboard writes in C++: the greeting and the date, the tiles,
    // the takings card, the attention rows and the latest sales, in the language's words and digits.
    void aLanguageSwitchRewritesTheDashboard()
    {
        Translations translations(*m_till->prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("recentSaleRow_0"));
        QTRY_VERIFY(item("attentionLabel"));
        const auto textOf = [this](const QString &name, const QString &inner = QString()) {
            QQuickItem *found = item(name);
            if (found && !inner.isEmpty())
                found = findItem(found, inner);
            return found ? found->property("text").toString() : QString();
        };
        const QStringList names{"homeGreetingTitle", "greetingDatePill", "quickAction_sell", "todayHeroHeader",
                                "todayHeroTakings", "attentionLabel", "recentSaleTitle", "recentSaleAmount"};
        const QStringList inner{"", "greetingPillText", "quickActionLabel", "", "", "", "", ""};
        const auto texts = [&] {
            QStringList out;
            for (qsizetype i = 0; i < names.size(); ++i)
                out << textOf(names.at(i), inner.at(i));
            return out;
        };
        const QStringList english = texts();
        QVERIFY2(!english.contains(QString()), qPrintable(english.join(" | ")));
        QCOMPARE(english.at(2), QString("Sell"));
        const int bodies = bodyCount();

        QVERIFY(translations.setLocale(QStringLiteral("es")));
        QTRY_COMPARE(textOf("quickAction_sell", "quickActionLabel"), QString("Vender"));
        QVERIFY(textOf("todayHeroHeader").startsWith("CAJA DE HOY"));
        const QString greeting = textOf("homeGreetingTitle");
        QVERIFY2(greeting.startsWith("Buen") && greeting.endsWith(", Rahim"), qPrintable(greeting));
        const QStringList spanish = texts();
        for (const QString &name : QStringList{"homeGreetingTitle", "greetingDatePill", "attentionLabel", "recentSaleTitle"})
            QVERIFY2(spanish.at(names.indexOf(name)) != english.at(names.indexOf(name)), qPrintable(name));

        // Bengali writes its own digits: the amounts and the date follow too.
        QVERIFY(translations.setLocale(QStringLiteral("bn")));
        const QChar bengaliDigits[]{QChar(0x09E6), QChar(0x09EF)};
        const auto bengali = [&](const QString &text) {
            return std::any_of(text.begin(), text.end(),
                               [&](QChar c) { return c >= bengaliDigits[0] && c <= bengaliDigits[1]; });
        };
        QTRY_VERIFY(bengali(textOf("todayHeroTakings")));
        QVERIFY(bengali(textOf("greetingDatePill", "greetingPillText")));
        QVERIFY(bengali(textOf("recentSaleAmount")));

        // And back: the very texts of the start, on the same page.
        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QTRY_COMPARE(texts(), english);
        QCOMPARE(bodyCount(), bodies);
    }

    void heroAtTheBreakpoint_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("layout");
        QTest::newRow("767") << 767 << "compact";
        QTest::newRow("768") << 768 << "wide";
    }
    void heroAtTheBreakpoint()
    {
        QFETCH(int, width);
        QVERIFY(load(width));
        auto *hero = item("todayHero")->property("heroState").value<TodayHeroState *>();
        QTEST(hero->layout(), "layout");
        QVERIFY(shown(hero->layout() == "wide" ? "todayHeroWide" : "todayHeroCompact"));
        QVERIFY(hero->headerText().startsWith("TODAY'S TAKINGS  "));
        QCOMPARE(hero->stripCells().size(), 3);
    }
};

QTEST_MAIN(TestHomeScreen)
#include "test_home_screen.moc"
