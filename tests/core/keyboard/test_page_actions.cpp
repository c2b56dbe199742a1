/*
 * Covers the registry of page actions and the PageActionBinding that fills it, from C++ and from
 * QML. A binding registers a callback for each kind it offers, and PageActions::run calls the
 * newest eligible one and returns whether the action was handled. The registry is reached through
 * static functions, so its entries are shared by the whole process, and a test has to drop its
 * bindings or call its removers before it ends. Order of registration matters throughout, since it
 * decides who answers. The QML tests also depend on ModalTracker, whose count of open popups tells
 * them when a popup has really opened or closed.
 */
#include "core/keyboard/modal_tracker.h"
#include "core/keyboard/page_actions.h"
#include "fixtures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Kind = PageActionKind;

// Records which callback ran.
struct Calls {
    // Callbacks made here hold a pointer to this object, so it has to outlive them and must not be
    // moved. The tests declare it before their bindings for that reason.
    QStringList log;
    // The lambda keeps the bare pointer and reads the text only when it runs, so pass string
    // literals.
    PageActionBinding::Callback make(const char *name)
    {
        return [this, name] { log.append(QString::fromLatin1(name)); };
    }
};

// The returned pointer owns the registrations: resetting it withdraws the kinds. The order in
// which tests call this is the order in which the bindings stack.
std::unique_ptr<PageActionBinding> binding(PageActionBinding::ActionMap actions)
{
    auto b = std::make_unique<PageActionBinding>();
    b->setActionMap(std::move(actions));
    return b;
}

// The actions expression itself reads offerPrint, so changing that property builds a new map;
// saveName is read inside the save function, at the moment it runs. A null entry means the kind is
// not offered.
const QByteArray kBindingQml = R"QML(
import QtQuick
import Tillora

Item {
    property var calls: []
    property bool offerPrint: false
    property string saveName: "A"
    PageActionBinding {
        objectName: "binding"
        actions: ({
            save: () => { calls = calls.concat(["save" + saveName]) },
            print: offerPrint ? (() => { calls = calls.concat(["print"]) }) : null,
        })
    }
}
)QML";

} // namespace

class TestPageActions : public QObject {
    Q_OBJECT

private slots:
    // The position in the list is cast to the enum value, so the names must stand in the enum's
    // order. A kind inserted in the middle shifts those after it here too.
    void kindNamesRoundTrip()
    {
        const QStringList names{"newItem",    "save",  "submit",  "print",   "search",  "periodPrev",
                                "periodNext", "rowUp", "rowDown", "rowOpen", "refresh", "back"};
        for (int i = 0; i < names.size(); ++i) {
            QCOMPARE(pageActionKindName(Kind(i)), names[i]);
            QCOMPARE(pageActionKindFromName(names[i]), std::optional<Kind>(Kind(i)));
        }
        // The lookup is case sensitive: "save" is a kind, "Save" is none.
        QCOMPARE(pageActionKindFromName("Save"), std::nullopt);
    }

    void theNewestRegistrationOfAKindWins()
    {
        Calls calls;
        const auto removeA = PageActions::registerHandler(Kind::save, calls.make("A"));
        const auto removeOther = PageActions::registerHandler(Kind::print, calls.make("print"));
        const auto removeB = PageActions::registerHandler(Kind::save, calls.make("B"));
        QVERIFY(PageActions::run(Kind::save));
        // Removing B twice, or A's remover running while B is on top, touches only its own entry.
        removeB();
        removeB();
        QVERIFY(PageActions::run(Kind::save));
        QVERIFY(PageActions::run(Kind::print));
        removeA();
        // With both save entries removed, run reports false and adds nothing to the log, which is
        // why only three names are expected.
        QVERIFY(!PageActions::run(Kind::save));
        QVERIFY(!PageActions::handlerFor(Kind::save));
        QCOMPARE(calls.log, QStringList({"B", "A", "print"}));
        // The callback points into the local log, so it has to leave the registry before this test
        // returns.
        removeOther();
        QVERIFY(!PageActions::run(Kind::submit));
    }

    void aDialogTakesOverAndGivesBack()
    {
        Calls calls;
        auto page = binding({{Kind::save, calls.make("page")}});
        auto dialog = binding({{Kind::save, calls.make("dialog")}, {Kind::search, calls.make("dialogSearch")}});
        QVERIFY(PageActions::run(Kind::save));
        dialog.reset();
        QVERIFY(PageActions::run(Kind::save));
        // Only the dialog offered search, so nothing is left below it once the dialog is gone.
        QVERIFY(!PageActions::run(Kind::search));
        page.reset();
        QVERIFY(!PageActions::run(Kind::save));
        QCOMPARE(calls.log, QStringList({"dialog", "page"}));
    }

    void rebuildingWithTheSameKindsKeepsThePlace()
    {
        Calls calls;
        // An empty callback lists a kind without offering it, the C++ counterpart of null in QML.
        auto lower = binding({{Kind::save, calls.make("lower1")}, {Kind::rowOpen, {}}});
        auto upper = binding({{Kind::save, calls.make("upper")}});
        // Same offered kinds (rowOpen stays none): only the callbacks change, still below upper.
        lower->setActionMap({{Kind::save, calls.make("lower2")}, {Kind::rowOpen, {}}});
        QVERIFY(PageActions::run(Kind::save));
        // With upper gone, lower answers with the callback it was given last; "lower1" never runs.
        upper.reset();
        QVERIFY(PageActions::run(Kind::save));
        QCOMPARE(calls.log, QStringList({"upper", "lower2"}));
    }

    void offeringAnotherKindRebindsOnTop()
    {
        Calls calls;
        auto lower = binding({{Kind::save, calls.make("lower")}, {Kind::rowOpen, {}}});
        auto upper = binding({{Kind::save, calls.make("upper")}});
        // rowOpen turns from empty to a real callback, so the set of offered kinds changes and the
        // whole binding registers again. Its save now lies above upper's, although upper was
        // created later.
        lower->setActionMap({{Kind::save, calls.make("lower")}, {Kind::rowOpen, calls.make("open")}});
        QVERIFY(PageActions::run(Kind::save));
        QVERIFY(PageActions::run(Kind::rowOpen));
        // Dropping a kind unregisters it.
        lower->setActionMap({{Kind::save, calls.make("lower")}});
        QVERIFY(!PageActions::run(Kind::rowOpen));
        QCOMPARE(calls.log, QStringList({"lower", "open"}));
    }

    void twoSearchBindingsTheNewerGoes()
    {
        Calls calls;
        auto older = binding({{Kind::search, calls.make("older")}});
        auto newer = binding({{Kind::search, calls.make("newer")}});
        newer.reset();
        QVERIFY(PageActions::run(Kind::search));
        QCOMPARE(calls.log, QStringList({"older"}));
    }

    void aHandlerMayRemoveItsOwnBinding()
    {
        Calls calls;
        // Declared empty first so that the callback below can capture it by reference and reset
        // it.
        std::unique_ptr<PageActionBinding> dialog;
        dialog = binding({{Kind::save, [&] {
                               // The binding that holds this callback is destroyed here while the
                               // callback is still running. The next line uses a captured
                               // reference, so run has to keep the callable alive until it
                               // returns.
                               dialog.reset(); // "save" closes the dialog
                               calls.log.append("saved");
                           }}});
        QVERIFY(PageActions::run(Kind::save));
        QVERIFY(!PageActions::run(Kind::save));
        QCOMPARE(calls.log, QStringList({"saved"}));
    }

    void aQmlBindingFollowsItsActions()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData(kBindingQml, QUrl(QStringLiteral("qrc:/test/Page.qml")));
        // Declared after the engine, so on any early return the page is destroyed before the
        // engine it came from.
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        auto calls = [&page] { return page->property("calls").toStringList(); };

        QVERIFY(PageActions::run(Kind::save));
        QVERIFY(!PageActions::run(Kind::print));
        // The map is rebuilt with the same kinds: the new callback answers.
        page->setProperty("saveName", "B");
        QVERIFY(PageActions::run(Kind::save));
        // The new map offers print as well, a different set of kinds, so the binding registers
        // print without being created anew.
        page->setProperty("offerPrint", true);
        QVERIFY(PageActions::run(Kind::print));
        QCOMPARE(calls(), QStringList({"saveA", "saveB", "print"}));

        page.reset();
        QVERIFY(!PageActions::run(Kind::save));
        QVERIFY(!PageActions::run(Kind::print));
    }

    // A page's save stays quiet under a picker opened over it (no save of its own); a dialog
    // with its own save takes the key, until a menu opens over the dialog.
    void aPopupOverThePageSilencesItsActions()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // The page and the dialog each have a binding, while the picker and the menu have none.
        // The menu is nested in the dialog, so both can be open at once.
        component.setData(R"QML(
import QtQuick
import QtQuick.Window
import Tillora
Window {
    width: 400; height: 400; visible: true
    property var calls: []
    PageActionBinding { actions: ({ save: () => { calls = calls.concat(["page"]) } }) }
    AppPopup { objectName: "picker"; width: 100; height: 100 }
    AppPopup {
        objectName: "dialog"; width: 200; height: 200
        PageActionBinding { actions: ({ save: () => { calls = calls.concat(["dialog"]) } }) }
        AppPopup { objectName: "menu"; width: 50; height: 50 }
    }
}
)QML",
                          QUrl(QStringLiteral("qrc:/test/Popups.qml")));
        std::unique_ptr<QObject> window(component.create());
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(qobject_cast<QQuickWindow *>(window.get())));
        auto popup = [&window](const char *name) { return window->findChild<QObject *>(QLatin1String(name)); };
        auto calls = [&window] { return window->property("calls").toStringList(); };
        auto open = [](QObject *p) { QMetaObject::invokeMethod(p, "open"); };
        auto close = [](QObject *p) { QMetaObject::invokeMethod(p, "close"); };
        QVERIFY(popup("picker") && popup("dialog") && popup("menu"));

        // The dialog is still closed, so the page's save answers and logs "page".
        QVERIFY(PageActions::run(Kind::save));
        open(popup("picker"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QVERIFY(!PageActions::run(Kind::save)); // not handled: nothing saves under the picker
        close(popup("picker"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        QVERIFY(PageActions::run(Kind::save));
        open(popup("dialog"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 1);
        QVERIFY(PageActions::run(Kind::save));
        open(popup("menu"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 2);
        // The dialog is still open and offers save, but the menu above it is now the top popup and
        // offers none.
        QVERIFY(!PageActions::run(Kind::save));
        close(popup("menu"));
        close(popup("dialog"));
        QTRY_COMPARE(ModalTracker::instance().openCount(), 0);
        QVERIFY(PageActions::run(Kind::save));
        // Four of the six runs were handled; the two refused ones, under the picker and under the
        // menu, left no entry.
        QCOMPARE(calls(), QStringList({"page", "page", "dialog", "page"}));
    }

    void badScriptActionsAreReported()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // One entry of each bad sort: a name that is no kind, a value that is no function, and a
        // function that throws when called.
        component.setData(R"QML(
import QtQuick
import Tillora
PageActionBinding {
    actions: ({ sav: () => {}, print: 5, save: () => { throw new Error("disk full") } })
}
)QML",
                          QUrl(QStringLiteral("qrc:/test/Bad.qml")));
        // Both warnings come while the component is created, so they have to be announced before
        // create(). A message announced here that never arrives fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown page action kind: sav$"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page action print is not a function$"));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVERIFY(!PageActions::run(Kind::print));
        ReportedErrors reported;
        // A callback that throws still counts as handled: run returns true and the error goes to
        // the reporter, with the binding and the kind as its context.
        QVERIFY(PageActions::run(Kind::save));
        QCOMPARE(reported.count(), 1);
        QVERIFY(reported.errors.first().contains("disk full"));
        QCOMPARE(reported.contexts.first(), QStringLiteral("PageActionBinding.save"));
    }
};

QTEST_MAIN(TestPageActions)
#include "test_page_actions.moc"
