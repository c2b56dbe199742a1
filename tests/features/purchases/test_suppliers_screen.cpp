// The supplier book and the supplier form as a person uses them, offscreen against the demo
// shop: the figures and row texts as tables, the "tel" link of a typed number, the search, the
// list's states with overlapping loads and a store switch, opening a row, and adding or editing
// a supplier in the dialog with the server's answers (saved, name taken, other failures).
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "record_screen_rig.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/utils/markets.h"
#include "core/utils/money.h"
#include "features/purchases/screens/suppliers_screen_state.h"
#include "features/purchases/widgets/supplier_contact.h"
#include "features/purchases/widgets/supplier_form_dialog.h"
#include "platform/detached_task.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

QJsonObject supplierJson(const QString &id, const QString &name, double outstanding, const QString &phone = {})
{
    QJsonObject s{{"id", id},
                  {"name", name},
                  {"purchaseCount", 2},
                  {"totalPurchased", 100},
                  {"totalPaid", 100 - outstanding},
                  {"outstanding", outstanding}};
    if (!phone.isEmpty())
        s.insert("phone", phone);
    return s;
}

Supplier supplierOwing(double outstanding)
{
    Supplier s;
    s.outstanding = outstanding;
    return s;
}

} // namespace

class TestSuppliersScreen : public DemoShopScreenTest {
    Q_OBJECT

    RecordingNavigator m_navigator{QStringLiteral("/suppliers")};
    RecordingUrlLauncher m_launcher;

    bool load(int width, const QVariantMap &properties = {}, int height = 800)
    {
        if (!openScreen("features/purchases/screens/SuppliersScreen.qml", properties))
            return false;
        page()->setNavigator(&m_navigator);
        page()->setLauncher(&m_launcher);
        return showAt(*m_view, QSize(width, height));
    }
    SuppliersScreenState *page() const
    {
        return m_view->rootObject()->property("pageState").value<SuppliersScreenState *>();
    }
    QObject *dialog() const
    {
        for (QObject *o : m_view->findChildren<QObject *>())
            if (o->objectName() == QLatin1String("supplierFormDialog"))
                return o;
        return nullptr;
    }
    SupplierFormState *form() const
    {
        QObject *d = dialog();
        return d ? d->property("state").value<SupplierFormState *>() : nullptr;
    }
    // Saves the form and waits for its answer.
    std::optional<Supplier> save(SupplierFormState &state)
    {
        state.submit();
        if (!QTest::qWaitFor([&] { return !state.saving() || state.isFinished(); }, 5000))
            return std::nullopt;
        return state.result().value().value_or(std::nullopt);
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        QVERIFY(openDemoShop("STOCK_MANAGER"));
        catchToasts();
        m_navigator.visited.clear();
        m_launcher.launched.clear();
    }

    void cleanup() { closeDemoShop(); }

    // ---- the small rules

    void figures_data()
    {
        QTest::addColumn<QList<double>>("owed");
        QTest::addColumn<double>("total");
        QTest::addColumn<qint64>("withDue");
        QTest::newRow("12.5, 0 and 7.25") << QList<double>{12.5, 0, 7.25} << 19.75 << qint64(2);
        QTest::newRow("an overpaid supplier lowers the total") << QList<double>{10, -2.5} << 7.5 << qint64(1);
        QTest::newRow("cents once at the end") << QList<double>{0.1, 0.2, 0.004} << 0.3 << qint64(3);
        QTest::newRow("no supplier") << QList<double>{} << 0.0 << qint64(0);
    }
    void figures()
    {
        QFETCH(QList<double>, owed);
        QFETCH(double, total);
        QFETCH(qint64, withDue);
        QList<Supplier> book;
        for (double o : owed)
            book.append(supplierOwing(o));
        const SupplierBookFigures f = supplierBookFigures(book);
        QCOMPARE(f.count, qint64(owed.size()));
        QCOMPARE(f.owed, total);
        QCOMPARE(f.withDue, withDue);
    }

    // Only digits (of any script, as ASCII) and "+" reach the link.
    void callLink_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        QTest::newRow("Bengali digits, a dash and dialler codes")
            << QString::fromUtf8("+৮৮০ ১৭১১-২২*#") << "tel:+880171122";
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("٠١٧١١") << "tel:01711";
        QTest::newRow("Devanagari digits") << QString::fromUtf8("९८४१") << "tel:9841";
        QTest::newRow("a query or parameters are dropped") << "0171;ext=2?x=1&y" << "tel:017121";
        QTest::newRow("spaces and brackets") << "(01911) 000 010" << "tel:01911000010";
        QTest::newRow("nothing to dial") << "call me" << "";
        QTest::newRow("empty") << "" << "";
    }
    void callLink()
    {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        const QUrl url = phoneCallUrl(phone);
        QCOMPARE(url.toString(QUrl::FullyEncoded), link);
        if (!link.isEmpty())
            QCOMPARE(url.scheme(), QStringLiteral("tel"));
        RecordingUrlLauncher launcher;
        QCOMPARE(awaitTask(callPhone(&launcher, phone)), !link.isEmpty());
        QCOMPARE(launcher.launched.size(), link.isEmpty() ? 0 : 1);
    }

    void rowMeta_data()
    {
        QTest::addColumn<qint64>("purchases");
        QTest::addColumn<QVariant>("lastPurchaseAt"); // null: none
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("meta");
        QTest::newRow("no purchases") << qint64(0) << QVariant() << true << "No purchases yet";
        QTest::newRow("wide with a date") << qint64(3) << QVariant("2025-03-05T10:00:00.000Z") << true
                                          << "3 purchases  ·  Last purchase 5 Mar 2025";
        QTest::newRow("narrow: no date") << qint64(3) << QVariant("2025-03-05T10:00:00.000Z") << false << "3 purchases";
        QTest::newRow("a date that does not parse is shown as it is")
            << qint64(1) << QVariant("last Tuesday") << true << "1 purchase  ·  Last purchase last Tuesday";
    }
    void rowMeta()
    {
        QFETCH(qint64, purchases);
        QFETCH(QVariant, lastPurchaseAt);
        QFETCH(bool, wide);
        QFETCH(QString, meta);
        Supplier s;
        s.purchaseCount = purchases;
        if (!lastPurchaseAt.isNull())
            s.lastPurchaseAt = lastPurchaseAt.toString();
        QCOMPARE(supplierRowMeta(s, wide, "en"), meta);
    }

    // ---- the page

    // The demo shop's book: figures over all suppliers, rows with their tones, the search by
    // name and by phone, no matches, and a row opening its page with the way back.
    void theBookSearchesAndOpens()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(!page()->loading());
        QCOMPARE(page()->visibleCount(), 3);
        const QVariantMap figures = page()->figures();
        QCOMPARE(figures.value("count").toString(), QStringLiteral("3"));
        QCOMPARE(figures.value("owedTone").toString(), QStringLiteral("rose"));
        QCOMPARE(figures.value("withDueSuffix").toString(), QStringLiteral("/ 3"));
        // The list makes its rows over several frames: wait for the last one used below.
        QTRY_VERIFY(shown("supplierRow0") && shown("supplierRow2"));
        QVERIFY(!shown("suppliersEmpty"));
        // Rahman owes: the warning avatar and the amount; City Soap is settled.
        QVERIFY(findItem(item("supplierRow0"), "supplierRowOwed")->isVisible());
        QVERIFY(findItem(item("supplierRow2"), "supplierRowSettled")->isVisible());
        QVERIFY(!findItem(item("supplierRow0"), "supplierRowCall")->isVisible());
        shoot("suppliers-1280.png");

        // Part of a phone number finds its supplier; the figures stay those of the whole book.
        page()->setSearch(" 1511000 ");
        QCOMPARE(page()->visibleCount(), 1);
        QCOMPARE(page()->rows()->supplierAt(0)->name, QStringLiteral("Green Valley Foods"));
        QCOMPARE(page()->figures().value("count").toString(), QStringLiteral("3"));
        page()->setSearch("SOAP");
        QCOMPARE(page()->rows()->supplierAt(0)->id, QStringLiteral("sup-city"));
        page()->setSearch("   ");
        QCOMPARE(page()->visibleCount(), 3);
        page()->setSearch("nobody");
        QTRY_VERIFY(shown("suppliersNoMatches"));
        QVERIFY(!shown("suppliersEmpty"));

        page()->setSearch("rahman");
        QTRY_VERIFY(shown("supplierRow0"));
        click(findItem(item("supplierRow0"), "supplierRowName"));
        QCOMPARE(m_navigator.visited, QStringList{withReturnTo("/suppliers/sup-rahman", "/suppliers")});
    }

    // An id with a "/" stays one segment of the supplier's path.
    void anIdIsOnePathSegment()
    {
        backend().on("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("a/b c", "Odd", 0)}));
        QVERIFY(load(1280));
        QTRY_COMPARE(page()->visibleCount(), 1);
        page()->openRow(0);
        QCOMPARE(m_navigator.visited.value(0), withReturnTo("/suppliers/a%2Fb%20c", "/suppliers"));
    }

    void anEmptyBookOffersToAdd()
    {
        backend().on("GET", "/suppliers", FakeResponse::json(QJsonArray{}));
        QVERIFY(load(1280));
        QTRY_VERIFY(shown("suppliersEmpty"));
        QVERIFY(!shown("suppliersNoMatches"));
        QVERIFY(shown("suppliersEmptyAdd"));
    }

    // Overlapping loads: only the newest one changes the state, whatever the order of the
    // answers, and an older failure does not clear the loader of a newer load. (On a client of
    // its own: the shared one joins a second request to one already under way.)
    void onlyTheNewestLoadCounts()
    {
        HttpClient client(QUrl(backend().baseUrl()));
        backend().enqueue("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("old", "Old", 0)}).after(400));
        backend().enqueue("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("new", "New", 0)}));
        SuppliersScreenState state(client);
        state.start();
        awaitTask(state.refresh());
        QCOMPARE(state.rows()->supplierAt(0)->id, QStringLiteral("new"));
        QTest::qWait(600);
        QCOMPARE(state.visibleCount(), 1);
        QCOMPARE(state.rows()->supplierAt(0)->id, QStringLiteral("new"));
    }

    void anOlderFailureKeepsTheNewerLoader()
    {
        HttpClient client(QUrl(backend().baseUrl()));
        backend().enqueue("GET", "/suppliers", FakeResponse::error(500, "BOOM", "Down").after(100));
        backend().enqueue("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("s", "Late", 0)}).after(700));
        SuppliersScreenState state(client);
        state.start();
        state.retry();
        QTest::qWait(400);
        QVERIFY(state.loading());
        QVERIFY(!state.hasError());
        QTRY_VERIFY(!state.loading());
        QCOMPARE(state.visibleCount(), 1);
        QVERIFY(!state.hasError());
    }

    // A failed first load shows the error view, never the loader for good; the retry loads.
    // A failed refresh keeps the list and shows no error.
    void failuresAndRetry()
    {
        backend().enqueue("GET", "/suppliers", FakeResponse::error(500, "BOOM", "Server is down"));
        QVERIFY(load(400));
        QTRY_VERIFY(shown("suppliersError"));
        QVERIFY(!page()->loading());
        QCOMPARE(page()->errorText(), QStringLiteral("Server is down"));
        page()->retry();
        QTRY_COMPARE(page()->visibleCount(), 3);
        QVERIFY(!page()->hasError());

        backend().enqueue("GET", "/suppliers", FakeResponse::error(500, "BOOM", "Server is down"));
        page()->reload();
        QTest::qWait(300);
        QCOMPARE(page()->visibleCount(), 3);
        QVERIFY(!page()->hasError());
    }

    // A store switch empties the book (figures included), shows the loader and loads the new
    // store's suppliers.
    void aStoreSwitchLoadsTheNewStore()
    {
        QVERIFY(load(1280));
        QTRY_COMPARE(page()->visibleCount(), 3);
        backend().enqueue("GET", "/suppliers", FakeResponse::json(QJsonArray{supplierJson("b1", "Branch", 5)}).after(300));
        // As a store switch does: the old store's answers are not served again.
        ApiCacheManager::instance().clear();
        appState().bumpStoreGeneration();
        QVERIFY(page()->loading());
        QCOMPARE(page()->visibleCount(), 0);
        QCOMPARE(page()->bookFigures(), SupplierBookFigures{});
        QTRY_VERIFY(shown("suppliersLoader"));
        QTRY_VERIFY(!page()->loading());
        QCOMPARE(page()->rows()->supplierAt(0)->id, QStringLiteral("b1"));
        QCOMPARE(page()->bookFigures().owed, 5.0);
    }

    // Below 768 a supplier with a phone has its call button, which opens the "tel" link.
    void narrowRowsCall()
    {
        QVERIFY(load(600, {}, 1400));
        QTRY_VERIFY(shown("supplierRow0") && shown("supplierRow2"));
        QQuickItem *call = findItem(item("supplierRow0"), "supplierRowCall");
        QVERIFY(call && call->isVisible());
        QVERIFY(!findItem(item("supplierRow2"), "supplierRowCall")->isVisible()); // no phone
        click(call);
        QTRY_COMPARE(m_launcher.launched.size(), 1);
        QCOMPARE(m_launcher.launched.first().toString(), QStringLiteral("tel:+8801911000010"));
        QVERIFY(m_navigator.visited.isEmpty());
        shoot("suppliers-600.png");
    }

    // The add dialog: blank names cannot be saved; a saved supplier opens its page without a
    // way back, a cancelled dialog does nothing. "addSupplier=open" opens it once by itself.
    void addingASupplierOpensItsPage()
    {
        QVERIFY(load(1280, {{"addSupplier", "open"}}));
        QTRY_VERIFY(form());
        SupplierFormState *state = form();
        QCOMPARE(state->title(), text("suppliers.add"));
        QVERIFY(!state->isEdit());
        QTRY_VERIFY(item("supplierNameField") && item("supplierNameField")->hasActiveFocus());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_view.get(), Qt::Key_Space);
        QVERIFY(!state->canSave());
        QVERIFY(!findItem(item("supplierFormCard"), "supplierFormSave")->isEnabled());
        state->submit();
        QCOMPARE(backend().count("POST", "/suppliers"), 0);
        state->setName("  Fresh Farm  ");
        QVERIFY(state->canSave());
        shoot("supplier-form.png");
        click(item("supplierFormSave"));
        QTRY_COMPARE(m_navigator.visited.size(), 1);
        QVERIFY(m_navigator.visited.first().startsWith("/suppliers/sup-"));
        QVERIFY(!m_navigator.visited.first().contains("returnTo"));
        const QJsonObject body = backend().requestsTo("POST", "/suppliers").first().json().toObject();
        QCOMPARE(body, (QJsonObject{{"name", "Fresh Farm"}}));
        QVERIFY(toasts().contains(text("suppliers.createSuccess")));
        // Once only: nothing opens it again.
        QTRY_VERIFY(!dialog() || !dialog()->property("visible").toBool());
        QTest::qWait(100);
        QCOMPARE(backend().count("POST", "/suppliers"), 1);

        page()->add();
        QTRY_VERIFY(form() && !form()->isFinished());
        form()->cancel();
        QTest::qWait(100);
        QCOMPARE(m_navigator.visited.size(), 1);
    }

    // ---- the form on its own, against the server's answers

    void phoneHints_data()
    {
        QTest::addColumn<QVariant>("country"); // null: none
        QTest::addColumn<bool>("hinted");
        QTest::newRow("Bangladesh") << QVariant("BD") << true;
        QTest::newRow("unknown market") << QVariant("Narnia") << false;
        QTest::newRow("no country") << QVariant() << false;
    }
    void phoneHints()
    {
        QFETCH(QVariant, country);
        QFETCH(bool, hinted);
        const std::optional<QString> key = country.isNull() ? std::nullopt : std::optional<QString>(country.toString());
        SupplierFormState state(std::nullopt, key, ApiClient::client());
        QCOMPARE(state.phoneHint(), hinted ? findMarket(QStringLiteral("BD"))->samplePhone : QString());
        QVERIFY(!hinted || !state.phoneHint().isEmpty());
    }

    // Limits cut what is typed; the saved texts are trimmed.
    void limitsAndBodies()
    {
        SupplierFormState adding(std::nullopt, std::nullopt, ApiClient::client());
        adding.setName(QString(300, 'n'));
        adding.setPhone(QString(40, '1'));
        adding.setNotes(QString(600, 'x'));
        QCOMPARE(adding.name().size(), 255);
        QCOMPARE(adding.phone().size(), 30);
        QCOMPARE(adding.notes().size(), 500);
        adding.setName(" Metro Cash ");
        adding.setPhone(" 01700 ");
        adding.setNotes(" Fridays ");
        const std::optional<Supplier> added = save(adding);
        QVERIFY(added);
        QCOMPARE(added->name, QStringLiteral("Metro Cash"));
        QCOMPARE(backend().requestsTo("POST", "/suppliers").last().json().toObject(),
                 (QJsonObject{{"name", "Metro Cash"}, {"phone", "01700"}, {"notes", "Fridays"}}));

        // Editing and emptying the phone clears it on the server.
        Supplier rahman;
        rahman.id = "sup-rahman";
        rahman.name = "Rahman Wholesale";
        rahman.phone = "+8801911000010";
        SupplierFormState editing(rahman, QString("BD"), ApiClient::client());
        QCOMPARE(editing.title(), text("suppliers.edit"));
        QCOMPARE(editing.phone(), QStringLiteral("+8801911000010"));
        editing.setPhone("  ");
        const std::optional<Supplier> edited = save(editing);
        QVERIFY(edited);
        QVERIFY(!edited->phone || edited->phone->isEmpty());
        const QByteArray put = backend().requestsTo("PUT", "/suppliers/sup-rahman").last().body;
        QCOMPARE(QJsonDocument::fromJson(put).object().value("phone"), QJsonValue(QJsonValue::Null));
        QVERIFY(put.indexOf("\"name\"") < put.indexOf("\"phone\""));
        QVERIFY(toasts().contains(text("suppliers.updateSuccess")));
    }

    // The duplicate-name answer is the form's own message and no fault; any other failure (a 409
    // with another message included) shows the server's message and is reported. The input stays.
    void saveFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reported");
        QTest::newRow("name taken") << 409 << "A supplier with this name already exists." << text("suppliers.nameTaken")
                                    << false;
        QTest::newRow("another conflict") << 409 << "Supplier is locked" << "Supplier is locked" << true;
        QTest::newRow("server error") << 500 << "Database down" << "Database down" << true;
    }
    void saveFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, toast);
        QFETCH(bool, reported);
        backend().on("POST", "/suppliers", FakeResponse::error(status, "X", message));
        ReportedErrors errors;
        SupplierFormState state(std::nullopt, std::nullopt, ApiClient::client());
        state.setName("Rahman Wholesale");
        QVERIFY(!save(state));
        QVERIFY(!state.saving());
        QVERIFY(!state.isFinished());
        QCOMPARE(state.name(), QStringLiteral("Rahman Wholesale"));
        QCOMPARE(toasts().value(0), toast);
        QCOMPARE(errors.count() > 0, reported);
    }

    // Dismissed while saving: cancel is off, the caller gets none and no toast shows, though
    // the server still saves.
    void dismissedWhileSaving()
    {
        QVERIFY(load(1280));
        QTRY_VERIFY(!page()->loading());
        backend().on("POST", "/suppliers", FakeResponse::json(201, supplierJson("sup-x", "Slow", 0)).after(400));
        std::optional<std::optional<Supplier>> answer;
        runDetachedForTest(answer);
        QTRY_VERIFY(form());
        form()->setName("Slow");
        form()->submit();
        QVERIFY(form()->saving());
        QVERIFY(!item("supplierFormCancel")->isEnabled());
        form()->cancel();
        QVERIFY(!form()->isFinished());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->has_value());
        QTRY_COMPARE(backend().count("POST", "/suppliers"), 1);
        QTest::qWait(600);
        QVERIFY(toasts().isEmpty());
    }

private:
    // Opens the real dialog over the page; `answer` gets what the caller receives.
    void runDetachedForTest(std::optional<std::optional<Supplier>> &answer)
    {
        auto task = [](QObject *context, std::optional<std::optional<Supplier>> *out) -> QCoro::Task<void> {
            QCoro::Task<std::optional<Supplier>> shown = showSupplierFormDialog(context, std::nullopt);
            const std::optional<Supplier> saved = co_await std::move(shown);
            *out = saved;
        };
        runDetached(task(m_view->rootObject(), &answer), QStringLiteral("test.showSupplierFormDialog"));
    }
};

QTEST_MAIN(TestSuppliersScreen)
#include "test_suppliers_screen.moc"
