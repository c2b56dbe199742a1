/*
 * Checks that ModalTracker's count of open popups keeps in step through the three ways that feed
 * it: route notifications, ModalTrackerToken and the QML type AppPopup. The route and token tests
 * change the counter directly, while the popup test loads a real window and opens, closes and
 * destroys popups in it. The counter outlives each test, so every test has to bring it back to 0,
 * and init() checks this before the next one starts.
 */
#include "core/keyboard/modal_tracker.h"
#include "fixtures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Kind = ModalTracker::RouteKind;

ModalTracker &tracker()
{
    return ModalTracker::instance();
}

// Two popups on the base, one bringing its own content item, and one held by a Loader so the
// test can destroy it while it is open.
const QByteArray kPopupsQml = R"QML(
import QtQuick
import QtQuick.Controls
import Tillora

Window {
    width: 400; height: 400
    visible: true
    property alias dialog: dialog
    property alias sheet: sheet
    property alias held: holder.item
    property alias holderActive: holder.active

    AppPopup { id: dialog; width: 200; height: 100 }
    // A page that keeps its keyboard in a focus scope, as routed pages do.
    FocusScope {
        focus: true
        width: 400; height: 400
        Item { objectName: "page"; focus: true; anchors.fill: parent }
    }
    AppPopup {
        id: sheet
        contentItem: Rectangle { implicitWidth: 100; implicitHeight: 50 }
    }
    Loader {
        id: holder
        sourceComponent: Component { AppPopup { width: 100; height: 100 } }
    }
}
)QML";

} // namespace

class TestModalTracker : public QObject {
    Q_OBJECT

private slots:
    // QTest also calls this before each data row, so a row that leaves a popup counted makes the
    // following row fail here.
    void init()
    {
        // The counter is shared by the whole process: every test leaves it where it found it.
        QCOMPARE(tracker().openCount(), 0);
    }

    // The two columns run in parallel: counts[i] is the expected count after steps[i]. A step is a
    // verb and a kind, or "replace NEW over OLD".
    void countsPopupRoutesOnly_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("dialog then sheet, popped in turn")
            << QStringList{"push popup", "push popup", "pop popup", "pop popup"} << QList<int>{1, 2, 1, 0};
        // Were the count allowed below 0, the two steps at the start would take it to -2 and the
        // push would give -1 instead of 1.
        QTest::newRow("a pop at 0 stays at 0") << QStringList{"pop popup", "remove popup", "push popup", "pop popup"}
                                               << QList<int>{0, 0, 1, 0};
        // The page steps in the middle come while a popup is open, and the count must stay at 1
        // through both.
        QTest::newRow("pages never count") << QStringList{"push page", "push popup", "pop page", "remove page",
                                                          "pop popup"}
                                           << QList<int>{0, 1, 1, 1, 0};
        // Popup over popup changes nothing, page over popup takes one off and popup over page adds
        // one: 1, 1, 0, 1, and 0 after the removal.
        QTest::newRow("replace") << QStringList{"push popup", "replace popup over popup", "replace page over popup",
                                                "replace popup over page", "remove popup"}
                                 << QList<int>{1, 1, 0, 1, 0};
        // The old popup was never counted. Taking it off first stops at 0 and adding the new one
        // gives 1; the other order would give 0 + 1 - 1 = 0.
        QTest::newRow("replace at 0 still adds the new popup")
            << QStringList{"replace popup over popup", "pop popup"} << QList<int>{1, 0};
    }

    void countsPopupRoutesOnly()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, counts);
        // Any word other than "page" counts as a popup, so a misspelt kind in a row goes unnoticed
        // here.
        auto kind = [](const QString &word) { return word == QLatin1String("page") ? Kind::Page : Kind::Popup; };
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // "replace page over popup" gives four words, with the new kind in words[1] and the
            // old one in words[3]. The other steps have two, so words[3] may be read only in the
            // last branch.
            const QStringList words = steps.at(i).split(QLatin1Char(' '));
            if (words[0] == QLatin1String("push"))
                tracker().didPush(kind(words[1]));
            else if (words[0] == QLatin1String("pop"))
                tracker().didPop(kind(words[1]));
            else if (words[0] == QLatin1String("remove"))
                tracker().didRemove(kind(words[1]));
            else
                tracker().didReplace(kind(words[1]), kind(words[3]));
            QCOMPARE(tracker().openCount(), counts.at(i));
            QCOMPARE(tracker().popupOpen(), counts.at(i) > 0);
        }
    }

    void tokenCountsOnceWhileActive()
    {
        {
            ModalTrackerToken token;
            token.setActive(true);
            token.setActive(true);
            QCOMPARE(tracker().openCount(), 1);
            token.setActive(false);
            token.setActive(false);
            QCOMPARE(tracker().openCount(), 0);
            // Left active so that the closing brace destroys a token that still holds its count.
            token.setActive(true);
        }
        // Destroyed while active.
        QCOMPARE(tracker().openCount(), 0);
    }

    // Takes one window through a chain of openings and closings. The parts build on each other:
    // each expects the count to be back at 0 when it starts.
    void popupBaseIsCountedFromOpenToCloseAndDestruction()
    {
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData(kPopupsQml, QUrl(QStringLiteral("qrc:/test/Popups.qml")));
        // Declared after the engine and so destroyed before it, also when a check fails and
        // returns early.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto *dialog = root->property("dialog").value<QObject *>();
        auto *sheet = root->property("sheet").value<QObject *>();
        // Belongs to the Loader, so the pointer must not be used once holderActive has been set to
        // false.
        auto *held = root->property("held").value<QObject *>();
        QVERIFY(dialog && sheet && held);

        // The QML singleton is the process-wide counter.
        QQmlComponent reader(&engine);
        // The binding is first evaluated with nothing open, so reading 2 from it later also proves
        // that QML is told of changes.
        reader.setData("import Tillora\nimport QtQml\nQtObject { property int n: ModalTracker.openCount }",
                       QUrl(QStringLiteral("qrc:/test/Reader.qml")));
        std::unique_ptr<QObject> read(reader.create());
        QVERIFY2(read, qPrintable(reader.errorString()));

        QMetaObject::invokeMethod(dialog, "open");
        // Compared without waiting: the count has to rise with the call to open(), not when the
        // popup has finished opening.
        QCOMPARE(tracker().openCount(), 1);
        QMetaObject::invokeMethod(sheet, "open");
        QCOMPARE(tracker().openCount(), 2);
        QCOMPARE(read->property("n").toInt(), 2);
        QMetaObject::invokeMethod(sheet, "close");
        QCOMPARE(tracker().openCount(), 1);
        // Closing twice, or closing what is closed, takes nothing more.
        QMetaObject::invokeMethod(sheet, "close");
        QCOMPARE(tracker().openCount(), 1);
        QMetaObject::invokeMethod(dialog, "close");
        QCOMPARE(tracker().openCount(), 0);
        // The count fell as soon as close() was called, but the popup may stay visible for a
        // while, so wait before it is opened again.
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // Opened by its visible property, and by a reopen.
        dialog->setProperty("visible", true);
        // Setting `visible` goes around open() and close(), so the count has to follow the popup's
        // state and not those calls.
        QCOMPARE(tracker().openCount(), 1);
        dialog->setProperty("visible", false);
        QCOMPARE(tracker().openCount(), 0);

        // Escape closes the dialog and takes it off the count; the page below has the keyboard
        // again, as before the dialog.
        QQuickItem *page = root->findChild<QQuickItem *>(QStringLiteral("page"));
        // The page must have the keyboard beforehand, or getting it back after Escape would prove
        // nothing.
        QTRY_VERIFY(page->hasActiveFocus());
        QMetaObject::invokeMethod(dialog, "open");
        // Escape is sent only when the dialog has fully opened and can take the key.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(!page->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(tracker().openCount(), 0);
        QTRY_VERIFY(page->hasActiveFocus());

        // Destroyed while open.
        QMetaObject::invokeMethod(held, "open");
        QCOMPARE(tracker().openCount(), 1);
        // The popup is destroyed without a call to close(). The Loader may delete its item on a
        // later pass of the event loop, so the count is polled.
        root->setProperty("holderActive", false);
        QTRY_COMPARE(tracker().openCount(), 0);

        // The whole window going while a popup is open.
        QMetaObject::invokeMethod(sheet, "open");
        QCOMPARE(tracker().openCount(), 1);
        // Deletes the window and its popups before returning, so the count can be compared at
        // once; the engine is still alive at this point.
        root.reset();
        QCOMPARE(tracker().openCount(), 0);
    }
};

QTEST_MAIN(TestModalTracker)
#include "test_modal_tracker.moc"
