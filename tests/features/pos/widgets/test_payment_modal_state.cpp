// The checkout dialog's state against a real outbox (database file, submitter, sync engine)
// and the fake back-end: opening, tenders and amounts, the sale payload, what follows a
// recorded sale, the receipt watch, customers, keys, and the failure paths.
#include "../pos_test_util.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform_fakes.h"
#include "recording_receipt_printing.h"

#include "core/db/app_database.h"
#include "core/db/sqlite_connection.h"
#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_motion.h"
#include "core/utils/messaging_links.h"
#include "core/utils/money.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/payment_modal_state.h"
#include "features/pos/widgets/payment_receipt_actions.h"
#include "platform/motion_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>

#include <sqlite3.h>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Id of the store that the signed-in session is expected to have active. Sales must carry it both
// in their outbox row and in the recordSold hook, so it has to match what signIn() yields from
// DemoShop::stores().
const QString kStore = QStringLiteral("st-demo-main");

// The event carries an empty text, so what handleKey() decides can rest on the key code, the
// modifiers and the auto-repeat flag alone. Tests that need a key release build the QKeyEvent
// themselves.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
}

// Every connection opened while it is registered may not grow its file past the pages it has
// now, as on a disk with no room left: a write that needs a new page fails with SQLITE_FULL.
int noRoomToGrow(sqlite3 *db, const char **, const struct sqlite3_api_routines *)
{
    return sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
}

// JSON text written with single quotes, for readability.
QByteArray json(const char *text)
{
    // The replacement is blind: an apostrophe inside a value would turn into a double quote and
    // break the JSON, so the texts passed here must not contain one.
    return QByteArray(text).replace('\'', '"');
}

} // namespace

// The fixture builds a whole shop in init() for each test function and data row and takes it apart
// in cleanup(). A test fills the cart, opens a dialog with openDialog(), drives it through its
// public methods, keys or QML view, and then checks up to four places: the dialog's state, the
// outbox row, what the hooks recorded and what the fake back-end received. Recording a sale and
// delivering it are separate events, so a test that has seen the success step must still wait for
// anything that depends on the server.
class TestPaymentModalState : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // Holds pos.sqlite, so it has to outlive m_db; cleanup() resets the two in that order. The
    // path stays the same during a test, which lets aFullDiskKeepsTheCartAndSaysSo() close the
    // database and open the same file again.
    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    // What the fake server has recorded. count() is the number of sales and deliveries() the
    // number of posts, so a row sent twice with the same id gives 1 and 2. It is a shared pointer
    // because a request handler can hold it too, as the one in
    // aTimedOutDeliveryIsRetriedWithTheSameId() does.
    std::shared_ptr<DemoWrites> m_writes;
    std::unique_ptr<HttpClient> m_client;
    // Time for the debounce of the customer search moves only when a test calls advance() here,
    // while m_clock moves separately. Advancing one does not advance the other.
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<FakeConnectivityMonitor> m_connectivity;
    std::unique_ptr<FakeAppLifecycle> m_lifecycle;
    std::unique_ptr<SyncEngine> m_engine;
    std::unique_ptr<SaleSubmitter> m_submitter;
    std::unique_ptr<MemorySecureStore> m_secrets;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<CartProvider> m_cart;
    Preferences m_cartPrefs;
    // Counter behind the generated offline ids. It is raised before use, so the first sale of a
    // test is "sync-1", the id that the payload comparisons spell out. It does not move while
    // m_fixedId is set.
    int m_nextId = 0;
    QString m_fixedId; // when set, every sale gets this offline id
    // Sound names in the order the dialog asked for them. An empty list is how the tests tell that
    // no sale was announced to the cashier.
    QStringList m_sounds;
    // One entry for each recordSold call that went through: the store id, or "-" when there is
    // none, and the product ids sold. A call that m_recordSoldFailure makes throw leaves no entry.
    QList<QPair<QString, QStringList>> m_sold;
    // When set, it runs at the start of the recordSold hook and may throw, which stands for a
    // failure that comes after the sale is already in the outbox.
    std::function<void()> m_recordSoldFailure;
    // The answer the dialog gets when it asks whether a text field has the focus. The hook reads
    // it at each call, so a test can change it while a dialog is open. It has no effect when
    // m_realFocus was set before openDialog().
    bool m_textFocus = false;
    bool m_realFocus = false; // the dialog asks the application where the focus is

    // Signs in as the demo user with another organization country, which decides the tenders on
    // offer: "BD" gives the BKASH and NAGAD wallets, "IN" is used for UPI and CARD. With
    // withStores false the session gets an empty store list, so there is no shop name or address
    // for a receipt. The tests that change the country do it before opening the dialog.
    void signIn(const QString &country, bool withStores = true)
    {
        QJsonObject user = DemoShop::user();
        user["organizationCountry"] = country;
        QList<StoreInfo> stores;
        if (withStores)
            for (const QJsonValue &s : DemoShop::stores())
                stores.append(StoreInfo::fromJson(s.toObject()));
        awaitTask(m_auth->setAuth(DemoShop::token(), UserInfo::fromJson(user), stores));
    }

    // A cart of two catalogue lines (2 x 500 and 1 x 250): total 1250.
    void fillCart()
    {
        // The rice line sets the two optional prices, which return in the payload as
        // originalUnitPrice 550 and costPrice 400. The tea line leaves them out, and its payload
        // entry must then lack both keys instead of holding nulls.
        m_cart->addItem("p-rice", "Rice 5 kg", std::nullopt, 500, 550.0, 400.0, 2, 20, "pcs", false, 0);
        m_cart->addItem("p-tea", "Black tea", std::nullopt, 250, std::nullopt, std::nullopt, 1, 10, "pcs", false, 0);
    }

    // Opens a dialog over the fixture's cart, session, submitter and client, with the hooks
    // writing into the fixture's lists. The hooks hold `this` and the dialog is given plain
    // pointers and references, so it must be gone before cleanup() runs; a local unique_ptr in the
    // test does that. A test that replaces the submitter, as the full-disk one does, must do so
    // before calling this.
    std::unique_ptr<PaymentModalState> openDialog(std::optional<QString> quickPay = std::nullopt,
                                                  bool onCustomer = false, bool registerKeys = false)
    {
        PaymentModalState::Hooks hooks;
        hooks.playSound = [this](const QString &name) { m_sounds.append(name); };
        hooks.recordSold = [this](const std::optional<QString> &storeId, const QStringList &ids) {
            // The failure comes before the append, so a throwing hook leaves m_sold without the
            // entry.
            if (m_recordSoldFailure)
                m_recordSoldFailure();
            m_sold.append({storeId.value_or("-"), ids});
        };
        // Leaving the hook unset makes the dialog look at the application's real focus. This is
        // decided here, once, so m_realFocus must be set before the dialog is opened.
        if (!m_realFocus)
            hooks.isTextInputFocused = [this] { return m_textFocus; };
        hooks.languageCode = [this] { return m_language; };
        hooks.timers = m_timers.get();
        // When false, the tests hand their events to handleKey() directly and see its return
        // value. When true, the dialog puts its handler into AppKeyFilter, and keys reach it as
        // they do from a real window.
        hooks.registerKeys = registerKeys;
        return std::make_unique<PaymentModalState>(*m_cart, m_auth.get(), m_submitter.get(), *m_client,
                                                   PaymentModalState::Options{quickPay, onCustomer}, hooks);
    }

    // The sync engine and the submitter over m_db.
    void startOutbox()
    {
        // The objects this needs, namely the database, client, connectivity, lifecycle, timers and
        // clock, must exist already. The start-up drain is waited for before the submitter is
        // built, so that deliveries seen afterwards belong to the sales of the test.
        m_engine = std::make_unique<SyncEngine>(*m_db, *m_client, *m_connectivity, *m_lifecycle, *m_timers, *m_clock);
        m_engine->start();
        QTRY_VERIFY(!m_engine->isDraining());
        // The id function runs when a sale is submitted, not here, so a test may set or clear
        // m_fixedId between two sales. Using the same fixed id twice is the way to provoke a
        // refused insert.
        m_submitter = std::make_unique<SaleSubmitter>(
            *m_db, *m_engine,
            [this] { return m_fixedId.isEmpty() ? QStringLiteral("sync-%1").arg(++m_nextId) : m_fixedId; }, *m_clock);
    }

    // The dialog's view over `flow` (null when it does not load, with the errors in *errors),
    // shown at 448 x 900 unless `shown` is false.
    static std::unique_ptr<QQuickView> dialogView(PaymentModalState &flow, QStringList *errors, bool shown = true)
    {
        // The dialog is handed to QML as a plain QObject pointer and stays owned by the test. It
        // must outlive the view, so tests create the flow first and the view after it: locals are
        // destroyed in reverse order.
        auto view = loadModuleView(QStringLiteral("features/pos/widgets/PaymentModal.qml"), errors,
                                   {{"flow", QVariant::fromValue(static_cast<QObject *>(&flow))}});
        // With `shown` false the item tree exists and its bindings work, but no window is mapped.
        // That is enough for reading properties and visibility; active focus, real key clicks and
        // grabbed pixels need the shown form.
        if (view && shown) {
            view->resize(448, 900);
            view->show();
        }
        return view;
    }

    // Waits until the sale is in the outbox and the dialog has moved on. It says nothing about the
    // delivery, which may still be running, so the receipt number or m_writes->count() must be
    // awaited separately.
    static void waitSuccess(PaymentModalState &flow)
    {
        QTRY_COMPARE(flow.step(), PaymentStep::success);
        QVERIFY(!flow.isSubmitting());
    }

    // Rows not delivered yet. A list that is empty proves that no sale was stored only where none
    // could have been delivered meanwhile, as after a refused completion.
    QList<OutboxData> outbox() { return awaitTask(m_db->pendingSales()); }

    // Looks the row up by its id instead of through the pending list. The database is new for each
    // test, so the first stored sale is row 1 and the second is row 2. A missing row gives a null
    // string, which makes the comparison fail without dereferencing an empty optional.
    QString storedPayload(qint64 rowId)
    {
        const std::optional<OutboxData> row = awaitTask(m_db->rowById(rowId));
        return row ? row->payloadJson : QString();
    }

    // Kept as a member because installTranslator() does not take ownership: the translator has to
    // live as long as texts are being looked up.
    JsonTranslator m_translator;
    QString m_language = QStringLiteral("en"); // what the flow is told the interface speaks

private slots:
    void initTestCase()
    {
        // Error texts are compared in English.
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    // Builds the shop from the bottom up, since each object takes references to those made before
    // it. ApiClient and the shared Preferences belong to the process, so they are reset first;
    // otherwise the session or settings of the previous test would leak into this one.
    void init()
    {
        ApiClient::resetForTests();
        Preferences::shared().clear();
        // 04:00:05 UTC is 10:00:05 AM in Dhaka, six hours ahead, which is the time
        // aCashSaleIsRecordedOnce() expects on the receipt. A receipt that used UTC or the zone of
        // the machine would show a different hour.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 1, 15), QTime(4, 0, 5), Qt::UTC));
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file("pos.sqlite"));
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_writes = seedDemoWrites(*m_backend);
        // Two customers that differ where the dialog has to: c1 has a phone and c2 has null, which
        // the list must show as "No phone".
        m_backend->on("GET", "/customers",
                      FakeResponse::json(QJsonArray{customerJson("c1", "Rahim Traders", "01711"),
                                                    customerJson("c2", "Nadia", QJsonValue())}));
        // The address is read from the back-end after it has started, and the client keeps it for
        // the rest of the test.
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        ApiClient::initialize(*m_client, [] {});
        // The token is in place before startOutbox(), because the engine may talk to the server as
        // soon as it starts.
        ApiClient::setSessionToken(DemoShop::token());
        m_timers = std::make_unique<ManualTimers>();
        m_connectivity = std::make_unique<FakeConnectivityMonitor>();
        m_lifecycle = std::make_unique<FakeAppLifecycle>();
        startOutbox();
        m_nextId = 0;
        m_fixedId.clear();
        m_secrets = std::make_unique<MemorySecureStore>();
        m_auth = std::make_unique<AuthProvider>(*m_secrets, Preferences::shared(), *m_clock, *m_client);
        // The provider first loads what its secure store holds. Waiting for that to end keeps the
        // load from overlapping with the sign-in on the next line.
        QTRY_VERIFY(m_auth->isLoaded());
        signIn("BD");
        m_cartPrefs.clear();
        m_cart = std::make_unique<CartProvider>(m_cartPrefs);
        // The cart restores a saved draft asynchronously. The preferences were cleared just
        // before, so the draft is empty, and the wait makes sure the restore is over before a test
        // starts adding lines.
        QTRY_VERIFY(m_cart->isDraftRestored());
        m_sounds.clear();
        m_sold.clear();
        m_recordSoldFailure = nullptr;
        m_textFocus = false;
        m_realFocus = false;
        m_language = QStringLiteral("en");
    }

    // Takes the objects down in the opposite direction to their use: the submitter holds a
    // reference to the engine, the engine to the client and the database, and the database has its
    // file in m_dir. The timers and the clock go last because the others were built on them. The
    // objects not reset here are replaced by the next init(), when nothing uses them any more.
    void cleanup()
    {
        m_cart.reset();
        m_auth.reset();
        m_submitter.reset();
        m_engine.reset();
        m_client.reset();
        m_backend.reset();
        m_db.reset();
        m_dir.reset();
        m_timers.reset();
        m_clock.reset();
        ApiClient::resetForTests();
        Preferences::shared().clear();
        // A sale's delivery still on its way when the client went ends through the event loop
        // ("dropped with the network layer"): let it end here, so that no coroutine of this test
        // is left suspended (the last test of the run has no event loop after it).
        for (int round = 0; round < 20; ++round)
            QCoreApplication::processEvents();
    }

    // An invalid QVariant stands for "no quick pay", since a test column cannot be left out;
    // opening() turns it into nullopt. The last row combines both options: the customer step is
    // shown, yet the quick tender still fills in the amount of 1250. A wallet opens on the details
    // step with no amount, because received cash means nothing for it.
    void opening_data()
    {
        QTest::addColumn<QVariant>("quickPay");
        QTest::addColumn<bool>("onCustomer");
        QTest::addColumn<PaymentStep>("step");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("received");
        QTest::newRow("plain") << QVariant() << false << PaymentStep::method << "CASH"
                               << "";
        QTest::newRow("quick cash") << QVariant("CASH") << false << PaymentStep::details << "CASH"
                                    << "1250";
        QTest::newRow("quick wallet") << QVariant("BKASH") << false << PaymentStep::details << "BKASH"
                                      << "";
        QTest::newRow("customer") << QVariant() << true << PaymentStep::customer << "CASH"
                                  << "";
        QTest::newRow("customer wins over quick pay") << QVariant("CASH") << true << PaymentStep::customer << "CASH"
                                                      << "1250";
    }

    void opening()
    {
        QFETCH(QVariant, quickPay);
        QFETCH(bool, onCustomer);
        QFETCH(PaymentStep, step);
        QFETCH(QString, method);
        QFETCH(QString, received);
        fillCart();
        auto flow =
            openDialog(quickPay.isValid() ? std::optional<QString>(quickPay.toString()) : std::nullopt, onCustomer);
        QCOMPARE(flow->step(), step);
        QCOMPARE(flow->method(), method);
        QCOMPARE(flow->receivedText(), received);
        // The market's tenders, credit once and last; the first customers load at once.
        QCOMPARE(flow->methods(), (QStringList{"CASH", "BKASH", "NAGAD", "CREDIT"}));
        // The fetch starts with the dialog but its answer needs the event loop, hence the waiting
        // form. With an empty search text the request carries the limit alone and no search
        // parameter.
        QTRY_COMPARE(flow->customers().size(), 2);
        QCOMPARE(m_backend->requestsTo("GET", "/customers").value(0).query.toString(), QStringLiteral("limit=40"));
    }

    // The amount counts only when the text is a plain decimal number; any other form reads as 0,
    // so "1,300" is refused instead of being taken as 1 or 1300. The change never goes negative:
    // 1000 against 1250 gives 0, not -250. 1250.3 has no exact double, so its raw difference from
    // 1250 is merely close to the 0.3 that is expected.
    void receivedAmounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("received");
        QTest::addColumn<bool>("canComplete");
        QTest::addColumn<double>("change");
        QTest::newRow("below the total") << "1000" << 1000.0 << false << 0.0;
        QTest::newRow("exact") << "1250" << 1250.0 << true << 0.0;
        QTest::newRow("over") << "1300.5" << 1300.5 << true << 50.5;
        QTest::newRow("float noise rounded") << "1250.3" << 1250.3 << true << 0.3;
        QTest::newRow("grouping commas") << "1,300" << 0.0 << false << 0.0;
        QTest::newRow("currency symbol") << "৳1300" << 0.0 << false << 0.0;
        QTest::newRow("exponent") << "1e4" << 0.0 << false << 0.0;
        QTest::newRow("infinity") << "inf" << 0.0 << false << 0.0;
        QTest::newRow("nan") << "nan" << 0.0 << false << 0.0;
    }

    void receivedAmounts()
    {
        QFETCH(QString, typed);
        QFETCH(double, received);
        QFETCH(bool, canComplete);
        QFETCH(double, change);
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        flow->setReceivedText(typed);
        QCOMPARE(flow->receivedAmount(), received);
        QCOMPARE(flow->canComplete(), canComplete);
        QCOMPARE(flow->change(), change);
        // Complete does nothing while it cannot complete.
        flow->complete();
        // complete() sets the submitting flag before it returns, so the flag tells right away
        // whether the call was accepted. For the refused rows the outbox is checked as well.
        QCOMPARE(flow->isSubmitting(), canComplete);
        if (canComplete)
            waitSuccess(*flow);
        else
            QVERIFY(outbox().isEmpty());
    }

    // Follows one sale from the amount typed to the server's number: 1250 less the discount of 50
    // is 1200, and 1500 received gives 300 change. The second half tries to complete the same
    // dialog again by each route the code offers and expects one sale, one delivery and one sound.
    void aCashSaleIsRecordedOnce()
    {
        fillCart();
        m_cart->setDiscount(50);
        auto flow = openDialog(QStringLiteral("CASH"));
        QCOMPARE(flow->total(), 1200.0);
        flow->setReceivedText("1500");
        flow->complete();
        QVERIFY(flow->isSubmitting());
        waitSuccess(*flow);

        // The payload, keys in order, the outbox's id last.
        const QList<OutboxData> rows = outbox();
        // The whole text is compared and not parsed fields, so a changed key order, a missing
        // decimal or an extra key fails here. The tea entry shows that absent prices leave their
        // keys out.
        QCOMPARE(storedPayload(1),
                 QString::fromUtf8(json(
                     "{'paymentMethod':'CASH','discount':50.0,'paymentDetails':{'cashReceived':1500.0,'change':300.0},"
                     "'items':[{'productId':'p-rice','productName':'Rice 5 kg','quantity':2.0,'unitPrice':500.0,"
                     "'originalUnitPrice':550.0,'costPrice':400.0,'taxRate':0.0},{'productId':'p-tea','productName':"
                     "'Black tea','quantity':1.0,'unitPrice':250.0,'taxRate':0.0}],'taxMode':'none',"
                     "'offlineSyncId':'sync-1'}")));
        const std::optional<OutboxData> row = awaitTask(m_db->rowById(1));
        QCOMPARE(row->totalAmount, 1200.0);
        QCOMPARE(row->storeId, kStore);

        // The success step reads the snapshot; the single cart is emptied.
        QVERIFY(m_cart->isEmpty());
        // From here the cart is empty, so these values can only come from the snapshot taken for
        // the sale. A success step bound to the live cart would show no lines and a total of 0.
        QCOMPARE(flow->receipt().lines.size(), 2);
        QCOMPARE(flow->receipt().lines[0], (PaymentModalState::ReceiptLine{"Rice 5 kg", 2, 500, 550.0}));
        QCOMPARE(flow->receipt().subtotal, 1250.0);
        QCOMPARE(flow->receipt().discount, 50.0);
        QCOMPARE(flow->receiptTotal(), 1200.0);
        QCOMPARE(flow->receipt().cash, std::optional<double>(1500));
        QCOMPARE(flow->receiptChange(), 300.0);
        QCOMPARE(flow->receiptDate(), QStringLiteral("1/15/2026, 10:00:05 AM")); // Asia/Dhaka wall clock
        QCOMPARE(m_sounds, QStringList{"checkout"});
        // Exactly one hook call with both products, in the order of the cart lines. A second entry
        // would count the products as sold twice.
        QCOMPARE(m_sold, (QList<QPair<QString, QStringList>>{{kStore, {"p-rice", "p-tea"}}}));
        QCOMPARE(m_cart->recentProductIds().mid(0, 2), (QStringList{"p-rice", "p-tea"}));

        // "T" + row id at once, then the server's number once delivered.
        QTRY_COMPARE(flow->receiptNumber(), QStringLiteral("S-1001"));
        QVERIFY(!flow->isPending());
        QVERIFY(!flow->isSavedOffline());
        QCOMPARE(m_writes->count(), 1);

        // No second completion: the success step refuses every way.
        flow->complete();
        // Awaits the coroutine itself, which goes round complete(), so the refusal has to be in
        // handleComplete() too.
        awaitTask(flow->handleComplete());
        QVERIFY(flow->handleKey(press(Qt::Key_F1)));
        // Gives a wrongly started second sale the time to reach the outbox and the server; without
        // the pause the counts below could be read too early to notice it.
        QTest::qWait(50);
        QCOMPARE(awaitTask(m_db->pendingCount()), 0);
        QCOMPARE(m_writes->count(), 1);
        QCOMPARE(m_sounds.size(), 1);
    }

    // F1 is a whole sale in one key: it switches from the wallet chosen before to CASH, takes the
    // total of 1250 as received, so that the change is 0, and completes. No amount has to be
    // typed.
    void exactCashCompletesWithTheTotal()
    {
        fillCart();
        auto flow = openDialog();
        flow->selectMethod("BKASH");
        QVERIFY(flow->handleKey(press(Qt::Key_F1)));
        QCOMPARE(flow->method(), QStringLiteral("CASH"));
        waitSuccess(*flow);
        QVERIFY(storedPayload(1).contains(json("'paymentDetails':{'cashReceived':1250.0,'change':0.0}")));
        QCOMPARE(flow->receipt().cash, std::optional<double>(1250));

        // With an empty cart it is consumed and does nothing.
        auto empty = openDialog();
        QVERIFY(empty->handleKey(press(Qt::Key_F1)));
        QCOMPARE(empty->step(), PaymentStep::method);
        QVERIFY(!empty->isSubmitting());
    }

    // The last column is the exact paymentDetails object. A tender without cash carries the txnId
    // key even when the id is empty, and a card sale, which shows no id field, does so as well.
    void tenderDetails_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("txnId"); // typed before choosing the method
        QTest::addColumn<QByteArray>("details");
        QTest::newRow("wallet with id") << "BD"
                                        << "BKASH"
                                        << "TX-77" << json("{'txnId':'TX-77'}");
        QTest::newRow("wallet without id") << "BD"
                                           << "NAGAD"
                                           << "" << json("{'txnId':''}");
        QTest::newRow("card") << "IN"
                              << "CARD"
                              << "" << json("{'txnId':''}");
    }

    void tenderDetails()
    {
        QFETCH(QString, country);
        QFETCH(QString, method);
        QFETCH(QString, txnId);
        QFETCH(QByteArray, details);
        signIn(country);
        fillCart();
        auto flow = openDialog();
        flow->selectMethod(method);
        QCOMPARE(flow->step(), PaymentStep::details);
        QCOMPARE(flow->isTransactionIdShown(), method != "CARD");
        // Set after selectMethod(), because choosing a tender empties the id. An empty id must not
        // stop the sale, as the next check shows for the rows without one.
        flow->setTransactionId(txnId);
        QVERIFY(flow->canComplete());
        flow->complete();
        waitSuccess(*flow);
        // The object is matched together with the key before it and the key after it, so a further
        // member inside paymentDetails, such as a cash amount, would break the match.
        QVERIFY(storedPayload(1).contains("\"paymentDetails\":" + details + ",\"items\""));
        QVERIFY(!flow->receipt().cash);
        QVERIFY(!storedPayload(1).contains("customerId"));
    }

    // CREDIT goes to the customer step first and reaches the details step through the choice or
    // through Escape. The details step starts with an empty amount, which a cash sale would
    // refuse; here it stands for 0 paid now, and both the received cash and the change are stored
    // as 0.
    void aCreditSaleCarriesTheCustomer()
    {
        fillCart();
        auto flow = openDialog();
        flow->selectMethod("CREDIT");
        QCOMPARE(flow->step(), PaymentStep::customer);
        QTRY_COMPARE(flow->customers().size(), 2);
        flow->chooseCustomer("c2");
        QCOMPARE(flow->step(), PaymentStep::details);
        QCOMPARE(flow->receivedText(), QString());
        QVERIFY(flow->canComplete()); // credit: the part paid now may be 0
        flow->complete();
        waitSuccess(*flow);
        const QString payload = storedPayload(1);
        QVERIFY(payload.contains(json("'paymentMethod':'CREDIT'")));
        QVERIFY(payload.contains(json("'paymentDetails':{'cashReceived':0.0,'change':0.0}")));
        // The id of the chosen customer sits between taxMode and offlineSyncId. Checking the end
        // of the text fixes this order and shows that nothing follows the outbox's own key.
        QVERIFY(payload.endsWith(json("'taxMode':'none','customerId':'c2','offlineSyncId':'sync-1'}")));
        // The cart's own customer is left alone.
        QVERIFY(!m_cart->customerId());

        // Back from the customer step without choosing: a credit sale without a customer.
        fillCart();
        // The first sale has emptied the cart, so it was filled again. This sale is stored as row
        // 2, and its payload must not have a customerId key, not even an empty one.
        auto second = openDialog();
        second->selectMethod("CREDIT");
        QVERIFY(second->handleKey(press(Qt::Key_Escape)));
        QCOMPARE(second->step(), PaymentStep::details);
        second->complete();
        waitSuccess(*second);
        QVERIFY(!storedPayload(2).contains("customerId"));
    }

    // With three carts open, selling the middle one must remove that cart and leave the others as
    // they are. It also covers a line that was typed in by hand and has no product behind it.
    void quickSaleLinesAndCartOrder()
    {
        // Three carts; the middle one is sold.
        fillCart();
        m_cart->newCart();
        m_cart->addQuickItem("Gift wrap", 40, 0);
        m_cart->addItem("p-soap", "Soap", std::nullopt, 45, std::nullopt, std::nullopt, 1, 3, "pcs", false, 0);
        const QString sold = m_cart->activeCartId();
        m_cart->newCart();
        m_cart->addItem("p-oil", "Oil", std::nullopt, 185, std::nullopt, std::nullopt, 1, 3, "pcs", false, 0);
        // The order is noted while the three carts exist: order[1] is the one sold, so order[0]
        // and order[2] must remain. newCart() has made the last one active, which is why
        // switchCart() has to go back.
        const QStringList order = m_cart->cartOrder();
        m_cart->switchCart(sold);

        auto flow = openDialog(QStringLiteral("CASH"));
        flow->complete();
        waitSuccess(*flow);
        const QString payload = storedPayload(1);
        // A quick line has no product, so its entry begins with productName and has no productId
        // key. For the same reason the hook below is told about p-soap alone.
        QVERIFY(payload.contains(json("{'productName':'Gift wrap','quantity':1.0,'unitPrice':40.0,'taxRate':0.0}")));
        QCOMPARE(m_sold, (QList<QPair<QString, QStringList>>{{kStore, {"p-soap"}}}));
        QCOMPARE(m_cart->cartOrder(), (QStringList{order[0], order[2]}));
        QCOMPARE(m_cart->activeCartId(), order[0]); // the cart before it
        QCOMPARE(m_cart->items().size(), 2);
    }

    // The stored row is the point at which a sale exists. If the insert fails, the dialog must
    // stay on the details step with the cart kept, no sound played and nothing counted as sold, so
    // that the cashier can press Complete again.
    void aFailedOutboxWriteChangesNothing()
    {
        fillCart();
        // The outbox is given a row with the offline id "taken" first, and the sale is then made
        // to use the same id. That makes its insert fail without any damage to the database.
        m_fixedId = QStringLiteral("taken");
        awaitTask(
            m_db->enqueue(DateTime(m_clock->now()), "/sync", "sale", "taken", OrderedJson::object({}), 1, kStore));
        // Forgets the requests made so far, including those caused while the outbox and the
        // dialog's surroundings were being set up.
        m_backend->clearRequests();
        auto flow = openDialog(QStringLiteral("CASH"));
        // Set up before complete() so that it is already collecting when the failure is reported.
        ReportedErrors errors;
        flow->complete();
        QTRY_VERIFY(!flow->isSubmitting());
        QCOMPARE(flow->step(), PaymentStep::details);
        QCOMPARE(flow->errorText(), QStringLiteral("Payment failed. Please try again."));
        QCOMPARE(m_cart->items().size(), 2);
        QVERIFY(m_sounds.isEmpty());
        QVERIFY(m_sold.isEmpty());
        QVERIFY(errors.count() >= 1);

        // Complete again: the error box clears when the next completion starts.
        m_fixedId.clear();
        flow->complete();
        QCOMPARE(flow->errorText(), QString());
        waitSuccess(*flow);
        QVERIFY(m_cart->isEmpty());
    }

    // With no room left on the disk the sale cannot be stored: the dialog says so in its own
    // words (pressing Complete again cannot help until space is freed) and the cart stays.
    void aFullDiskKeepsTheCartAndSaysSo()
    {
        QCOMPARE(awaitTask(m_db->pendingCount()), 0); // the file and its tables exist
        // The submitter and the engine refer to the database, so they go first. The database
        // itself must be closed because the page limit applies to connections opened after the
        // extension is registered; the one opened in init() would still be able to grow.
        m_submitter.reset();
        m_engine.reset();
        m_db.reset();
        // The registration holds for the whole process, so the guard below takes it back even when
        // a check fails and leaves the test early. Otherwise the databases of the following tests
        // would be unable to grow. The cast gives the function the argument-free type that this
        // call is declared with.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&noRoomToGrow));
        const auto restore = qScopeGuard([] { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&noRoomToGrow)); });
        m_db = std::make_unique<AppDatabase>(m_dir->file("pos.sqlite"));
        startOutbox();

        // A line long enough that its record cannot fit the pages the file has.
        m_cart->addItem("p-rice", QString(20000, QLatin1Char('r')), std::nullopt, 500, 550.0, 400.0, 2, 20, "pcs",
                        false, 0);
        auto flow = openDialog(QStringLiteral("CASH"));
        ReportedErrors errors;
        flow->complete();
        QTRY_VERIFY(!flow->isSubmitting());
        QCOMPARE(flow->step(), PaymentStep::details);
        QCOMPARE(flow->errorText(), QStringLiteral("The sale was not saved: this device's storage is full. Free some "
                                                   "space, then try again. The cart is kept."));
        QCOMPARE(m_cart->items().size(), 1);
        QVERIFY(m_sounds.isEmpty());
        // Reading needs no new page, so the outbox can still be queried on the full file. It must
        // hold no trace of the refused sale.
        QVERIFY(outbox().isEmpty());
        QVERIFY(errors.anyContext(QStringLiteral("PaymentModal.complete")));
        // The same failure elsewhere reads as the general storage text.
        QCOMPARE(writeErrorMessage(DatabaseError(SQLITE_FULL, SQLITE_FULL, QStringLiteral("database or disk is full")),
                                   QStringLiteral("fallback")),
                 QStringLiteral("Not saved: this device's storage is full. Free some space, then try again."));
    }

    // Once the outbox has the sale, a later failure must not make it look unsold: a cart left in
    // place could be charged a second time. So the dialog goes on to success, closes the cart and
    // plays the sound, while the error is still reported and shown.
    void aFailureAfterTheSaleStillClosesTheCart()
    {
        fillCart();
        m_recordSoldFailure = [] { throw std::runtime_error("scores unavailable"); };
        auto flow = openDialog(QStringLiteral("CASH"));
        ReportedErrors errors;
        flow->complete();
        waitSuccess(*flow);
        QVERIFY(m_cart->isEmpty());
        QCOMPARE(m_sounds, QStringList{"checkout"});
        QCOMPARE(flow->errorText(), QStringLiteral("Payment failed. Please try again.")); // shown on the success step
        QVERIFY(errors.anyContext("scores"));
        QTRY_COMPARE(m_writes->count(), 1);
    }

    // The write outlives the dialog being shown. When it ends, the cart that was sold has to be
    // closed, because the sale is recorded and will be delivered, but there is no one left to show
    // anything to: no sound is played and the step stays where it was.
    void aDialogClosedDuringTheWriteStillClosesTheSoldCart()
    {
        fillCart();
        m_cart->newCart();
        m_cart->addItem("p-oil", "Oil", std::nullopt, 185, std::nullopt, std::nullopt, 1, 3, "pcs", false, 0);
        const QString sold = m_cart->activeCartId();
        auto flow = openDialog(QStringLiteral("CASH"));
        QSignalSpy closed(flow.get(), &PaymentModalState::closed);
        flow->complete();
        flow->dismiss(); // e.g. a sign-out redirect popped the dialog
        QCOMPARE(closed.count(), 1);
        // The other cart must stay, so the test looks for the sold cart's id and then for a count
        // of one, instead of expecting an empty cart.
        QTRY_VERIFY(!m_cart->cartOrder().contains(sold));
        QCOMPARE(m_cart->cartCount(), 1);
        QTRY_COMPARE(m_writes->count(), 1);
        QVERIFY(m_sounds.isEmpty());
        QCOMPARE(flow->step(), PaymentStep::details);
        QVERIFY(!flow->isSubmitting());
    }

    void theReceiptWatch()
    {
        // The first delivery fails (the server is down): the sale shows as saved offline under
        // its provisional number.
        m_backend->enqueue("POST", "/sync", FakeResponse::error(500, "DOWN", "down"));
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        flow->complete();
        waitSuccess(*flow);
        // The provisional number is "T" and the outbox row id, so the first sale in a new database
        // is T1. It must be there as soon as the success step appears, without waiting for the
        // server.
        QCOMPARE(flow->receiptNumber(), QStringLiteral("T1"));
        QTRY_VERIFY(flow->isSavedOffline());
        QVERIFY(flow->isPending());
        // The engine delivers it later: the server's number replaces it, the mark goes.
        m_clock->advance(10 * 60 * 1000);
        m_engine->requestDrain();
        QTRY_COMPARE(flow->receiptNumber(), QStringLiteral("S-1001"));
        QVERIFY(!flow->isPending());
        QVERIFY(!flow->isSavedOffline());
    }

    // The back-end records the sale but its answer never arrives in time; the engine sends
    // the row again, with the same id, and the shop ends up with one sale.
    void aTimedOutDeliveryIsRetriedWithTheSameId()
    {
        // The client gives up after 300 ms while the first answer is held back for 1500 ms, so the
        // first delivery is certain to time out. The second answer is sent without delay.
        m_client->setReceiveTimeout(300ms);
        int answered = 0;
        auto writes = m_writes;
        m_backend->on("POST", "/sync", [writes, &answered](const RecordedRequest &request) {
            // The sale is recorded before the answer is delayed. This order creates the situation
            // under test: the server has the sale and the client does not know it.
            FakeResponse response = writes->handle(request, "/sync");
            if (answered++ == 0)
                response.after(1500);
            return response;
        });
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        flow->complete();
        waitSuccess(*flow);
        // The longer limit leaves room for the receive time-out and for what the engine does after
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(flow->isSavedOffline(), 5000);
        QCOMPARE(m_writes->count(), 1); // recorded although the answer was lost

        m_clock->advance(10 * 60 * 1000); // past the pause after a lost connection
        m_engine->requestDrain();
        QTRY_COMPARE_WITH_TIMEOUT(flow->receiptNumber(), QStringLiteral("S-1001"), 5000);
        QVERIFY(!flow->isSavedOffline());
        const QList<RecordedRequest> posts = m_backend->requestsTo("POST", "/sync");
        QCOMPARE(posts.size(), 2);
        // The repeated id is what lets the server recognise the second post as the same sale. That
        // is why two deliveries still leave one recorded sale, and why the receipt ends with
        // S-1001 and not with a later number.
        QCOMPARE(posts[0].json().toObject().value("offlineSyncId"), posts[1].json().toObject().value("offlineSyncId"));
        QCOMPARE(m_writes->count(), 1);
        QCOMPARE(m_writes->deliveries(), 2);
        QCOMPARE(awaitTask(m_db->pendingCount()), 0);
        QVERIFY(m_cart->isEmpty());
    }

    // The outcome column has three readings, which keys() tells apart by its text: "closed", one
    // of the three step names, or otherwise the tender that must be selected. The consumed column
    // matters as much as the effect: a key swallowed without an effect, such as F2 on the customer
    // step, must not travel on to something else.
    void keys_data()
    {
        QTest::addColumn<PaymentStep>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("outcome"); // step after, "closed", or the method chosen
        // QTest compares the type of each cell with that of its column, so the Qt enum values have
        // to be turned into int to fit the columns declared above.
        const int none = Qt::NoModifier;
        QTest::newRow("escape closes the method step")
            << PaymentStep::method << int(Qt::Key_Escape) << none << true << "closed";
        QTest::newRow("escape: details to method")
            << PaymentStep::details << int(Qt::Key_Escape) << none << true << "method";
        QTest::newRow("escape: customer to details")
            << PaymentStep::customer << int(Qt::Key_Escape) << none << true << "details";
        QTest::newRow("second quick tender") << PaymentStep::method << int(Qt::Key_F2) << none << true << "BKASH";
        QTest::newRow("third quick tender from details")
            << PaymentStep::details << int(Qt::Key_F3) << none << true << "NAGAD";
        QTest::newRow("customer key") << PaymentStep::details << int(Qt::Key_C) << int(Qt::AltModifier) << true
                                      << "customer";
        QTest::newRow("tender keys on the customer step")
            << PaymentStep::customer << int(Qt::Key_F2) << none << true << "customer";
        QTest::newRow("customer key on the customer step")
            << PaymentStep::customer << int(Qt::Key_C) << int(Qt::AltModifier) << true << "customer";
        QTest::newRow("exact cash on the customer step")
            << PaymentStep::customer << int(Qt::Key_F1) << none << true << "customer";
        QTest::newRow("other keys pass") << PaymentStep::method << int(Qt::Key_A) << none << false << "method";
    }

    void keys()
    {
        QFETCH(PaymentStep, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, consumed);
        QFETCH(QString, outcome);
        fillCart();
        // The starting step is reached through the opening options and not by keys: quick cash
        // opens on details, the customer option on the customer step, and neither on the method
        // step.
        auto flow = openDialog(from == PaymentStep::details ? std::optional<QString>("CASH") : std::nullopt,
                               from == PaymentStep::customer);
        QCOMPARE(flow->step(), from);
        QCOMPARE(flow->handleKey(press(key, Qt::KeyboardModifiers(modifiers))), consumed);
        if (outcome == "closed") {
            QVERIFY(!flow->isOpen());
        } else if (outcome == "method" || outcome == "details" || outcome == "customer") {
            const QHash<QString, PaymentStep> steps{{"method", PaymentStep::method},
                                                    {"details", PaymentStep::details},
                                                    {"customer", PaymentStep::customer}};
            QCOMPARE(flow->step(), steps.value(outcome));
        } else {
            // A tender key does two things, so both are checked: the tender is selected and the
            // dialog moves to the details step, or stays there when it was already on it.
            QCOMPARE(flow->method(), outcome);
            QCOMPARE(flow->step(), PaymentStep::details);
        }
        // None of the rows may record a sale. This matters most for F1 on the customer step, which
        // is consumed there but must not complete.
        QVERIFY(outbox().isEmpty());
    }

    // Checks the two phases in which most keys must have no effect. While the write runs, Escape
    // and F1 are swallowed, so the dialog can neither close nor complete twice, whereas F2 is
    // passed on and changes nothing. On the success step Return is the key that ends the dialog,
    // under the conditions tried one by one below.
    void keysWhileSubmittingAndOnSuccess()
    {
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        flow->complete();
        QVERIFY(flow->isSubmitting());
        QVERIFY(flow->handleKey(press(Qt::Key_Escape)));
        QVERIFY(flow->handleKey(press(Qt::Key_F1)));
        QVERIFY(!flow->handleKey(press(Qt::Key_F2)));
        QCOMPARE(flow->step(), PaymentStep::details);
        flow->headerClose(); // disabled while submitting
        QVERIFY(flow->isOpen());
        waitSuccess(*flow);

        QSignalSpy print(flow.get(), &PaymentModalState::printReceiptRequested);
        QVERIFY(flow->handleKey(press(Qt::Key_P, Qt::ControlModifier)));
        QCOMPARE(print.count(), 1);
        QVERIFY(flow->handleKey(press(Qt::Key_Escape)));
        QVERIFY(flow->handleKey(press(Qt::Key_F1)));
        QVERIFY(!flow->handleKey(press(Qt::Key_F2)));
        flow->headerClose(); // no header on the success step
        QVERIFY(flow->isOpen());
        // With the focus in a text field, Return belongs to that field. The dialog must neither
        // consume it nor close.
        m_textFocus = true;
        QVERIFY(!flow->handleKey(press(Qt::Key_Return)));
        QVERIFY(flow->isOpen());
        m_textFocus = false;
        // A held Return must not count: the press that completed the sale could otherwise, by
        // repeating, dismiss the success step before the cashier has seen it.
        QVERIFY(!flow->handleKey(press(Qt::Key_Return, Qt::NoModifier, true))); // auto-repeat
        QVERIFY(!flow->handleKey(QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier)));
        QVERIFY(flow->handleKey(press(Qt::Key_Return)));
        QVERIFY(!flow->isOpen());
        // The delivery started by the sale is still running. Waiting for it shows that the closed
        // dialog did not stop it.
        QTRY_COMPARE(m_writes->count(), 1);
    }

    // Here the dialog registers its own handler and the events enter through the filter's
    // dispatch(). Escape goes back one step for each real press, from details to method and then
    // to closed; the repeated event in between must not take the second step.
    void keysThroughTheApplicationFilter()
    {
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"), false, true);
        // Holding Escape: only the first press acts.
        AppKeyFilter::instance().dispatch(press(Qt::Key_Escape));
        AppKeyFilter::instance().dispatch(press(Qt::Key_Escape, Qt::NoModifier, true));
        QCOMPARE(flow->step(), PaymentStep::method);
        QVERIFY(flow->isOpen());
        AppKeyFilter::instance().dispatch(press(Qt::Key_Escape));
        QVERIFY(!flow->isOpen());
        // Closed: the handler is gone.
        QVERIFY(!AppKeyFilter::instance().dispatch(press(Qt::Key_F1)));
    }

    // Two mechanisms work together: the held list is filtered at each keystroke, and a fetch
    // follows 400 ms after the last one. The manual timers make the boundary exact, and the short
    // real waits give an unwanted request time to arrive before it is counted.
    void customerSearch()
    {
        fillCart();
        auto flow = openDialog(std::nullopt, true);
        QTRY_COMPARE(flow->customers().size(), 2);
        QCOMPARE(m_backend->count("GET", "/customers"), 1);

        // One letter narrows the held list at once; the fetch it schedules is the "" page,
        // already held.
        flow->setCustomerSearch("N");
        QCOMPARE(flow->filteredCustomers().size(), 1);
        QCOMPARE(flow->filteredCustomers()[0].id, QStringLiteral("c2"));
        m_timers->advance(400ms);
        QTest::qWait(50);
        QCOMPARE(m_backend->count("GET", "/customers"), 1);
        // The phone matches as typed.
        flow->setCustomerSearch("0171");
        QCOMPARE(flow->filteredCustomers().size(), 1);
        // One millisecond short of the delay, so nothing may have been sent. Typing "Rahim" next
        // starts the wait anew and drops the pending "0171": the count goes from 1 to 2, not to 3.
        m_timers->advance(399ms);
        QTest::qWait(50);
        QCOMPARE(m_backend->count("GET", "/customers"), 1);
        flow->setCustomerSearch("Rahim");
        m_timers->advance(400ms);
        QTRY_COMPARE(m_backend->count("GET", "/customers"), 2);
        QCOMPARE(m_backend->requestsTo("GET", "/customers").last().query.toString(),
                 QStringLiteral("search=Rahim&limit=40"));

        // A failed fetch is swallowed: the list and the recorded query stay.
        m_backend->on("GET", "/customers", FakeResponse::error(500, "BOOM", "down"));
        flow->setCustomerSearch("Nadi");
        m_timers->advance(400ms);
        QTRY_COMPARE(m_backend->count("GET", "/customers"), 3);
        QTest::qWait(50);
        QCOMPARE(flow->customers().size(), 2);
        // The query counts as the last one although its fetch failed, while the two customers held
        // before stay in the list and no error is shown to the cashier.
        QCOMPARE(flow->lastCustomerQuery(), QStringLiteral("Nadi"));
        QCOMPARE(flow->errorText(), QString());
    }

    // Creates a customer in three tries: without a name nothing is sent, a refusal by the server
    // keeps the form and what was typed in it, and a success selects the new customer. The dialog
    // was opened with quick cash, so the amount of 1250 is there at first and the test can see it
    // being cleared.
    void creatingACustomer()
    {
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"), true);
        QTRY_COMPARE(flow->customers().size(), 2);
        QCOMPARE(flow->receivedText(), QStringLiteral("1250"));
        flow->showNewCustomerForm();
        flow->saveNewCustomer(); // no name: nothing
        QCOMPARE(m_backend->count("POST", "/customers"), 0);

        // Queued for one request only. The body has two texts, and the dialog must show the one
        // under "error" in preference to "message".
        m_backend->enqueue(
            "POST", "/customers",
            FakeResponse::json(409, QJsonObject{{"error", "Phone already used"}, {"message", "Conflict"}}));
        flow->setNewCustomerName("Karim");
        flow->setNewCustomerPhone("01900");
        ReportedErrors errors;
        awaitTask(flow->handleCreateCustomer());
        QCOMPARE(flow->errorText(), QStringLiteral("Phone already used"));
        QVERIFY(flow->isNewCustomerFormShown());
        QVERIFY(!flow->isCreatingCustomer());
        QCOMPARE(flow->newCustomerName(), QStringLiteral("Karim"));

        m_backend->on("POST", "/customers", FakeResponse::json(201, customerJson("c9", "Karim", "01900")));
        awaitTask(flow->handleCreateCustomer());
        QCOMPARE(m_backend->requestsTo("POST", "/customers").last().body, json("{'name':'Karim','phone':'01900'}"));
        // The new customer goes to the front of the list, so it can be seen without a new fetch or
        // search.
        QCOMPARE(flow->customers().first().id, QStringLiteral("c9"));
        QCOMPARE(flow->selectedCustomer()->id, QStringLiteral("c9"));
        QCOMPARE(flow->step(), PaymentStep::details);
        QVERIFY(!flow->isNewCustomerFormShown());
        // Choosing a customer empties the received amount. The tender is still CASH, which needs
        // at least the total, so completion is blocked until an amount is given again;
        // pickCashAmount(1250) does that here.
        QCOMPARE(flow->receivedText(), QString());
        QCOMPARE(flow->receivedAmount(), 0.0);
        // The error box keeps its text until the next completion starts.
        QCOMPARE(flow->errorText(), QStringLiteral("Phone already used"));
        QCOMPARE(flow->method(), QStringLiteral("CASH"));
        QVERIFY(!flow->canComplete());
        flow->pickCashAmount(1250);
        flow->complete();
        QCOMPARE(flow->errorText(), QString());
        waitSuccess(*flow);
        QVERIFY(storedPayload(1).contains(json("'customerId':'c9'")));
    }

    // The last column is the number of errors reported. A language that cannot be used, whether
    // unknown or empty, must still give a readable date in the fixed pattern, with one report to
    // tell that it happened.
    void receiptDates_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("reported");
        QTest::newRow("english") << "en"
                                 << "3/7/2026, 9:05:07 PM" << 0;
        QTest::newRow("unknown language: fixed pattern") << "zz"
                                                         << "3/7/2026, 9:05:07 PM" << 1;
        QTest::newRow("no language: fixed pattern") << ""
                                                    << "3/7/2026, 9:05:07 PM" << 1;
    }

    void receiptDates()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        QFETCH(int, reported);
        ReportedErrors errors;
        // The time is written as it is passed, 21:05:07 giving 9:05:07 PM. This function does no
        // conversion to the shop's time zone; the hour expected by the cash sale test comes from a
        // time already moved to the shop's wall clock.
        const DateTime time(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 7), Qt::UTC));
        QCOMPARE(PaymentModalState::formatReceiptDate(language, time), expected);
        QCOMPARE(errors.count(), reported);
    }

    void bengaliReceiptDateUsesBengaliDigits()
    {
        const DateTime time(QDateTime(QDate(2026, 3, 7), QTime(21, 5, 7), Qt::UTC));
        const QString text = PaymentModalState::formatReceiptDate("bn", time);
        // The year 2026 contains the digit two twice, so a correct text must have the Bengali
        // digit and must not have the Latin one.
        QVERIFY(text.contains(QChar(0x09E8))); // ২
        QVERIFY(!text.contains('2'));
    }

    // newSale() and setupPrinter() belong to the success step and must do nothing before it.
    // headerClose() is the opposite case: it works on the steps before success, and must emit
    // closed() exactly once.
    void closingWays()
    {
        fillCart();
        auto flow = openDialog();
        QTRY_COMPARE(flow->customers().size(), 2);
        QSignalSpy closed(flow.get(), &PaymentModalState::closed);
        flow->selectMethod("CASH");
        flow->backToMethod();
        QCOMPARE(flow->step(), PaymentStep::method);
        flow->newSale(); // only on the success step
        flow->setupPrinter();
        QCOMPARE(closed.count(), 0);
        flow->headerClose();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!flow->isOpen());

        // The first dialog was closed without a sale, so its lines are still in the cart and these
        // are added to them. The total does not matter here, since quick cash fills in whatever it
        // is and the sale can be completed at once.
        fillCart();
        auto second = openDialog(QStringLiteral("CASH"));
        QSignalSpy setup(second.get(), &PaymentModalState::printerSetupRequested);
        second->complete();
        waitSuccess(*second);
        second->setupPrinter();
        QCOMPARE(setup.count(), 1);
        QVERIFY(!second->isOpen());
    }


    // The first row ends on CARD, which has no id field, so a leftover id would be sent without
    // the cashier ever seeing it. The second row chooses the same wallet again: clearing must
    // depend on the pick, not on the tender being a different one.
    void choosingATenderClearsTheTransactionId_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("wallet");
        QTest::addColumn<QString>("then");
        QTest::newRow("another tender") << "IN"
                                        << "UPI"
                                        << "CARD";
        QTest::newRow("the same wallet again") << "BD"
                                               << "BKASH"
                                               << "BKASH";
    }

    // An id typed for one tender never reaches the payload of another pick: the field is drawn
    // empty, so the sale must not carry it either.
    void choosingATenderClearsTheTransactionId()
    {
        QFETCH(QString, country);
        QFETCH(QString, wallet);
        QFETCH(QString, then);
        signIn(country);
        fillCart();
        auto flow = openDialog();
        flow->selectMethod(wallet);
        flow->setTransactionId("TX-9");
        flow->backToMethod();
        flow->selectMethod(then);
        QCOMPARE(flow->transactionId(), QString());
        flow->complete();
        waitSuccess(*flow);
        QVERIFY(storedPayload(1).contains(json("'paymentDetails':{'txnId':''}")));
    }

    // Method -> details -> success drawn from the state, as a cashier sees it.
    // A sale completed with Enter in the amount field: that field is hidden on the success step
    // but held the keys. Escape is swallowed there (the dialog stays), the first Enter starts the
    // new sale; the keys reach the dialog through the application's filter, as they do in use.
    void theSuccessKeysWhateverHadTheFocus()
    {
        fillCart();
        // Must come before openDialog(), which leaves out the focus hook when this is set. The
        // test depends on where the focus really is, so a scripted answer would prove nothing.
        m_realFocus = true;
        auto flow = openDialog(QStringLiteral("CASH"), false, true);
        QStringList errors;
        auto view = dialogView(*flow, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // An item has active focus only in an active window, so the window must be exposed and
        // activated before the amount field can be expected to take the keys.
        view->requestActivate();
        QQuickItem *received = findInWindow(*view, "paymentReceived");
        QTRY_VERIFY(received->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Return);
        waitSuccess(*flow);
        // The field that took the Return is hidden now. If the dialog still believed that a text
        // field had the focus, the Return further down would be left to it and the dialog would
        // stay open.
        QVERIFY(!received->isVisible());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // Leaves time for a late close to show itself before the dialog is declared still open.
        QTest::qWait(20);
        QVERIFY(flow->isOpen());
        QCOMPARE(flow->step(), PaymentStep::success);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_VERIFY(!flow->isOpen());
        QTRY_COMPARE(m_writes->count(), 1);
    }

    void theViewWalksThroughTheSteps()
    {
        fillCart();
        auto flow = openDialog();
        QStringList errors;
        auto view = dialogView(*flow, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        // Looks the item up again at each use instead of keeping pointers, since items may be
        // created or replaced as the steps change. The warning names a missing item before the
        // caller uses the null pointer.
        auto item = [&view](const char *name) {
            QQuickItem *found = findInWindow(*view, QString::fromLatin1(name));
            if (!found)
                qWarning("no item %s", name);
            return found;
        };
        auto text = [&](const char *name) { return item(name)->property("text").toString(); };
        auto lit = [&](const char *bar) { return item(bar)->property("lit").toBool(); };
        // The colour drawn 6 px inside a button's left edge, half-way down (clear of its label).
        auto drawnAt = [&](const char *name) {
            // Reads a pixel of the rendered window, so it sees opacity, overlays and effects that
            // the item's colour property would not show. The inset of 6 px keeps the point off the
            // edge.
            QQuickItem *button = item(name);
            const QPointF at = button->mapToScene(QPointF(6, button->height() / 2));
            return QColor(view->grabWindow().pixel(at.toPoint()));
        };

        // Method step: bar 1 lit, the breakdown only with a discount; the amount centred.
        QVERIFY(item("methodStep")->isVisible());
        // Items get their size in the layout pass, so the position is measured only once the label
        // has a width.
        QTRY_VERIFY(item("paymentTotal")->width() > 0);
        const QQuickItem *totalLabel = item("paymentTotal");
        const QPointF totalCentre = totalLabel->mapToScene(QPointF(totalLabel->width() / 2, 0));
        QVERIFY2(qAbs(totalCentre.x() - view->width() / 2.0) < 2, qPrintable(QString::number(totalCentre.x())));
        QCOMPARE(totalLabel->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        QVERIFY(lit("stepBar0") && !lit("stepBar1"));
        QVERIFY(!item("paymentBreakdown")->isVisible());
        QVERIFY(item("tender_BKASH"));
        // The dialog is already open: the total and the breakdown must follow the live cart, with
        // 1250 less 50 giving 1200. The cart stops mattering only when the sale is recorded.
        m_cart->setDiscount(50);
        QVERIFY(item("paymentBreakdown")->isVisible());
        QCOMPARE(text("paymentBreakdown"),
                 "Subtotal: " + flow->formatAmount(1250) + " · Discount: " + flow->formatMoneyAmount(50));
        QCOMPARE(flow->total(), 1200.0);

        // A wallet id typed, Back, the same wallet again: the field starts empty.
        QMetaObject::invokeMethod(item("tender_BKASH"), "clicked");
        QVERIFY(item("detailsStep")->isVisible());
        QVERIFY(lit("stepBar0") && lit("stepBar1"));
        QVERIFY(!item("paymentBreakdown")->isVisible()); // the details step has no breakdown
        QTRY_VERIFY(item("paymentTxnId")->hasActiveFocus());
        // The id is placed in both the field and the state, so a reset that reaches just one of
        // them is noticed.
        item("paymentTxnId")->setProperty("text", "TX-1");
        flow->setTransactionId("TX-1");
        flow->backToMethod();
        QMetaObject::invokeMethod(item("tender_BKASH"), "clicked");
        QCOMPARE(text("paymentTxnId"), QString());
        QVERIFY(!item("paymentReceived")->isVisible());
        flow->backToMethod();

        // Cash: the exact amount shows change 0 and marks the first quick amount; the received
        // field takes the keys, its text selected, so typing replaces it.
        QMetaObject::invokeMethod(item("tender_CASH"), "clicked");
        QCOMPARE(text("paymentReceived"), QStringLiteral("1200"));
        QTRY_VERIFY(item("paymentReceived")->hasActiveFocus());
        QCOMPARE(item("paymentReceived")->property("selectedText").toString(), QStringLiteral("1200"));
        QVERIFY(item("changeBox")->isVisible());
        QCOMPARE(text("paymentChange"), flow->formatMoneyAmount(0));
        QVERIFY(item("quickCash_0")->property("chosen").toBool());
        QVERIFY(!item("quickCash_1")->property("chosen").toBool());
        QCOMPARE(item("quickCash")->property("columns").toInt(), 3);
        QVERIFY(item("clearAmount")->isVisible());
        // 100 is less than the total of 1200, so there is no change to show and Complete is
        // disabled. With 2000 the change is 800 and the button comes back.
        flow->setReceivedText("100");
        QVERIFY(!item("changeBox")->isVisible());
        QVERIFY(!item("paymentComplete")->property("enabled").toBool());
        flow->setReceivedText("2000");
        QCOMPARE(text("paymentChange"), flow->formatMoneyAmount(800));
        QVERIFY(item("paymentComplete")->property("enabled").toBool());
        // Enabled again, it is drawn in its green, not left as pale as its shadow.
        QTRY_VERIFY2(drawnAt("paymentComplete").red() < 120, qPrintable(drawnAt("paymentComplete").name()));
        QVERIFY(drawnAt("paymentComplete").green() > 150);
        QMetaObject::invokeMethod(item("paymentComplete"), "clicked");
        QVERIFY(item("paymentCompleteSpinner")->isVisible()); // submitting
        waitSuccess(*flow);

        // Success: no bars, no header; the total, the number and the cash summary.
        QVERIFY(item("successStep")->isVisible());
        QVERIFY(!item("stepIndicator")->isVisible());
        QVERIFY(!item("paymentClose")->isVisible());
        QCOMPARE(text("successTotal"), flow->formatAmount(1200));
        QTRY_VERIFY(!text("receiptNumber").isEmpty());
        QVERIFY(item("cashSummary")->isVisible());
        QCOMPARE(text("summaryReceived"), flow->formatMoneyAmount(2000));
        QCOMPARE(text("summaryChange"), flow->formatMoneyAmount(800));
        QVERIFY(item("printReceipt")->isVisible());
        QVERIFY(item("newSale")->isVisible());
        QTRY_VERIFY2(drawnAt("newSale").red() < 120, qPrintable(drawnAt("newSale").name())); // its blue

        // Reduced motion: the ring stops pulsing and rests at 0.2.
        QVERIFY(item("successBadge")->property("pulsing").toBool());
        MotionSettings motion;
        motion.setReducedMotion(true);
        // AppMotion is shared by the whole process and is given a pointer to a local. The guard is
        // declared after `motion`, so it detaches before `motion` is destroyed, also when a check
        // ends the test early.
        AppMotion::instance().attach(&motion);
        auto detach = qScopeGuard([] { AppMotion::instance().attach(nullptr); });
        QTRY_VERIFY(!item("successBadge")->property("pulsing").toBool());
        QCOMPARE(item("successRing")->property("opacity").toDouble(), 0.2);
    }

    // The success step shows the sale's amounts and its number (no address, phone, time or line of the
    // receipt): in a right-to-left interface each still reads as written, its sign and digits in order.
    void theSuccessStepReadsAsWrittenRightToLeft_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("currency");
        QTest::newRow("arabic, dollars") << "ar" << "USD";
        QTest::newRow("urdu, rupees") << "ur" << "PKR";
    }

    void theSuccessStepReadsAsWrittenRightToLeft()
    {
        QFETCH(QString, language);
        QFETCH(QString, currency);
        // The currency and the layout direction are global to the process. The guard puts back BDT
        // and left-to-right, which the other tests rely on for their amounts and positions.
        setActiveCurrency(currency);
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const auto restore = qScopeGuard([] {
            setActiveCurrency(QStringLiteral("BDT"));
            QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        });
        m_language = language;
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        flow->setReceivedText("2000");
        flow->complete();
        waitSuccess(*flow);
        // The view is made after the sale, so it opens directly on the success step. The change to
        // be shown is 2000 less 1250, that is 750.
        QStringList errors;
        auto view = dialogView(*flow, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QTRY_VERIFY(!findInWindow(*view, "receiptNumber")->property("text").toString().isEmpty());
        const QHash<QString, QString> wanted{{"successTotal", flow->formatAmount(1250)},
                                             {"summaryReceived", flow->formatMoneyAmount(2000)},
                                             {"summaryChange", flow->formatMoneyAmount(750)},
                                             {"receiptNumber", flow->receiptNumber()}};
        // The other expectations come from the same formatting calls that the dialog uses. This
        // one is written out, so a fault in the formatting itself cannot cancel out on both sides.
        if (language == "ar")
            QCOMPARE(wanted.value("successTotal"), QStringLiteral("$1,250 USD"));
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
            QQuickItem *label = findInWindow(*view, it.key());
            QVERIFY2(label && label->isVisible(), qPrintable(it.key()));
            const QString shown = label->property("text").toString();
            QCOMPARE(shown, it.value());
            // Laid out as the label lays it out: its own font, the direction its text gives.
            QTextLayout layout(shown, label->property("font").value<QFont>());
            // The width of 10000 is far more than these texts need, so the whole text falls on the
            // single line that is created and its x positions can be compared with each other.
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(10000);
            layout.endLayout();
            qreal last = -1e9;
            // Goes through the characters in the order they are written and demands that each one
            // lies further right than the one before. If the text were reordered, for instance
            // with the currency sign moved behind the digits, a later character would have a
            // smaller x and the check would fail. Spaces are left out, as their place carries no
            // meaning.
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (shown.at(i).isSpace())
                    continue;
                // The leading edge is on the left in a left-to-right run and on the right in a
                // right-to-left one. The smaller of the two is the left edge in both cases, so the
                // comparison does not depend on the direction.
                const qreal x = std::min(line.cursorToX(int(i), QTextLine::Leading),
                                         line.cursorToX(int(i), QTextLine::Trailing));
                QVERIFY2(x > last, qPrintable(it.key() + QStringLiteral(": ") + shown));
                last = x;
            }
        }
    }

    // Checks the customer step as drawn. Neither progress bar is lit, because this step lies
    // outside the sequence of method and details. The rows are created from the list as it
    // arrives, hence the waiting lookup for the row of c2.
    void theCustomerStepView()
    {
        fillCart();
        auto flow = openDialog();
        QTRY_COMPARE(flow->customers().size(), 2);
        flow->selectMethod("CREDIT");
        QStringList errors;
        auto view = dialogView(*flow, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        auto item = [&view](const char *name) { return findInWindow(*view, QString::fromLatin1(name)); };
        QVERIFY(item("customerStep")->isVisible());
        QVERIFY(!item("stepBar0")->property("lit").toBool());
        QVERIFY(!item("stepBar1")->property("lit").toBool());
        QTRY_VERIFY(item("customerRow_c2"));
        QCOMPARE(findItem(item("customerRow_c2"), "customerPhone")->property("text").toString(),
                 QStringLiteral("No phone"));
        // Nothing matches this text, so the empty notice appears together with the way to add a
        // customer.
        flow->setCustomerSearch("zzz");
        QTRY_VERIFY(item("noCustomers")->isVisible());
        QVERIFY(item("addCustomer")->isVisible());
        flow->showNewCustomerForm();
        flow->setNewCustomerPhone("01711");
        // A phone alone is not enough: the name is the required part, and typing it enables the
        // button.
        QVERIFY(!item("saveCustomer")->property("enabled").toBool());
        flow->setNewCustomerName("Karim");
        QVERIFY(item("saveCustomer")->property("enabled").toBool());
        flow->hideNewCustomerForm();
        flow->setCustomerSearch("");
        flow->chooseCustomer("c1");
        QVERIFY(item("selectedCustomerCard")->isVisible());
        QCOMPARE(item("selectedCustomerName")->property("text").toString(), QStringLiteral("Rahim Traders"));
    }

    // The blank row must give the same "?" as the empty one, so spaces do not count as a name. The
    // Bengali row makes sure that a letter from outside the Latin alphabet is kept as it is.
    void avatarsAndPhones_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("letter");
        QTest::newRow("name") << "rahim" << "R";
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("blank") << "  " << "?";
        QTest::newRow("bengali") << "করিম" << "ক";
    }

    void avatarsAndPhones()
    {
        QFETCH(QString, name);
        QFETCH(QString, letter);
        QCOMPARE(PaymentModalState::avatarLetter(name), letter);
        // An absent phone and an empty one must read the same. A JSON null from the server arrives
        // as the first kind.
        QCOMPARE(PaymentModalState::phoneLine(QVariant()), QStringLiteral("No phone"));
        QCOMPARE(PaymentModalState::phoneLine(QString()), QStringLiteral("No phone"));
        QCOMPARE(PaymentModalState::phoneLine(QStringLiteral("01711")), QStringLiteral("01711"));
    }

    // The two shop-name rules and the two cash rules, each on both sides.
    void receiptRules_data()
    {
        // The two cash columns differ on purpose. The printed receipt goes by the tender: CASH
        // prints its amounts and CREDIT does not, even with 200 paid now. The summary on the
        // screen goes by the snapshot alone: 200 shows it, while 0 or no amount hides it.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("cash");
        QTest::addColumn<double>("change");
        QTest::addColumn<bool>("printsCash");
        QTest::addColumn<bool>("showsSummary");
        QTest::newRow("cash") << "CASH" << QVariant(1500.0) << 300.0 << true << true;
        QTest::newRow("exact cash") << "CASH" << QVariant(1200.0) << 0.0 << true << true;
        QTest::newRow("credit, part paid now") << "CREDIT" << QVariant(200.0) << 0.0 << false << true;
        QTest::newRow("credit, nothing paid") << "CREDIT" << QVariant(0.0) << 0.0 << false << false;
        QTest::newRow("wallet") << "BKASH" << QVariant() << 0.0 << false << false;
    }

    void receiptRules()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, cash);
        QFETCH(double, change);
        QFETCH(bool, printsCash);
        QFETCH(bool, showsSummary);
        PaymentModalState::ReceiptSnapshot sold;
        // For the wallet row the amount stays unset, which is not the same as 0: it says that cash
        // played no part in the sale.
        if (cash.isValid())
            sold.cash = cash.toDouble();
        sold.change = change;
        const PrintedCash printed = printedCash(method, sold);
        QCOMPARE(printed.cashReceived.has_value(), printsCash);
        QCOMPARE(printed.change.has_value(), printsCash);
        if (printsCash)
            QCOMPARE(printed, (PrintedCash{cash.toDouble(), change}));
        QCOMPARE(cashSummaryAmount(sold).has_value(), showsSummary);

        StoreInfo store{"st-1", "Corner Mart", QStringLiteral("12 Market Road"), std::nullopt, std::nullopt};
        QCOMPARE(printedShopName(store), QStringLiteral("Corner Mart"));
        QCOMPARE(messageShopName(store), QStringLiteral("Corner Mart"));
        // Without a store the two rules part: the printed receipt falls back to a fixed name so
        // that its heading is never blank, while the message gets an empty name.
        QCOMPARE(printedShopName(std::nullopt), QStringLiteral("TILLORA"));
        QCOMPARE(messageShopName(std::nullopt), QString());
    }

    void theSuccessActions_data()
    {
        QTest::addColumn<bool>("withStore");
        QTest::addColumn<QString>("shop");    // printed
        QTest::addColumn<QString>("address"); // printed
        QTest::newRow("active store") << true << "Corner Mart - Main"
                                      << "12 Market Road";
        QTest::newRow("no store") << false << "TILLORA" << QString();
    }

    // Print, send and set-up from the success step of a recorded cash sale.
    void theSuccessActions()
    {
        QFETCH(bool, withStore);
        QFETCH(QString, shop);
        QFETCH(QString, address);
        signIn("BD", withStore);
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        // chooseCustomer() takes an id, so the list has to be there before c1 can be chosen. This
        // choice also clears the amount that quick cash filled in, which is why 1500 is set later.
        QTRY_COMPARE(flow->customers().size(), 2);
        flow->chooseCustomer("c1");
        QCOMPARE(flow->method(), QStringLiteral("CASH"));
        RecordingReceiptPrinting printing;
        QList<std::tuple<QVariant, QString, QVariant>> chats;
        QStringList went;
        PaymentReceiptDeps deps;
        deps.printing = &printing;
        deps.language = [] { return QStringLiteral("en"); };
        deps.openChat = [&chats](std::optional<QString> country, QString message, std::optional<QString> phone) {
            chats.append({country ? QVariant(*country) : QVariant(), message, phone ? QVariant(*phone) : QVariant()});
        };
        deps.goWithReturn = [&went](const QString &target) { went.append(target); };
        // Connects the dialog's print, send and set-up requests to the recorders above, before the
        // sale is completed.
        installPaymentReceiptActions(*flow, m_auth.get(), deps);
        flow->setReceivedText("1500");
        flow->complete();
        waitSuccess(*flow);
        // Noted before printing, so that the receipt and the message can be compared with the
        // number the dialog was showing at that moment.
        const QString provisional = flow->receiptNumber();

        flow->printReceipt();
        QTRY_COMPARE(printing.smart.size(), 1);
        const ReceiptData data = printing.smart[0].receipt;
        QCOMPARE(data.receiptNumber, provisional);
        QCOMPARE(data.shopName, shop);
        QCOMPARE(data.address.value_or(QString()), address);
        QCOMPARE(data.paymentMethod, QStringLiteral("CASH"));
        QCOMPARE(data.cashReceived, std::optional<double>(1500));
        // 1500 less the total of 1250. Unlike the credit receipt in the next test, a cash receipt
        // carries both amounts and asks for the drawer.
        QCOMPARE(data.change, std::optional<double>(250));
        QCOMPARE(data.total, 1250.0);
        QCOMPARE(data.items.size(), 2);
        QCOMPARE(data.items[0], (ReceiptItem{"Rice 5 kg", 2, 500, 550.0}));
        QCOMPARE(data.dateText, flow->receiptDate());
        QVERIFY(printing.smart[0].openDrawer);
        QCOMPARE(printing.smart[0].language, QStringLiteral("en"));

        flow->sendReceipt();
        QCOMPARE(chats.size(), 1);
        QCOMPARE(std::get<0>(chats[0]), QVariant("BD"));
        // The message must use the shop's name only when there is a store. The fallback name of
        // the printed receipt must not turn up in a text sent to a customer, so an empty name is
        // expected in the other row.
        QCOMPARE(std::get<1>(chats[0]), receiptMessage("en", provisional, withStore ? shop : QString(), 1250));
        QCOMPARE(std::get<2>(chats[0]), QVariant("01711"));

        flow->setupPrinter();
        QVERIFY(!flow->isOpen());
        // Checked straight after the close, with no event loop in between: the navigation has to
        // be put off, or it would take place while the dialog is still being taken down. The next
        // line lets the loop run and sees it arrive.
        QVERIFY(went.isEmpty()); // the dialog closes first
        QTRY_COMPARE(went, QStringList{"/settings/printers"});
    }

    // Only a cash sale asks for the drawer; a credit sale's receipt carries no cash rows even with
    // part paid now, while its success step still shows the cash summary.
    void aCreditReceiptPrintsNoCash()
    {
        fillCart();
        auto flow = openDialog();
        QTRY_COMPARE(flow->customers().size(), 2);
        RecordingReceiptPrinting printing;
        PaymentReceiptDeps deps;
        deps.printing = &printing;
        deps.language = [] { return QStringLiteral("en"); };
        installPaymentReceiptActions(*flow, m_auth.get(), deps);
        // The order matters: CREDIT leads to the customer step, and choosing c2 clears the amount,
        // so the 200 paid now has to be entered last.
        flow->selectMethod("CREDIT");
        flow->chooseCustomer("c2");
        flow->setReceivedText("200");
        flow->complete();
        waitSuccess(*flow);
        // The amount is known to the dialog, so its absence from the printed data below is a
        // matter of the tender and not of a value that got lost.
        QVERIFY(flow->property("receiptCash").isValid());
        flow->printReceipt();
        QTRY_COMPARE(printing.smart.size(), 1);
        QVERIFY(!printing.smart[0].openDrawer);
        QVERIFY(!printing.smart[0].receipt.cashReceived);
        QVERIFY(!printing.smart[0].receipt.change);
        QCOMPARE(printing.smart[0].receipt.paymentMethod, QStringLiteral("CREDIT"));
    }

    // The chat link carries the message as one fully encoded value.
    void theChatTextIsEncoded()
    {
        RecordingUrlLauncher launcher;
        UrlLauncher *before = UrlLauncher::shared();
        // The launcher is shared by the process. The previous one is kept and put back by the
        // guard, so no later test writes into this local object.
        UrlLauncher::setShared(&launcher);
        auto restore = qScopeGuard([before] { UrlLauncher::setShared(before); });
        // Each sign here would damage the link if left as it is: "+" can be read as a space, "%"
        // would start an escape and "&" would end the value. They must arrive as %2B, %25 and %26,
        // and the Bengali letters as the escaped bytes of their UTF-8 form.
        const QString message = QStringLiteral("A+B 50% & \u09A7\u09A8\u09CD\u09AF\u09AC\u09BE\u09A6");
        QVERIFY(awaitTask(openWhatsApp(QStringLiteral("BD"), message, QStringLiteral("01711000000"))));
        QCOMPARE(launcher.launched.size(), 1);
        const QByteArray link = launcher.launched[0].toEncoded();
        QVERIFY2(link.contains("A%2BB%2050%25%20%26%20%E0%A6%A7"), link.constData());
        // The local number 01711000000 loses its leading 0 and gets the country code 880 of
        // Bangladesh in front, which gives 8801711000000.
        QVERIFY(link.startsWith("https://wa.me/8801711000000?"));
    }

    // Follows the same sale through a view that is never shown, by its properties alone. It needs
    // neither focus nor an exposed window, so it still checks the bindings where
    // theViewWalksThroughTheSteps() would fail for reasons of the display.
    void theViewShowsTheState()
    {
        fillCart();
        auto flow = openDialog(QStringLiteral("CASH"));
        QStringList errors;
        auto view = dialogView(*flow, &errors, false);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *received = findItem(view->rootObject(), "paymentReceived");
        QVERIFY(received);
        QVERIFY(received->isVisible());
        QVERIFY(!findItem(view->rootObject(), "newSale")->isVisible());
        QCOMPARE(received->property("text").toString(), QStringLiteral("1250"));
        QQuickItem *completeButton = findItem(view->rootObject(), "paymentComplete");
        QVERIFY(completeButton->property("enabled").toBool());
        flow->setReceivedText("100");
        QVERIFY(!completeButton->property("enabled").toBool());
        flow->setReceivedText("2000");
        QMetaObject::invokeMethod(completeButton, "clicked");
        waitSuccess(*flow);
        QQuickItem *receipt = findItem(view->rootObject(), "receiptNumber");
        // Both forms are right, depending on whether the delivery has finished: the provisional
        // number starts with T and the server's with S.
        QTRY_VERIFY(receipt->property("text").toString().startsWith('T') ||
                    receipt->property("text").toString().startsWith('S'));
        QVERIFY(receipt->isVisible());
        QVERIFY(!received->isVisible());
        QVERIFY(!findItem(view->rootObject(), "paymentClose")->isVisible()); // no header on the success step
    }
};

// Generates main() with an application object and runs the private slots in the order they are
// declared, with init() and cleanup() around each data row. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPaymentModalState)
#include "test_payment_modal_state.moc"
