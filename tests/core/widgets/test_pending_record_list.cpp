// The waiting records of one kind: which rows show (kind, active store, still pending), in
// what order, live as rows are stored and delivered; and the list view with and without an
// empty view, on the shared card frame and chip.
#include "await_task.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/widgets/pending_record_model.h"
#include "platform/preferences.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

const QString kStore = QStringLiteral("st-1");

// The first item in the visual tree below root with the objectName (delegates and loaded
// items hang there, not always among the QObject children).
QQuickItem *visualItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = visualItem(child, name))
            return found;
    }
    return nullptr;
}

bool showsText(QQuickItem *root, const QString &text)
{
    if (root->property("text").toString() == text)
        return true;
    const QList<QQuickItem *> children = root->childItems();
    return std::any_of(children.begin(), children.end(), [&](QQuickItem *child) { return showsText(child, text); });
}

// A feature's use of the list: a card per waiting expense, the chip, a muted line.
const QByteArray kExpenseList = R"QML(
import QtQuick
import Tillora

PendingRecordList {
    property bool withEmptyView: false
    kind: "expense"
    width: 400
    emptyView: withEmptyView ? emptyState : null
    delegate: PendingCard {
        required property var row
        required property var payload
        objectName: "card-" + row.offlineSyncId
        PendingChip {}
        PendingMutedText { objectName: "note-" + row.offlineSyncId; text: payload.note || "" }
    }
    Component {
        id: emptyState
        Text { objectName: "emptyState"; text: "No expenses yet"; height: 30 }
    }
}
)QML";

} // namespace

class TestPendingRecordList : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<Preferences> m_preferences;
    int m_nextId = 1;

    // A waiting write of the kind and store, created `seconds` after the clock's start.
    qint64 store(const QString &kind, const QString &storeId = kStore, qint64 seconds = 0, const QString &note = {})
    {
        const QString syncId = QStringLiteral("00000000-0000-4000-8000-%1").arg(m_nextId++, 12, 10, QLatin1Char('0'));
        OrderedJson body = OrderedJson::object({{QStringLiteral("note"), note}});
        body.insert(QStringLiteral("offlineSyncId"), syncId);
        return awaitTask(m_db->enqueue(DateTime(m_clock->now().addSecs(seconds)), QStringLiteral("/") + kind + "s",
                                       kind, syncId, body, 12.5, storeId));
    }

    static QStringList idsOf(const PendingRecordModel &model)
    {
        QStringList ids;
        for (const OutboxData &row : model.rows())
            ids.append(QString::number(row.id));
        return ids;
    }

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_clock = std::make_unique<ManualClock>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        m_preferences = std::make_unique<Preferences>();
        m_preferences->setString(QStringLiteral("active_store_id"), kStore);
        Preferences::setShared(m_preferences.get());
    }
    void cleanup()
    {
        OfflineServices::clear();
        Preferences::setShared(nullptr);
        m_db.reset();
    }

    // Pending rows of the kind in the active store, newest first; other kinds, other stores
    // and delivered rows stay out. A row shows once stored and goes once delivered.
    void followsTheWaitingRowsOfItsKind()
    {
        const qint64 older = store(QStringLiteral("expense"), kStore, 0);
        const qint64 newer = store(QStringLiteral("expense"), kStore, 60);
        store(QStringLiteral("sale"));
        store(QStringLiteral("expense"), QStringLiteral("st-2"));
        const qint64 delivered = store(QStringLiteral("expense"), kStore, 30);
        awaitTask(m_db->markSynced(delivered, std::nullopt, std::nullopt));

        PendingRecordModel model(m_db.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setKind(QStringLiteral("expense"));
        model.start();
        QCOMPARE(model.storeId(), std::optional<QString>(kStore));
        QTRY_COMPARE(idsOf(model), (QStringList{QString::number(newer), QString::number(older)}));
        QCOMPARE(model.data(model.index(0), PendingRecordModel::RowRole).value<OutboxData>().id, newer);
        QCOMPARE(model.data(model.index(0), PendingRecordModel::PayloadRole).toMap().value(QStringLiteral("note")),
                 QVariant(QString()));

        const qint64 latest = store(QStringLiteral("expense"), kStore, 90);
        QTRY_COMPARE(model.count(), 3);
        QCOMPARE(model.rows().first().id, latest);
        awaitTask(m_db->markSynced(newer, std::nullopt, std::nullopt));
        QTRY_COMPARE(idsOf(model), (QStringList{QString::number(latest), QString::number(older)}));
    }

    // A store switch: the other store's waiting rows replace the first store's.
    void followsAStoreSwitch()
    {
        const qint64 here = store(QStringLiteral("expense"));
        const qint64 there = store(QStringLiteral("expense"), QStringLiteral("st-2"));
        AppStateProvider app(ApiCacheManager::instance());
        AppStateProvider::setShared(&app);
        const auto unset = qScopeGuard([] { AppStateProvider::setShared(nullptr); });
        PendingRecordModel model(m_db.get());
        model.setKind(QStringLiteral("expense"));
        model.start();
        QTRY_COMPARE(idsOf(model), QStringList{QString::number(here)});
        m_preferences->setString(QStringLiteral("active_store_id"), QStringLiteral("st-2"));
        app.bumpStoreGeneration();
        QTRY_COMPARE(idsOf(model), QStringList{QString::number(there)});
        QCOMPARE(model.storeId(), std::optional<QString>(QStringLiteral("st-2")));
    }

    // Without a database, or without an active store, nothing waits as far as the list knows.
    void emptyWithoutDatabaseOrStore()
    {
        store(QStringLiteral("expense"));
        PendingRecordModel noDatabase(static_cast<AppDatabase *>(nullptr));
        noDatabase.setKind(QStringLiteral("expense"));
        noDatabase.start();
        QCOMPARE(noDatabase.count(), 0);

        m_preferences->remove(QStringLiteral("active_store_id"));
        PendingRecordModel noStore(m_db.get());
        noStore.setKind(QStringLiteral("expense"));
        noStore.start();
        QTest::qWait(50);
        QCOMPARE(noStore.count(), 0);
        QVERIFY(!noStore.storeId());
    }

    void theView_data()
    {
        QTest::addColumn<bool>("withEmptyView");
        QTest::newRow("above a server list: no empty view") << false;
        QTest::newRow("in place of the empty state") << true;
    }

    // Nothing waiting: the empty view, or nothing. One waiting expense shows as a card at once,
    // replacing the empty view, and goes when delivered.
    void theView()
    {
        QFETCH(bool, withEmptyView);
        OfflineServices::setDatabase(m_db.get());
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kExpenseList, QUrl(QStringLiteral("qrc:/test/ExpenseList.qml")));
        std::unique_ptr<QObject> object(component.createWithInitialProperties({{"withEmptyView", withEmptyView}}));
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *list = qobject_cast<QQuickItem *>(object.get());
        // Columns lay out when a window polishes them.
        QQuickWindow window;
        window.resize(400, 300);
        list->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bool(visualItem(list, QStringLiteral("emptyState"))), withEmptyView);
        QTRY_COMPARE(list->implicitHeight(), withEmptyView ? 30.0 : 0.0);

        const qint64 id = store(QStringLiteral("expense"), kStore, 0, QStringLiteral("Tea for the staff"));
        const QString syncId = awaitTask(m_db->rowById(id))->offlineSyncId;
        QTRY_VERIFY(visualItem(list, QStringLiteral("card-") + syncId));
        QQuickItem *card = visualItem(list, QStringLiteral("card-") + syncId);
        QVERIFY(!visualItem(list, QStringLiteral("emptyState")));
        // Stretched to the list's width; its height and the 12 px gap below make the list's.
        QCOMPARE(card->width(), 400.0);
        QTRY_COMPARE(list->implicitHeight(), card->implicitHeight());
        QVERIFY(card->implicitHeight() > 12 + 32);
        QCOMPARE(visualItem(list, QStringLiteral("note-") + syncId)->property("text").toString(),
                 QStringLiteral("Tea for the staff"));
        QQuickItem *chip = visualItem(card, QStringLiteral("pendingChip"));
        QVERIFY(chip);
        QVERIFY(showsText(chip, m_translator.text(QStringLiteral("sync.waiting"))));

        awaitTask(m_db->markSynced(id, std::nullopt, std::nullopt));
        QTRY_VERIFY(!visualItem(list, QStringLiteral("card-") + syncId));
        QTRY_COMPARE(bool(visualItem(list, QStringLiteral("emptyState"))), withEmptyView);
    }
};

QTEST_MAIN(TestPendingRecordList)
#include "test_pending_record_list.moc"
