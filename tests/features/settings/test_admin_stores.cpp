// The stores page and the store form: the card texts, the page's load over first show, retry and reload, reopening
// the list and the session's stores after a save, the form's rules and bodies per role, and the page, grid and form
// in a window at the widths where they change.
#include "admin_page_rig.h"
#include "settings_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "features/settings/admin/admin_kit.h"
#include "features/settings/admin/stores_screen_state.h"
#include "platform/detached_task.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;
using namespace tillora::testing::admin_pages;

namespace {

// Replaces the id, the role and the role list of the rig's owner together, so the session holds
// the admin role alone in both places that carry it. Left in either one, the owner role would blur
// the cases that expect the quick sale switch to be hidden.
UserInfo adminUser()
{
    UserInfo u = settingsTestOwner();
    u.id = QStringLiteral("u-2");
    u.role = Role::admin;
    u.roles = {Role::admin};
    return u;
}

// Walks the item tree breadth first: it takes the front of the queue and appends that item's
// children at the back, so results come level by level and the root itself can match. Hidden items
// are still walked, but their children report isVisible() as false too and stay out. The match is
// by prefix, so "storeCard-" finds the card of every store.
QList<QQuickItem *> allDrawn(QQuickItem *root, const QString &prefix)
{
    QList<QQuickItem *> out;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName().startsWith(prefix) && item->isVisible())
            out.append(item);
        pending.append(item->childItems());
    }
    return out;
}

} // namespace

class TestAdminStores : public QObject {
    Q_OBJECT

private slots:
    // The cache is one object for the whole process, so a list cached by one test could answer the
    // next test's GET. Qt Test runs this before each test function and again before each data row.
    void init() { ApiCacheManager::instance().clear(); }

    void cardTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("since");
        QTest::newRow("plain") << "north branch" << "2024-03-12T09:30:00.000Z" << "en" << "N" << "SINCE MAR 2024";
        // 23:30 UTC on 31 January is already 1 February in zones an hour or more east of UTC, so
        // converting to local time would print FEB there.
        QTest::newRow("a Z time keeps its UTC month") << "Ödön" << "2024-01-31T23:30:00Z" << "en" << "Ö"
                                                      << "SINCE JAN 2024";
        // The letter and U+0301 are two code points but one visible character. Taking only the
        // first QChar would lose the accent, and the upper-casing has to keep the pair together.
        QTest::newRow("combining accent stays with its letter") << QString::fromUtf8("e\u0301clair") << "2023-12-01T00:00:00Z"
                                                                << "en" << QString::fromUtf8("E\u0301")
                                                                << "SINCE DEC 2023";
        // The flag is two code points of two UTF-16 units each, so all four units must come
        // through as the initial. The unreadable date leaves the label with nothing after it
        // instead of failing.
        QTest::newRow("flag emoji is one character") << QString::fromUtf8("\U0001F1E7\U0001F1E9 Shop") << "bad date"
                                                     << "en" << QString::fromUtf8("\U0001F1E7\U0001F1E9")
                                                     << "SINCE ";
        QTest::newRow("empty name, no date") << "" << "" << "en" << "" << "SINCE ";
        // The expected month is built with QLocale, so it follows the locale data of the Qt in
        // use. Only the date follows the language passed in; the word SINCE stays in the language
        // the translations were initialised with.
        QTest::newRow("Bengali months") << "Dhaka" << "2024-03-12T09:30:00Z" << "bn" << "D"
                                        << (QStringLiteral("SINCE ")
                                            + QLocale(QStringLiteral("bn")).toString(QDate(2024, 3, 1), QStringLiteral("MMM yyyy")));
    }
    void cardTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, createdAt);
        QFETCH(QString, language);
        QFETCH(QString, initial);
        QFETCH(QString, since);
        // English texts: the date sits inside the sentence, not after a label.
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        StoreData s = store(QStringLiteral("st-1"), name);
        s.createdAt = createdAt;
        const StoreCardText card = StoreCardText::of(s, language);
        QCOMPARE(card.initial, initial);
        QCOMPARE(card.memberSince, since);
    }

    void missingContactsShowADash()
    {
        StoreData s = store(QStringLiteral("st-1"), QStringLiteral("North"));
        // No phone has been set by this test yet. The null string assigned below must give the
        // same dash, so an unset value and an empty one look alike on the card, while a given
        // address passes through unchanged.
        QCOMPARE(StoreCardText::of(s, "en").phone, QStringLiteral("—"));
        s.phone = QString();
        s.address = QStringLiteral("12 Road");
        s.isActive = false;
        const StoreCardText card = StoreCardText::of(s, "en");
        QCOMPARE(card.phone, QStringLiteral("—"));
        QCOMPARE(card.address, QStringLiteral("12 Road"));
        QVERIFY(!card.active);
    }

    void gridAndPageMeasures()
    {
        // Both limits are inclusive: the second column starts at exactly 1024 and the third at
        // exactly 1280. Pull to refresh stops at the same 1024, where the single column ends.
        QCOMPARE(AdminLayout::columnsFor(1023), 1);
        QCOMPARE(AdminLayout::columnsFor(1024), 2);
        QCOMPARE(AdminLayout::columnsFor(1279), 2);
        QCOMPARE(AdminLayout::columnsFor(1280), 3);
        // Rows round up, so five cards in two columns need three rows with the last half full. No
        // cards give no rows, not one empty row.
        QCOMPARE(AdminLayout::rowsFor(5, 2), 3);
        QCOMPARE(AdminLayout::rowsFor(3, 3), 1);
        QCOMPARE(AdminLayout::rowsFor(0, 3), 0);
        // Three cells of 200 take 600 of the 632, and the remaining 32 is the two gaps between
        // them, 16 each.
        QCOMPARE(AdminLayout::cellWidth(632, 3), 200.0);
        QVERIFY(AdminLayout::pullsToRefresh(1023));
        QVERIFY(!AdminLayout::pullsToRefresh(1024));
        // A narrow window leaves 32 around the dialog, so 400 gives 368. A wide one stops at the
        // maximum passed in, 512.
        QCOMPARE(AdminLayout::dialogWidth(400, 512), 368.0);
        QCOMPARE(AdminLayout::dialogWidth(1280, 512), 512.0);
    }

    // The first load shows the loading state, a failure over no stores the error, the retry the list; a reload
    // failure over the list keeps it without an error, and loading is never shown again.
    void loadsRetriesAndKeepsTheList()
    {
        SettingsRig rig;
        ReportedErrors reported;
        // A queued answer serves one request. Once it is used up, the next GET falls back to the
        // demo shop's list, which is what lets the retry below succeed without further set-up.
        rig.backend.enqueue("GET", "/stores", FakeResponse::error(500, "BOOM", "Stores are resting"));
        SettingsStoresScreenState page(*rig.client, nullptr);
        // Loading is already true before any load has run, so the page starts with its loading
        // state and not with an empty list.
        QVERIFY(page.loading());
        awaitTask(page.runLoad());
        QVERIFY(!page.loading());
        QCOMPARE(page.error(), QStringLiteral("Stores are resting"));
        QCOMPARE(reported.count(), 1);

        awaitTask(page.runLoad()); // the retry
        QCOMPARE(page.error(), QString());
        QCOMPARE(page.stores().size(), 1);
        QCOMPARE(page.cards().first().toMap().value("name").toString(), QStringLiteral("Corner Mart - Main"));

        // The last success may still be cached. Without this the load could be answered from the
        // cache, and the queued failure would wait for some later request.
        ApiCacheManager::instance().clear();
        rig.backend.enqueue("GET", "/stores", FakeResponse::error(500, "BOOM", "Still resting"));
        awaitTask(page.runLoad());
        QCOMPARE(page.stores().size(), 1);
        QCOMPARE(page.error(), QString());
        QVERIFY(!page.loading());
        // The failure is hidden from the page because it still has a list to show, yet it is
        // reported all the same.
        QCOMPARE(reported.count(), 2);

        // An empty list that fails again shows the error with the fallback when the server says nothing.
        ApiCacheManager::instance().clear();
        // A successful empty answer is needed first: it takes the old store away, so the next
        // failure meets a page with nothing to keep.
        rig.backend.enqueue("GET", "/stores", FakeResponse::json(QJsonArray{}));
        awaitTask(page.runLoad());
        QVERIFY(page.stores().isEmpty());
        ApiCacheManager::instance().clear();
        // The body has no message, so the page falls back to its own text, which shows here as the
        // bare translation key.
        rig.backend.enqueue("GET", "/stores", FakeResponse::json(422, QJsonObject{}));
        awaitTask(page.runLoad());
        QCOMPARE(page.error(), QStringLiteral("common.error"));
    }

    // Pull to refresh finds the list through its Refreshable interface and awaits the same load.
    void pullToRefreshReloads()
    {
        SettingsRig rig;
        SettingsStoresScreenState page(*rig.client, nullptr);
        // Casting to QObject first makes qobject_cast look the interface up at run time through
        // the meta-object. It gives null if the class does not declare the interface to Qt, even
        // when it inherits from it.
        auto *refreshable = qobject_cast<Refreshable *>(static_cast<QObject *>(&page));
        QVERIFY(refreshable);
        awaitTask(refreshable->refresh());
        QVERIFY(!page.loading());
        QCOMPARE(page.stores().size(), 1);
        // Exactly one request shows that constructing the page sends nothing by itself; the load
        // comes from refresh() alone.
        QCOMPARE(rig.backend.count("GET", "/stores"), 1);
    }

    // A save reloads the list and the session's stores; a cancelled or dismissed form changes nothing.
    void aSaveReloadsTheListAndTheSession()
    {
        SettingsRig rig;
        SettingsStoresScreenState page(*rig.client, nullptr);
        awaitTask(page.runLoad());
        int sessionRefreshes = 0;
        std::optional<StoreData> opened;
        bool answer = false;
        // Takes the place of the dialog. It records the store it was given and returns what
        // `answer` holds at that moment, so the same opener plays both a dismissed and a saved
        // form.
        page.setFormOpener([&](QObject *, std::optional<StoreData> s) -> QCoro::Task<bool> {
            opened = s;
            co_return answer;
        });
        page.setStoresRefresher([&] { ++sessionRefreshes; });
        // The first load has already been counted, so later checks compare against this number and
        // not against zero.
        const int reads = rig.backend.count("GET", "/stores");

        awaitTask(page.runOpenForm(page.stores().first()));
        QCOMPARE(opened->id, QStringLiteral("st-demo-main"));
        // Nothing signals that a reload did not happen, so the test gives an unwanted one time to
        // reach the back-end before checking the counts.
        QTest::qWait(50);
        QCOMPARE(sessionRefreshes, 0);
        QCOMPARE(rig.backend.count("GET", "/stores"), reads);

        answer = true;
        awaitTask(page.runOpenForm(std::nullopt));
        // The opener overwrote the store recorded by the first call with an empty optional, which
        // shows that a new store reaches the form as no store at all.
        QVERIFY(!opened);
        QCOMPARE(sessionRefreshes, 1);
        // The test does not clear the cache before this reload, so the extra request also shows
        // that a save does not settle for the cached list. The count is polled because the reload
        // may still be under way when runOpenForm ends.
        QTRY_COMPARE(rig.backend.count("GET", "/stores"), reads + 1);

        // An unknown id opens nothing.
        opened = store("x", "x");
        page.openForm(QStringLiteral("st-unknown"));
        QTest::qWait(20);
        QCOMPARE(opened->id, QStringLiteral("x"));
    }

    void formBodiesByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("showsQuickSale");
        QTest::addColumn<QByteArray>("body");
        // An address of three blanks is trimmed to nothing, and on a create an empty field is left
        // out of the body altogether.
        QTest::newRow("new store: no flags, no empty keys") << "OWNER" << false << "   " << false
                                                            << QByteArray(R"({"name":"North Branch"})");
        // On an edit the emptied address is sent as null, not left out, so the request states that
        // the old value is to go. The quick sale key is missing although the test sets that switch
        // for this role as well.
        QTest::newRow("admin edits: status, no quick sale") << "ADMIN" << true << "" << false
            << QByteArray(R"({"name":"North Branch","address":null,"phone":"+8801711111111","isActive":false})");
        QTest::newRow("owner edits: both flags") << "OWNER" << true << " 5 Lake Rd " << true
            << QByteArray(R"({"name":"North Branch","address":"5 Lake Rd","phone":"+8801711111111","isActive":false,"quickSaleEnabled":false})");
    }
    void formBodiesByRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, editing);
        QFETCH(QString, address);
        QFETCH(bool, showsQuickSale);
        QFETCH(QByteArray, body);
        SettingsRig rig(role);
        // The rig and the signed-in user get the same role, so the back-end and the form's own
        // role check agree.
        rig.signIn(role == "ADMIN" ? adminUser() : settingsTestOwner());
        std::optional<StoreData> existing;
        if (editing) {
            // Uses the shop's own first store, so the PUT names an id the demo back-end knows and
            // can update.
            existing = StoreData::fromJson(DemoShop::stores().first().toObject());
        }
        StoreFormState form(*rig.client, rig.auth.get(), existing);
        QCOMPARE(form.showsQuickSale(), showsQuickSale);
        QCOMPARE(form.title(), editing ? QStringLiteral("common.edit") : QStringLiteral("store.config"));
        form.setName(QStringLiteral("  North Branch "));
        form.setAddress(address);
        if (editing) {
            form.setPhone(QStringLiteral("+8801711111111"));
            form.setActive(false);
            form.setQuickSaleEnabled(false);
        }
        awaitTask(form.runSubmit());
        // The fake back-end names its routes by pattern, so ":id" stands for whichever store was
        // sent.
        const QList<RecordedRequest> sent = rig.backend.requestsTo(editing ? "PUT" : "POST",
                                                                   editing ? "/stores/:id" : "/stores");
        QCOMPARE(sent.size(), 1);
        // Compares raw bytes, so the order of the keys counts, and so does the difference between
        // a null and a missing key. The blanks typed around the name must be gone.
        QCOMPARE(sent.first().body, body);
        QVERIFY(form.closed().isCompleted());
        QCOMPARE(*form.closed().value(), true);
        QVERIFY(form.busy()); // the form is on its way out
        // The demo back-end keeps the change: the list and the session's stores show it.
        const QJsonArray stores = DemoShop::stores();
        // A create adds a second store and an edit changes the only one, so the last entry is the
        // affected store in both cases.
        QCOMPARE(stores.size(), editing ? 1 : 2);
        QCOMPARE(stores.last().toObject().value("name").toString(), QStringLiteral("North Branch"));
    }

    void formRefusalsAndFailures()
    {
        SettingsRig rig;
        rig.signIn();
        ReportedErrors reported;
        StoreFormState form(*rig.client, rig.auth.get(), std::nullopt);
        QVERIFY(!form.showsQuickSale());
        QVERIFY(!form.editing());
        // A name of blanks only is refused before anything is sent, which the request count of
        // zero confirms.
        form.setName(QStringLiteral("   "));
        awaitTask(form.runSubmit());
        QCOMPARE(form.error(), QStringLiteral("auth.storeNameRequired"));
        QCOMPARE(rig.backend.count("POST", "/stores"), 0);

        form.setName(QStringLiteral("North"));
        form.setPhone(QStringLiteral("+880"));
        // The server's own message is shown as it came. The form stays open with what was typed
        // and is no longer busy, so the user can change the name and submit again.
        rig.backend.enqueue("POST", "/stores", FakeResponse::error(409, "DUPLICATE", "A store with this name exists"));
        awaitTask(form.runSubmit());
        QCOMPARE(form.error(), QStringLiteral("A store with this name exists"));
        QVERIFY(!form.busy());
        QCOMPARE(form.name(), QStringLiteral("North"));
        QCOMPARE(form.phone(), QStringLiteral("+880"));
        QVERIFY(!form.closed().isCompleted());
        QCOMPARE(reported.count(), 1);

        // A second submit while one runs does nothing; the error clears as a submit starts.
        rig.backend.enqueue("POST", "/stores", FakeResponse::error(422, "BAD", QString()).after(200));
        // submit() returns while the request is still running, unlike the awaited runSubmit(), so
        // the busy state can be seen from outside.
        form.submit();
        QVERIFY(form.busy());
        QCOMPARE(form.error(), QString());
        form.submit();
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.error(), QStringLiteral("common.failed"));
        // One request belongs to the 409 above and one to the delayed 422. The submit made while
        // busy sent none.
        QCOMPARE(rig.backend.count("POST", "/stores"), 2);

        // Dismissed while saving: no value, and the late answer touches nothing.
        rig.backend.enqueue("POST", "/stores", FakeResponse::json(201, QJsonObject{{"id", "st-9"}, {"name", "North"}}).after(100));
        form.submit();
        // Going away completes the future with false at once, without waiting for the request that
        // is still in flight.
        form.viewGone();
        QCOMPARE(*form.closed().value(), false);
        QTRY_COMPARE(rig.backend.count("POST", "/stores"), 3);
        // Waits longer than the 100 ms delay, so the checks below run after the late answer has
        // had time to arrive.
        QTest::qWait(150);
        QVERIFY(form.busy());
        QCOMPARE(form.error(), QString());

        // Signed out: never an owner.
        StoreFormState signedOut(*rig.client, nullptr, store("st-1", "N"));
        QVERIFY(!signedOut.showsQuickSale());
    }

    // The page in a window: columns at the thresholds, the grid's padding cells, the pull below 1024, the form's
    // sections by role, and a save that brings the new card in.
    void pageInAWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("1023") << 1023 << 1;
        QTest::newRow("1024") << 1024 << 2;
        QTest::newRow("1279") << 1279 << 2;
        QTest::newRow("1280") << 1280 << 3;
    }
    void pageInAWindow()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        SharedPageRig rig;
        QStringList errors;
        auto view = showPageAt(QStringLiteral("features/settings/admin/SettingsStoresScreen.qml"), width, &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *root = view->rootObject();
        // The cards follow an asynchronous load, so the first one is waited for before anything
        // else on the page is read.
        QTRY_VERIFY(drawn(root, "storeCard-st-demo-main"));
        QCOMPARE(drawn(root, "adminPullToRefresh")->property("status").toInt() == 1, width < 1024);
        QCOMPARE(drawn(root, "storeStatusText")->property("text").toString(), QStringLiteral("STATUS.ACTIVE"));

        // Three more stores: rows of `columns`, every cell one column wide, the last row padded.
        auto *page = qobject_cast<SettingsStoresScreenState *>(root->property("pageState").value<QObject *>());
        QVERIFY(page);
        // on() sets the lasting answer for the route, while enqueue() serves one request, so a
        // further reload would see the same four stores.
        rig.backend.on("GET", "/stores", FakeResponse::json(QJsonArray{
            DemoShop::stores().first(), QJsonObject{{"id", "st-2"}, {"name", "North"}, {"isActive", false}},
            QJsonObject{{"id", "st-3"}, {"name", "South"}}, QJsonObject{{"id", "st-4"}, {"name", "East"}}}));
        ApiCacheManager::instance().clear();
        awaitTask(page->runLoad());
        QTRY_COMPARE(allDrawn(root, "storeCard-").size(), 4);
        const QList<QQuickItem *> rows = allDrawn(root, "adminCardRow");
        // Rounds up: four cards make 4 rows in one column, 2 rows in two columns, and (4 + 2) / 3
        // = 2 rows in three.
        QCOMPARE(rows.size(), (4 + columns - 1) / columns);
        const QList<QQuickItem *> cells = allDrawn(root, "adminCardCell");
        // With three columns there are 2 x 3 = 6 cells for four cards, so two cells are padding.
        // They hold the width of the last card, which would otherwise be free to stretch across
        // its row.
        QCOMPARE(cells.size(), rows.size() * columns);
        for (QQuickItem *cell : cells)
            QCOMPARE(cell->width(), cells.first()->width());
        QQuickItem *disabled = drawn(root, "storeCard-st-2");
        QCOMPARE(disabled->width(), cells.first()->width());
        QQuickItem *hint = drawn(disabled, "storeLaunchHint");
        QVERIFY(hint->opacity() < 1);
        QCOMPARE(drawn(disabled, "storeStatusDot")->property("dotColor").value<QColor>(), QColor(0xE1, 0x1D, 0x48));
        // Finds the phone tile first and searches inside it, so the value text of another tile
        // cannot be picked up by mistake.
        QCOMPARE(drawn(drawn(disabled, "storePhoneTile"), "storeTileValue")->property("text").toString(), QStringLiteral("—"));
    }

    void formInAWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("role");
        QTest::newRow("767, admin") << 767 << "ADMIN";
        QTest::newRow("768, owner") << 768 << "OWNER";
    }
    void formInAWindow()
    {
        QFETCH(int, width);
        QFETCH(QString, role);
        SharedPageRig rig(role, role == "ADMIN" ? adminUser() : settingsTestOwner());
        QStringList errors;
        // The spinner serves only to get a window with the QML module loaded; the dialog is opened
        // over its content item.
        auto view = loadModuleView(QStringLiteral("core/widgets/AppSpinner.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(width, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        ReportedErrors reported;
        std::optional<bool> answer;
        const StoreData existing = StoreData::fromJson(DemoShop::stores().first().toObject());
        // The lambda captures nothing and takes all it needs as parameters. The lambda object is
        // gone after this statement while the coroutine runs on, and parameters are kept in the
        // coroutine's frame where captures would dangle. `answer` is written through a pointer, so
        // it has to outlive the dialog.
        runDetached([](QObject *context, StoreData s, std::optional<bool> *out) -> QCoro::Task<void> {
            QCoro::Task<bool> shown = showStoreFormDialog(context, s);
            *out = co_await std::move(shown);
        }(view->contentItem(), existing, &answer), QStringLiteral("test"));
        QTRY_VERIFY2(findInWindow(*view, "storeNameField"), qPrintable(reported.errors.join('\n')));
        // The content is the dialog's width less its padding on both sides.
        QQuickItem *content = findInWindow(*view, "adminDialogScroll");
        QCOMPARE(findInWindow(*view, "storeNameField")->property("text").toString(), QStringLiteral("Corner Mart - Main"));
        // Both widths reach the 512 maximum, since 767 - 32 is 735, so the content is 512 - 48 =
        // 464 wide in either row.
        QCOMPARE(content->width(), std::min(512.0, width - 32.0) - 48);
        // The contact fields follow the window's width and not the dialog's, which is the same on
        // both sides of the limit.
        QCOMPARE(findInWindow(*view, "storeContactFields")->property("columns").toInt(), width >= 768 ? 2 : 1);
        QVERIFY(findInWindow(*view, "storeStatusSection")->isVisible());
        QCOMPARE(findInWindow(*view, "storeQuickSaleSection")->isVisible(), role == "OWNER");
        QCOMPARE(findInWindow(*view, "adminDialogTitle")->property("text").toString(), QStringLiteral("COMMON.EDIT"));

        // Disable, save: the form closes with true and the store is disabled on the server.
        click(*view, findInWindow(*view, "storeStatus-disabled"));
        QVERIFY(findInWindow(*view, "storeStatus-disabled")->property("selected").toBool());
        QVERIFY(!findInWindow(*view, "storeStatus-active")->property("selected").toBool());
        click(*view, findInWindow(*view, "adminSubmitButton"));
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, true);
        QCOMPARE(DemoShop::stores().first().toObject().value("isActive").toBool(), false);
        QTRY_VERIFY(!findInWindow(*view, "storeNameField"));

        // Escape answers no value and sends nothing.
        answer.reset();
        rig.backend.clearRequests();
        runDetached([](QObject *context, std::optional<bool> *out) -> QCoro::Task<void> {
            QCoro::Task<bool> shown = showStoreFormDialog(context, std::nullopt);
            *out = co_await std::move(shown);
        }(view->contentItem(), &answer), QStringLiteral("test"));
        QTRY_VERIFY(findInWindow(*view, "storeNameField"));
        // The section exists for a new store too but is hidden, so the check is on visibility and
        // not on the item being absent.
        QVERIFY(!findInWindow(*view, "storeStatusSection")->isVisible());
        QTRY_VERIFY(findInWindow(*view, "storeNameField")->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, false);
        QCOMPARE(rig.backend.requests().size(), 0);
    }

    // Pictures for looking at the page and the form as a person would (English texts, shipped fonts): only when
    // TILLORA_SHOTS names a folder.
    void shots()
    {
        const QString dir = qEnvironmentVariable("TILLORA_SHOTS");
        if (dir.isEmpty())
            QSKIP("TILLORA_SHOTS is not set");
        loadShippedFonts();
        English english;
        SharedPageRig rig;
        rig.backend.on("GET", "/stores", FakeResponse::json(QJsonArray{
            DemoShop::stores().first(),
            QJsonObject{{"id", "st-2"}, {"name", "North Branch"}, {"address", "4 Lake Road"}, {"isActive", false},
                        {"createdAt", "2025-06-02T10:00:00Z"}},
            QJsonObject{{"id", "st-3"}, {"name", "Station Kiosk"}, {"createdAt", "2026-11-20T10:00:00Z"}}}));
        for (int width : {1280, 400}) {
            auto view = showPageAt(QStringLiteral("features/settings/admin/SettingsStoresScreen.qml"), width);
            QVERIFY(view);
            QTRY_VERIFY(drawn(view->rootObject(), "storeCard-st-3"));
            // The card exists before it is fully drawn, so a fixed pause lets the page settle
            // before the picture is taken.
            QTest::qWait(300);
            view->grabWindow().save(dir + QStringLiteral("/stores-%1.png").arg(width));
            click(*view, drawn(drawn(view->rootObject(), "storeCard-st-2"), "storeEditButton"));
            QTRY_VERIFY(findInWindow(*view, "storeNameField"));
            QTest::qWait(400);
            view->grabWindow().save(dir + QStringLiteral("/store-form-%1.png").arg(width));
            // Closes the form before the view is destroyed at the end of this pass.
            QTest::keyClick(view.get(), Qt::Key_Escape);
            QTRY_VERIFY(!findInWindow(*view, "storeNameField"));
        }
    }
};

QTEST_MAIN(TestAdminStores)
#include "test_admin_stores.moc"
