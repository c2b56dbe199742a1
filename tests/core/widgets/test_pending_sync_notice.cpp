// The pending-sync notice: it follows the number of waiting writes, hides at 0, and its
// send-now starts a delivery run without waiting, which changes nothing while one runs or
// while delivery is paused. Ends with the whole picture as a person sees it: offline bar,
// notice, connection back, send now.
#include "../sync/sync_fixture.h"

#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/widgets/pending_record_model.h"
#include "core/widgets/pending_sync_notice_state.h"
#include "platform/preferences.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>

using namespace tillora;
using namespace tillora::testing;

namespace {

const QString kSync = QStringLiteral("/sync");

} // namespace

class TestPendingSyncNotice : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    std::unique_ptr<SyncRig> m_rig;
    // Whether the fake back-end answers deliveries, or drops the connection.
    bool m_connected = true;

    // A delivery answered as the demo shop does, or a dropped connection.
    void scriptDeliveries(int delayMs = 0)
    {
        SyncRig &rig = *m_rig;
        rig.backend.on(QStringLiteral("POST"), kSync, [this, &rig, delayMs](const RecordedRequest &request) {
            if (!m_connected)
                return FakeResponse::dropped();
            return rig.writes->handle(request, kSync).after(delayMs);
        });
    }

    QString title(int count) const
    {
        return m_translator.text(QStringLiteral("sync.pendingTitle"))
            .replace(QStringLiteral("{{count}}"), QString::number(count));
    }

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }
    void init()
    {
        m_rig = std::make_unique<SyncRig>();
        m_connected = true;
        scriptDeliveries();
    }
    void cleanup()
    {
        Preferences::setShared(nullptr);
        OfflineServices::clear();
        m_rig.reset();
    }

    // One waiting row shows the notice with its count; it goes when the last row is delivered.
    // A row of the active store that fails for good keeps it up with its own line.
    void followsThePendingCount()
    {
        SyncRig &rig = *m_rig;
        Preferences preferences;
        preferences.setString(QStringLiteral("active_store_id"), kStore);
        Preferences::setShared(&preferences);
        PendingSyncNoticeState state(rig.db.get(), rig.engine.get());
        Preferences::setShared(nullptr);
        QTRY_COMPARE(state.storeId(), std::optional<QString>(kStore));
        QVERIFY(!state.isShown());
        QCOMPARE(state.count(), 0);

        const qint64 first = rig.addRow();
        QTRY_COMPARE(state.count(), 1);
        QVERIFY(state.isShown());
        QCOMPARE(state.title(), title(1));

        const qint64 second = rig.addRow();
        QTRY_COMPARE(state.count(), 2);
        awaitTask(rig.db->markSynced(first, std::nullopt, QStringLiteral("R-1")));
        QTRY_COMPARE(state.count(), 1);
        QVERIFY(state.isShown());
        // The tenth refused attempt leaves the row "failed": nothing is pending any more, but
        // the sale is not in the books either.
        QVERIFY(awaitTask(rig.db->markAttemptFailed(second, 9)));
        QCOMPARE(rig.row(second).status, QStringLiteral("failed"));
        QTRY_COMPARE(state.count(), 0);
        QCOMPARE(state.failedCount(), 1);
        QVERIFY(state.isShown());
        QCOMPARE(state.failedTitle(), m_translator.text(QStringLiteral("sync.failedTitle"))
                                          .replace(QStringLiteral("{{count}}"), QStringLiteral("1")));
        // Another store's failed row is that store's business.
        const qint64 other = rig.addRow(QStringLiteral("st-other"));
        awaitTask(rig.db->markAttemptFailed(other, 9));
        QTRY_COMPARE(state.count(), 0);
        QCOMPARE(state.failedCount(), 1);

        awaitTask(rig.db->retryFailed(kStore));
        QTRY_COMPARE(state.count(), 1);
        QCOMPARE(state.failedCount(), 0);
        QCOMPARE(rig.row(second).retryCount, qint64(0));
        QCOMPARE(rig.row(other).status, QStringLiteral("failed"));
    }

    // Rows of every kind and store count.
    void countsEveryKindAndStore()
    {
        SyncRig &rig = *m_rig;
        rig.addRow();
        rig.addRow(QStringLiteral("st-other"));
        awaitTask(rig.db->enqueue(DateTime(rig.clock.now()), QStringLiteral("/expenses"), QStringLiteral("expense"),
                                  QStringLiteral("00000000-0000-4000-8000-0000000000e1"),
                                  OrderedJson::object({{QStringLiteral("amount"), 5}}), 5, kStore));
        PendingSyncNoticeState state(rig.db.get(), rig.engine.get());
        QTRY_COMPARE(state.count(), 3);
    }

    // Without a database nothing shows; without an engine send-now does nothing.
    void withoutTheOfflineLayer()
    {
        SyncRig &rig = *m_rig;
        PendingSyncNoticeState none(nullptr, nullptr);
        QVERIFY(!none.isShown());
        none.sendNow();

        rig.addRow();
        PendingSyncNoticeState noEngine(rig.db.get(), nullptr);
        QTRY_VERIFY(noEngine.isShown());
        noEngine.sendNow();
        QTest::qWait(50);
        QCOMPARE(rig.posts(), 0);

        // Views created without anything handed in read the process-wide objects.
        PendingSyncNoticeState unregistered;
        QTest::qWait(50);
        QVERIFY(!unregistered.isShown());
        OfflineServices::setDatabase(rig.db.get());
        PendingSyncNoticeState registered;
        QTRY_VERIFY(registered.isShown());
    }

    // Send-now while a run is going, or during the server's own wait, sends nothing more.
    void sendNowDuringARunOrAPauseChangesNothing()
    {
        SyncRig &rig = *m_rig;
        scriptDeliveries(200);
        const qint64 id = rig.addRow();
        PendingSyncNoticeState state(rig.db.get(), rig.engine.get());
        state.sendNow();
        // It returns at once: the run is going, its answer not in yet.
        QVERIFY(rig.engine->isDraining());
        state.sendNow();
        state.sendNow();
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("synced"));
        QTRY_VERIFY(!state.isShown());
        QCOMPARE(rig.posts(), 1);
        // That drain ends after its last mark is written; a drain asked for before then is none.
        QTRY_VERIFY(!rig.engine->isDraining());

        rig.backend.on(QStringLiteral("POST"), kSync,
                       FakeResponse::error(429, QStringLiteral("SLOW_DOWN"), {}).withHeader("Retry-After", "60"));
        rig.addRow();
        QTRY_VERIFY(state.isShown());
        rig.drain();
        // A drain the new row started may still be waiting for its answer.
        QTRY_VERIFY(rig.engine->pausedUntil());
        const int posts = rig.posts();
        scriptDeliveries();
        state.sendNow();
        QTest::qWait(50);
        QCOMPARE(rig.posts(), posts);
        QCOMPARE(state.count(), 1);
    }

    // A sale the server refused ten times stays in sight as failed, listed with its kind,
    // reported once; "Send now" with the server fixed delivers it once and the notice goes.
    void aRefusedSaleStaysVisibleUntilSentAgain()
    {
        SyncRig &rig = *m_rig;
        ReportedErrors reported;
        Preferences preferences;
        preferences.setString(QStringLiteral("active_store_id"), kStore);
        Preferences::setShared(&preferences);
        PendingSyncNoticeState state(rig.db.get(), rig.engine.get());
        PendingRecordModel failedSales(rig.db.get());
        failedSales.setKind(QStringLiteral("sale"));
        failedSales.setFailed(true);
        failedSales.start();
        QTRY_COMPARE(state.storeId(), std::optional<QString>(kStore));
        QTRY_COMPARE(failedSales.storeId(), std::optional<QString>(kStore));

        rig.backend.on(QStringLiteral("POST"), kSync, FakeResponse::error(400, QStringLiteral("BAD"), {}));
        const qint64 id = rig.addRow();
        for (qint64 attempts = 0; attempts < 10; ++attempts) {
            rig.drain();
            rig.advance(SyncEngine::backoffFor(attempts + 1).count());
        }
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("failed"));
        QTRY_COMPARE(state.failedCount(), 1);
        QCOMPARE(state.count(), 0);
        QVERIFY(state.isShown());
        QTRY_COMPARE(failedSales.count(), 1);
        QCOMPARE(failedSales.rows().first().id, id);
        rig.drain();
        QCOMPARE(rig.posts(), 10);
        QCOMPARE(reported.contexts.filter(QStringLiteral("SyncEngine.failed")).size(), 1);

        scriptDeliveries();
        state.sendNow();
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("synced"));
        QTRY_VERIFY(!state.isShown());
        QCOMPARE(rig.writes->deliveries(), 1);
        QCOMPARE(rig.posts(), 11);
        QTRY_COMPARE(failedSales.count(), 0);
        Preferences::setShared(nullptr);
    }

    // The title is computed in C++: it is re-read when the interface language changes.
    void theTitleFollowsALanguageSwitch()
    {
        Preferences preferences;
        Translations translations(preferences);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        PendingSyncNoticeState state(m_rig->db.get(), nullptr);
        QSignalSpy changed(&state, &PendingSyncNoticeState::changed);
        QVERIFY(translations.setLocale(QStringLiteral("es")));
        Translations::setShared(nullptr);
        QVERIFY(changed.count() >= 1);
    }

    // Above the signed-in pages: the notice only on the lists whose records may wait.
    void theShellShowsItOnTheWaitingLists_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("shown");
        QTest::newRow("sales history: the screen shows its own") << "/sales" << false;
        QTest::newRow("expenses: the screen shows its own") << "/expenses" << false;
        QTest::newRow("purchases: the screen shows its own") << "/purchases" << false;
        QTest::newRow("sale screen") << "/pos" << false;
        QTest::newRow("one sale") << "/sales/s-1" << false;
    }

    void theShellShowsItOnTheWaitingLists()
    {
        QFETCH(QString, location);
        QFETCH(bool, shown);
        m_rig->addRow();
        OfflineServices::setDatabase(m_rig->db.get());
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/layout/PagePendingNotice.qml"), &errors, {{"location", location}});
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->resize(800, 200);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *status = view->rootObject();
        if (shown) {
            QTRY_VERIFY(findItem(status, QStringLiteral("pendingSyncNotice")));
            QTRY_VERIFY(findItem(status, QStringLiteral("pendingSyncNotice"))->isVisible());
            QTRY_VERIFY(status->implicitHeight() > 0);
        } else {
            QTest::qWait(50);
            QVERIFY(!findItem(status, QStringLiteral("pendingSyncNotice")));
            QCOMPARE(status->implicitHeight(), 0.0);
        }
    }

    // With the monitor reporting no network the bar shows; two waiting sales show the notice
    // with 2. Once the monitor reports wifi, the back-end is up and the pause is over, send-now
    // delivers both and the notice goes away.
    void offlineThenSendNow()
    {
        SyncRig &rig = *m_rig;
        rig.connectivity.set({ConnectivityResult::None});
        OfflineServices::setConnectivity(&rig.connectivity);
        OfflineServices::setDatabase(rig.db.get());
        OfflineServices::setSyncEngine(rig.engine.get());
        m_connected = false;

        QStringList errors;
        auto barView = loadModuleView(QStringLiteral("core/widgets/OfflineBar.qml"), &errors);
        QVERIFY2(barView, qPrintable(errors.join(QLatin1Char('\n'))));
        QQuickItem *bar = barView->rootObject();
        QVERIFY(bar->isVisible());

        const qint64 first = rig.addRow();
        const qint64 second = rig.addRow();
        auto noticeView = loadModuleView(QStringLiteral("core/widgets/PendingSyncNotice.qml"), &errors);
        QVERIFY2(noticeView, qPrintable(errors.join(QLatin1Char('\n'))));
        noticeView->resize(640, 120);
        noticeView->show();
        QVERIFY(QTest::qWaitForWindowExposed(noticeView.get()));
        QQuickItem *notice = noticeView->rootObject();
        QTRY_VERIFY(notice->isVisible());
        QQuickItem *titleText = findItem(notice, QStringLiteral("pendingSyncTitle"));
        QVERIFY(titleText);
        QCOMPARE(titleText->property("text").toString(), title(2));
        QVERIFY(notice->implicitHeight() > 0);

        // The attempt made while offline paused delivery.
        rig.drain();
        QVERIFY(rig.engine->pausedUntil());

        rig.connectivity.set({ConnectivityResult::Wifi});
        QVERIFY(!bar->isVisible());
        m_connected = true;
        rig.advance(SyncEngine::backoffFor(1).count());

        QQuickItem *sendNow = findItem(notice, QStringLiteral("pendingSyncSendNow"));
        QVERIFY(sendNow);
        const QPointF centre = sendNow->mapToScene(QPointF(sendNow->width() / 2, sendNow->height() / 2));
        QTest::mouseClick(noticeView.get(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!notice->isVisible());
        QCOMPARE(notice->implicitHeight(), 0.0);
        QCOMPARE(rig.row(first).status, QStringLiteral("synced"));
        QCOMPARE(rig.row(second).status, QStringLiteral("synced"));
        QCOMPARE(rig.writes->count(), 2);
    }
};

QTEST_MAIN(TestPendingSyncNotice)
#include "test_pending_sync_notice.moc"
