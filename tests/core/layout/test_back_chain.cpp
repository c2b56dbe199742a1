/*
 * Tests what a back press does, from the registries up to the whole chain. ShellBackChain asks the
 * interceptors newest first, then has a dirty form confirmed, and then goes to a target address
 * or, on the landing page, asks whether to exit. Owners register callbacks in the two registries,
 * either directly or through QML guards that find the scope around them. A fake navigator and fake
 * dialogs take the place of the real ones and record what reaches them; the dialog hooks are
 * global, so each test that needs them keeps one FakeDialogs alive for its whole run.
 */
#include "await_task.h"
#include "core/layout/back_chain.h"
#include "core/router/return_to.h"
#include "fixtures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <QCoroSignal>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Records the targets but does not change location, so the chain sees the address that the test
// has set.
class FakeNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return location; }
    void go(const QString &target) override { went.append(target); }
    QString location;
    QStringList went;
};

// Stands in for the confirmation dialog: records what it was asked and answers by title,
// at once, or when the test says so.
class FakeDialogs final : public QObject {
    Q_OBJECT
public:
    // Both hooks capture this object, which is why the destructor has to clear them again. Exits
    // are counted rather than carried out, otherwise the test process would end.
    FakeDialogs()
    {
        // The lambda is no coroutine itself; it only starts one. A coroutine lambda would reach
        // its captures through the lambda object, which might be gone when it resumes.
        setConfirmationPresenter([this](QPointer<QObject>, ConfirmationRequest request) {
            return present(this, std::move(request));
        });
        setAppExitAction([this] { ++exits; });
    }
    ~FakeDialogs() override
    {
        setConfirmationPresenter({});
        setAppExitAction({});
    }

    // Static, with the object and the request as parameters: both are then kept in the coroutine's
    // own frame and stay valid while it is suspended.
    static QCoro::Task<bool> present(FakeDialogs *self, ConfirmationRequest request)
    {
        // Recorded before any waiting, so a test can see that a dialog is open although it has no
        // answer yet.
        self->asked.append(request.titleKey);
        self->requests.append(request);
        // A title without a prepared answer counts as declined.
        if (!self->holdAnswers)
            co_return self->answers.value(request.titleKey, false);
        // Suspends until the test emits answer; the signal's bool becomes the result of the
        // dialog.
        const bool answer = co_await qCoro(self, &FakeDialogs::answer);
        co_return answer;
    }

    QMap<QString, bool> answers;
    bool holdAnswers = false;
    QStringList asked;
    QList<ConfirmationRequest> requests;
    int exits = 0;

signals:
    void answer(bool value);
};

// The two scopes take their registries from C++, and the guards sit in a Loader so that
// guardsShown can destroy them. With useSecond the handler property gets another function, one
// that returns true where the first returns false.
const QByteArray kGuardsQml = R"QML(
import QtQuick
import Tillora

Item {
    id: root
    property var interceptorRegistry: null
    property var formRegistry: null
    property bool useSecond: false
    property var log: []
    property bool guardsShown: true
    property bool dirty: false

    BackInterceptorScope {
        registry: root.interceptorRegistry
        DirtyFormScope {
            registry: root.formRegistry
            Loader {
                active: root.guardsShown
                sourceComponent: Item {
                    BackInterceptor {
                        objectName: "interceptor"
                        handler: root.useSecond ? (() => { root.log = root.log.concat(["second"]); return true })
                                                : (() => { root.log = root.log.concat(["first"]); return false })
                        DirtyFormGuard {
                            objectName: "guard"
                            isDirty: () => root.dirty
                        }
                    }
                }
            }
        }
    }
}
)QML";

} // namespace

class TestBackChain : public QObject {
    Q_OBJECT

private slots:
    void registriesKeepOrderAndPlace()
    {
        BackInterceptorRegistry registry;
        QStringList calls;
        // Only the addresses of these serve, as keys for the owners; the values are not used.
        int a = 0, b = 0, c = 0;
        // Makes a callback that logs its name and gives a fixed answer; true means the back press
        // was handled.
        auto record = [&calls](const char *name, bool answer) {
            return [&calls, name, answer] {
                calls.append(QString::fromLatin1(name));
                return answer;
            };
        };
        // An empty registry handles nothing.
        QVERIFY(!registry.handleBack());
        registry.registerOwner(&a, record("a", true));
        registry.registerOwner(&b, record("b", false));
        registry.registerOwner(&c, record("c", false));
        // Registering again keeps b's place (before c) and takes the new callback.
        registry.registerOwner(&b, record("b2", false));
        QCOMPARE(registry.size(), 3);
        QVERIFY(registry.handleBack());
        // Newest first: c declines, b2 declines in b's old place, and a handles it. The replaced
        // callback of b is not called.
        QCOMPARE(calls, (QStringList{"c", "b2", "a"}));

        // The walk runs over a copy: a callback that unregisters others does not disturb it.
        calls.clear();
        // Registering c again keeps it on top, so it runs first and removes b and itself. b2 is
        // still called from the copy, and afterwards only a is left.
        registry.registerOwner(&c, [&] {
            calls.append("c");
            registry.unregisterOwner(&b);
            registry.unregisterOwner(&c);
            return false;
        });
        QVERIFY(registry.handleBack());
        QCOMPARE(calls, (QStringList{"c", "b2", "a"}));
        QCOMPARE(registry.size(), 1);
        registry.unregisterOwner(&c); // absent: nothing

        DirtyFormRegistry forms;
        QVERIFY(!forms.hasDirtyForm());
        bool dirtyB = false;
        forms.registerOwner(&a, [] { return false; });
        forms.registerOwner(&b, [&] { return dirtyB; });
        QVERIFY(!forms.hasDirtyForm());
        dirtyB = true;
        // One dirty form is enough, even though a still says it is clean. The callback reads
        // dirtyB when asked, so no new registration is needed.
        QVERIFY(forms.hasDirtyForm());
        // dirtyB is still true; the form no longer counts because its owner has left.
        forms.unregisterOwner(&b);
        QVERIFY(!forms.hasDirtyForm());
    }

    void guardsFollowTheirScope()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData(kGuardsQml, QUrl(QStringLiteral("qrc:/test/Guards.qml")));
        // Declared before root and so destroyed after it: the guards can still unregister when the
        // tree goes.
        BackInterceptorRegistry interceptorsA, interceptorsB;
        DirtyFormRegistry formsA;
        std::unique_ptr<QObject> root(component.createWithInitialProperties(
            {{"interceptorRegistry", QVariant::fromValue(&interceptorsA)}, {"formRegistry", QVariant::fromValue(&formsA)}}));
        QVERIFY2(root, qPrintable(component.errorString()));

        QCOMPARE(interceptorsA.size(), 1);
        QCOMPARE(formsA.size(), 1);
        // The first handler declines, but it has run and logged, which is where "first" in the
        // list below comes from.
        QVERIFY(!interceptorsA.handleBack());
        // A new callback needs no new registration: the registered one calls the current one.
        root->setProperty("useSecond", true);
        QVERIFY(interceptorsA.handleBack());
        QCOMPARE(root->property("log").toStringList(), (QStringList{"first", "second"}));
        QVERIFY(!formsA.hasDirtyForm());
        root->setProperty("dirty", true);
        QVERIFY(formsA.hasDirtyForm());

        // The scope's registry replaced: the interceptor moves to the new one.
        root->setProperty("interceptorRegistry", QVariant::fromValue(&interceptorsB));
        // Only the interceptor scope got another registry; the form guard stays registered in
        // formsA.
        QCOMPARE(interceptorsA.size(), 0);
        QCOMPARE(interceptorsB.size(), 1);

        // Disposal unregisters.
        root->setProperty("guardsShown", false);
        // A Loader may delete its item only when control returns to the event loop, so this waits.
        // The form guard sits inside the interceptor and goes with it.
        QTRY_COMPARE(interceptorsB.size(), 0);
        QCOMPARE(formsA.size(), 0);
    }

    void chain_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QList<bool>>("interceptors"); // oldest first
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("discard");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QStringList>("went");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("exits");
        QTest::addColumn<QStringList>("interceptorCalls");

        const QStringList owner{"OWNER"}, cashier{"CASHIER"};
        const QStringList none;
        const QString exitTitle = "app.exitTitle", discardTitle = "form.discardTitle";
        // "/customers" has no page above it but is not the owner's landing page, so back leads to
        // "/home".
        QTest::newRow("owner off a top page lands home")
            << owner << "/customers" << QList<bool>{} << false << false << false << QStringList{"/home"} << none << 0
            << none;
        QTest::newRow("owner at home: exit asked, dismissed")
            << owner << "/home" << QList<bool>{} << false << false << false << none << QStringList{exitTitle} << 0
            << none;
        QTest::newRow("owner at home: exit confirmed")
            << owner << "/home" << QList<bool>{} << false << false << true << none << QStringList{exitTitle} << 1
            << none;
        // The landing page depends on the role. For a cashier it is "/pos", so "/home" is just
        // another page to leave.
        QTest::newRow("cashier lands on the sale screen")
            << cashier << "/home" << QList<bool>{} << false << false << false << QStringList{"/pos"} << none << 0
            << none;
        // The query does not count in the comparison: "/pos?addBarcode=1" is still the landing
        // page.
        QTest::newRow("cashier on the sale screen asks to exit")
            << cashier << "/pos?addBarcode=1" << QList<bool>{} << false << false << true << none
            << QStringList{exitTitle} << 1 << none;
        // The target is "/products", not "/products/p-1": the parent is not found by cutting off
        // the last segment.
        QTest::newRow("a deeper page goes to its parent")
            << owner << "/products/p-1/edit" << QList<bool>{} << false << false << false << QStringList{"/products"}
            << none << 0 << none;
        // The parameter wins over the parent "/customers" and is percent-decoded:
        // "%2Fsales%3Fdate%3Dtoday" becomes "/sales?date=today".
        QTest::newRow("returnTo first")
            << owner << "/customers/c-1?returnTo=%2Fsales%3Fdate%3Dtoday" << QList<bool>{} << false << false << false
            << QStringList{"/sales?date=today"} << none << 0 << none;
        // The form is dirty and both dialogs would be accepted, yet neither is shown, as the chain
        // ends before it gets to them.
        QTest::newRow("an interceptor that handles it ends the chain")
            << owner << "/home" << QList<bool>{true} << true << true << true << none << none << 0
            << QStringList{"0"};
        // The list is oldest first, so index 1 is the newer one. It declines, index 0 handles the
        // press, and nothing is navigated.
        QTest::newRow("newest interceptor first, then the older")
            << owner << "/customers" << QList<bool>{true, false} << false << false << false << none << none << 0
            << QStringList{"1", "0"};
        QTest::newRow("interceptors that decline go on")
            << owner << "/customers" << QList<bool>{false, false} << false << false << false << QStringList{"/home"}
            << none << 0 << QStringList{"1", "0"};
        // Declining the discard dialog ends the chain, so no address is recorded.
        QTest::newRow("dirty form, keep editing: stay")
            << owner << "/customers/new" << QList<bool>{} << true << false << false << none
            << QStringList{discardTitle} << 0 << none;
        QTest::newRow("dirty form, discard: on to the parent")
            << owner << "/customers/new" << QList<bool>{} << true << true << false << QStringList{"/customers"}
            << QStringList{discardTitle} << 0 << none;
        // Two dialogs in a row: the exit question comes only after the discard has been accepted.
        QTest::newRow("dirty form on the landing page: discard, then exit")
            << owner << "/home" << QList<bool>{} << true << true << true << none
            << QStringList{discardTitle, exitTitle} << 1 << none;
    }

    void chain()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, address);
        QFETCH(QList<bool>, interceptors);
        QFETCH(bool, dirty);
        QFETCH(bool, discard);
        QFETCH(bool, leave);
        QFETCH(QStringList, went);
        QFETCH(QStringList, asked);
        QFETCH(int, exits);
        QFETCH(QStringList, interceptorCalls);

        FakeDialogs dialogs;
        // Answers are found by title key, so a row can set the two dialogs independently.
        dialogs.answers = {{"form.discardTitle", discard}, {"app.exitTitle", leave}};
        FakeNavigator navigator;
        navigator.location = address;
        ShellBackChain chain;
        chain.setNavigator(&navigator);
        chain.setRolesSource([roles] { return roles; });
        // The chain takes the path and the full address separately: for "/pos?addBarcode=1" the
        // path is "/pos".
        chain.setLocation(address.section(QLatin1Char('?'), 0, 0), address);
        QStringList calls;
        // Sized once and never grown, so the addresses used as owner keys stay valid and distinct.
        std::vector<int> owners(interceptors.size());
        // Registered in list order, which makes the last entry the newest and the first to be
        // asked.
        for (qsizetype i = 0; i < interceptors.size(); ++i) {
            const bool answer = interceptors.at(i);
            chain.interceptors()->registerOwner(&owners[i], [&calls, i, answer] {
                calls.append(QString::number(i));
                return answer;
            });
        }
        // A form is registered in every row, so a clean form is covered by the rows with dirty set
        // to false.
        int form = 0;
        chain.dirtyForms()->registerOwner(&form, [dirty] { return dirty; });

        awaitTask(chain.runBack());
        QCOMPARE(navigator.went, went);
        QCOMPARE(dialogs.asked, asked);
        QCOMPARE(dialogs.exits, exits);
        QCOMPARE(calls, interceptorCalls);
    }

    // The requests are compared as a whole, so a change to a text key, the flag or the number has
    // to be made here as well.
    void dialogsSayWhatTheyAsk()
    {
        const ConfirmationRequest discard = discardChangesRequest();
        QCOMPARE(discard, (ConfirmationRequest{"form.discardTitle", "form.discardDesc", "form.discardConfirm",
                                               "form.keepEditing", true, 57742}));
        const ConfirmationRequest exit = exitConfirmRequest();
        QCOMPARE(exit, (ConfirmationRequest{"app.exitTitle", "app.exitDesc", "app.exitConfirm", QString(), true, 58326}));
    }

    void frameGoneWhileTheDiscardDialogIsOpen()
    {
        FakeDialogs dialogs;
        // Keeps the discard dialog open, so the chain is suspended in the middle of a back press.
        dialogs.holdAnswers = true;
        FakeNavigator navigator;
        auto chain = std::make_unique<ShellBackChain>();
        chain->setNavigator(&navigator);
        chain->setRolesSource([] { return QStringList{"OWNER"}; });
        chain->setLocation("/customers", "/customers");
        int form = 0;
        chain->dirtyForms()->registerOwner(&form, [] { return true; });
        // Starts the chain without waiting for it. It runs up to the dialog within this call,
        // which is why the title can be checked on the next line.
        chain->handleBack();
        QCOMPARE(dialogs.asked, QStringList{"form.discardTitle"});
        // The chain is destroyed while its dialog still waits. The answer then arrives as
        // "discard", which for an owner on "/customers" would lead to "/home"; with the chain gone
        // nothing may happen.
        chain.reset();
        emit dialogs.answer(true);
        // Gives any queued continuation the chance to run before the checks that nothing followed.
        QCoreApplication::processEvents();
        QVERIFY(navigator.went.isEmpty());
        QCOMPARE(dialogs.exits, 0);
    }

    void confirmLeaveDirtyForm()
    {
        FakeDialogs dialogs;
        dialogs.answers = {{"form.discardTitle", true}};
        // No scope around the item: true at once, no dialog.
        QQuickItem loose;
        // The test method has the same name as the function and hides it inside this class, hence
        // the tillora:: prefix.
        QVERIFY(awaitTask(tillora::confirmLeaveDirtyForm(&loose)));
        QVERIFY(dialogs.asked.isEmpty());

        DirtyFormScope scope;
        DirtyFormRegistry registry;
        scope.setRegistry(&registry);
        // The function finds the scope through the item's parents. The child is declared after the
        // scope, so it is destroyed first and the scope does not try to delete an object on the
        // stack.
        QQuickItem child(&scope);
        // A scope whose registry has no dirty form also gives true without a dialog.
        QVERIFY(awaitTask(tillora::confirmLeaveDirtyForm(&child)));
        QVERIFY(dialogs.asked.isEmpty());

        bool dirty = true;
        int form = 0;
        registry.registerOwner(&form, [&dirty] { return dirty; });
        // Now the dialog is asked and its answer is the result: true here, and false after the
        // next line changes the answer. That makes two dialogs in the whole test.
        QVERIFY(awaitTask(tillora::confirmLeaveDirtyForm(&child)));
        dialogs.answers["form.discardTitle"] = false;
        QVERIFY(!awaitTask(tillora::confirmLeaveDirtyForm(&child)));
        QCOMPARE(dialogs.asked.size(), 2);
    }
};

QTEST_MAIN(TestBackChain)
#include "test_back_chain.moc"
