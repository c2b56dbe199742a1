// Toasts: the list rules (newest first, at most four, replaced by id), each toast's own life and close step on a
// clock the test drives, reduced motion, the card width, and the stack as the root view places it.
#include "fixtures.h"
#include "manual_timers.h"

#include "core/services/translations.h"
#include "core/theme/app_motion.h"
#include "core/widgets/app_toast.h"
#include "platform/motion_settings.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

QStringList messages(const AppToast &toasts)
{
    QStringList out;
    for (int row = 0; row < toasts.rowCount(); ++row)
        out.append(toasts.data(toasts.index(row), AppToast::MessageRole).toString());
    return out;
}

// Cards are made by a Repeater and are visual children only, so look through the item tree.
QQuickItem *findCard(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findCard(child, name))
            return found;
    return nullptr;
}

bool closing(const AppToast &toasts, int row)
{
    return toasts.data(toasts.index(row), AppToast::ClosingRole).toBool();
}

} // namespace

class TestAppToast : public QObject {
    Q_OBJECT

    ManualTimers m_timers;
    MotionSettings m_motion;
    QObject m_stack;
    JsonTranslator m_translator;

    AppToast &toasts() { return AppToast::instance(); }

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        AppMotion::instance().attach(&m_motion);
        toasts().setTimers(&m_timers);
    }
    void init()
    {
        m_motion.setReducedMotion(false);
        toasts().resetForTests();
        toasts().attachStack(&m_stack);
    }

    // Rows are only inserted and removed, so cards on screen keep their state; the tester checks every change.
    void fiveToastsLeaveTheFourNewest()
    {
        QAbstractItemModelTester tester(&toasts(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&toasts(), &QAbstractItemModel::modelReset);
        for (const char *text : {"1", "2", "3", "4", "5"})
            toasts().info(QString::fromLatin1(text));
        QCOMPARE(messages(toasts()), (QStringList{"5", "4", "3", "2"}));
        QCOMPARE(resets.count(), 0);
        const int first = toasts().data(toasts().index(3), AppToast::SequenceRole).toInt();
        QCOMPARE(toasts().data(toasts().index(0), AppToast::SequenceRole).toInt(), first + 3);
    }

    void anIdReplacesAtOnce()
    {
        toasts().error(QStringLiteral("a"), QStringLiteral("pos"));
        toasts().info(QStringLiteral("b"));
        toasts().success(QStringLiteral("c"), {}, QStringLiteral("line-cap"));
        toasts().error(QStringLiteral("d"), QStringLiteral("pos"));
        QCOMPARE(messages(toasts()), (QStringList{"d", "c", "b"}));
        // Without an id nothing is replaced, even the same text.
        toasts().info(QStringLiteral("b"));
        QCOMPARE(messages(toasts()), (QStringList{"b", "d", "c", "b"}));
    }

    // Each toast lives 4 s from its own start, then plays a 250 ms exit, whatever came after it.
    void eachToastKeepsItsOwnLife()
    {
        toasts().info(QStringLiteral("old"));
        m_timers.advance(3000ms);
        toasts().info(QStringLiteral("new"));
        m_timers.advance(999ms);
        QVERIFY(!closing(toasts(), 1));
        m_timers.advance(1ms);
        QVERIFY(closing(toasts(), 1));
        QVERIFY(!closing(toasts(), 0));
        m_timers.advance(249ms);
        QCOMPARE(messages(toasts()), (QStringList{"new", "old"}));
        m_timers.advance(1ms);
        QCOMPARE(messages(toasts()), QStringList{"new"});
        m_timers.advance(2750ms);
        QVERIFY(closing(toasts(), 0));
        m_timers.advance(250ms);
        QCOMPARE(toasts().count(), 0);
    }

    // The close button ends a toast early; pressing it again during the exit neither restarts nor shortens it.
    void closingTwiceChangesNothing()
    {
        toasts().success(QStringLiteral("saved"), QStringLiteral("detail"));
        const int sequence = toasts().data(toasts().index(0), AppToast::SequenceRole).toInt();
        m_timers.advance(1000ms);
        toasts().close(sequence);
        QVERIFY(closing(toasts(), 0));
        m_timers.advance(200ms);
        toasts().close(sequence);
        m_timers.advance(50ms);
        QCOMPARE(toasts().count(), 0);
        QCOMPARE(m_timers.activeCount(), 0);
        toasts().close(sequence); // gone: nothing
        toasts().close(12345);
    }

    // A toast replaced during its exit goes at once; its pending exit then finds nothing.
    void replacedDuringItsExit()
    {
        toasts().error(QStringLiteral("first"), QStringLiteral("pos"));
        toasts().close(toasts().data(toasts().index(0), AppToast::SequenceRole).toInt());
        toasts().error(QStringLiteral("second"), QStringLiteral("pos"));
        QCOMPARE(messages(toasts()), QStringList{"second"});
        m_timers.advance(300ms);
        QCOMPARE(messages(toasts()), QStringList{"second"});
    }

    void reducedMotionKeepsTheLife()
    {
        m_motion.setReducedMotion(true);
        toasts().info(QStringLiteral("still"));
        m_timers.advance(3999ms);
        QCOMPARE(toasts().count(), 1);
        m_timers.advance(1ms);
        QCOMPARE(toasts().count(), 0); // no exit to wait for
    }

    void withoutAStackToastsAreDropped()
    {
        toasts().resetForTests();
        toasts().info(QStringLiteral("lost"));
        toasts().error(QStringLiteral("lost"), QStringLiteral("pos"));
        QCOMPARE(toasts().count(), 0);
        QCOMPARE(m_timers.activeCount(), 0);
    }

    void kinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<int>("icon");
        QTest::newRow("success") << 0 << QColor(0xECFDF5) << QColor(0xD1FAE5) << QColor(0x008A2E) << 0xE226;
        QTest::newRow("error") << 1 << QColor(0xFFF0F0) << QColor(0xFFE0E1) << QColor(0xE60000) << 0xE077;
        QTest::newRow("info") << 2 << QColor(0xF0F8FF) << QColor(0xD3E8FF) << QColor(0x0973DC) << 0xE0F9;
    }

    void kinds()
    {
        QFETCH(int, kind);
        if (kind == 0)
            toasts().success(QStringLiteral("m"));
        else if (kind == 1)
            toasts().error(QStringLiteral("m"));
        else
            toasts().info(QStringLiteral("m"));
        const QModelIndex at = toasts().index(0);
        QCOMPARE(toasts().data(at, AppToast::KindRole).toInt(), kind);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        QFETCH(QColor, ink);
        QFETCH(int, icon);
        QCOMPARE(toasts().data(at, AppToast::FillRole).value<QColor>(), fill);
        QCOMPARE(toasts().data(at, AppToast::BorderRole).value<QColor>(), border);
        QCOMPARE(toasts().data(at, AppToast::InkRole).value<QColor>(), ink);
        QCOMPARE(toasts().data(at, AppToast::IconRole).toInt(), icon);
    }

    void cardWidth_data()
    {
        QTest::addColumn<qreal>("window");
        QTest::addColumn<qreal>("card");
        QTest::newRow("419") << 419.0 << 387.0;
        QTest::newRow("420") << 420.0 << 356.0;
        QTest::newRow("1280") << 1280.0 << 356.0;
        QTest::newRow("320") << 320.0 << 288.0;
    }

    void cardWidth()
    {
        QFETCH(qreal, window);
        QFETCH(qreal, card);
        QCOMPARE(AppToast::cardWidthFor(window), card);
    }

    // The stack as the root view places it: in the overlay above popups, cards keyed by toast (an older card is
    // the same object after a newer one arrived), texts as given, the close button labelled, taps beside the cards
    // reaching the page.
    void theStackInTheRootViewsOverlay()
    {
        toasts().resetForTests();
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/ToastStack.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->resize(600, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QVERIFY(toasts().hasStack());

        toasts().success(QStringLiteral("Saved <b>"), QStringLiteral("Second line"));
        QQuickItem *stack = view->rootObject();
        QTRY_VERIFY(findCard(stack, QStringLiteral("toastMessage")));
        const int firstSequence = toasts().data(toasts().index(0), AppToast::SequenceRole).toInt();
        QQuickItem *older = findCard(stack, QStringLiteral("toastCard_%1").arg(firstSequence));
        QVERIFY(older);
        QCOMPARE(older->width(), 356.0);
        QTRY_COMPARE(older->opacity(), 1.0);
        QCOMPARE(findCard(older, QStringLiteral("toastMessage"))->property("text").toString(), "Saved <b>");
        QCOMPARE(findCard(older, QStringLiteral("toastMessage"))->property("textFormat").toInt(),
                 int(Qt::PlainText));
        QVERIFY(findCard(older, QStringLiteral("toastDescription"))->isVisible());
        QQuickItem *close = findCard(older, QStringLiteral("toastClose"));
        QVERIFY(close);

        toasts().error(QStringLiteral("Failed"));
        QTRY_VERIFY(findCard(stack, QStringLiteral("toastCard_%1").arg(firstSequence + 1)));
        QCOMPARE(findCard(stack, QStringLiteral("toastCard_%1").arg(firstSequence)), older);
        QTRY_VERIFY(older->y() > 0); // pushed below the newer card

        // The close button ends the older toast: its card plays the exit, then goes.
        const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint());
        QVERIFY(closing(toasts(), 1));
        m_timers.advance(250ms);
        QCOMPARE(messages(toasts()), QStringList{"Failed"});
        QTRY_VERIFY(!findCard(stack, QStringLiteral("toastCard_%1").arg(firstSequence)));
        QCOMPARE(toasts().revision() > 0, true);

        // The stack itself takes no input, so a press beside the cards is not grabbed by it.
        QVERIFY(!stack->acceptedMouseButtons());
        toasts().resetForTests();
    }

    // Over an open modal dialog (toasts sit above every popup): the close button takes the press
    // and the dialog stays; a press on a card's body goes neither to the dialog (which would
    // close as for a press beside it) nor to the page below.
    void closeButtonOverAModalDialog()
    {
        toasts().resetForTests();
        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        // Placed as the root view places it (app/TilloraApp.qml).
        component.setData(R"QML(
import QtQuick
import QtQuick.Controls
import Tillora
Window {
    id: window
    width: 600; height: 600; visible: true
    property int pagePresses: 0
    MouseArea { anchors.fill: parent; onPressed: window.pagePresses++ }
    AppPopup {
        objectName: "dialog"
        x: 100; y: 300; width: 300; height: 200
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    }
    ToastStack {
        parent: window.contentItem
        anchors.fill: parent
        z: window.Overlay.overlay.z + 1
    }
}
)QML",
                          QUrl(QStringLiteral("qrc:/test/ToastOverDialog.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject *dialog = root->findChild<QObject *>(QStringLiteral("dialog"));
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());

        toasts().info(QStringLiteral("First"));
        toasts().success(QStringLiteral("Saved"));
        const int first = toasts().data(toasts().index(1), AppToast::SequenceRole).toInt();
        QQuickItem *older = nullptr;
        QTRY_VERIFY((older = findCard(window->contentItem(), QStringLiteral("toastCard_%1").arg(first)))
                    && older->opacity() == 1.0);
        QTRY_VERIFY(older->y() > 0);
        QQuickItem *frame = findCard(older, QStringLiteral("toastFrame"));
        const QPointF body = frame->mapToScene(QPointF(frame->width() / 2, 4));
        QTest::mouseClick(window, Qt::LeftButton, {}, body.toPoint());
        QTest::qWait(50);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(root->property("pagePresses").toInt(), 0);
        QCOMPARE(messages(toasts()).size(), 2);

        QQuickItem *close = findCard(older, QStringLiteral("toastClose"));
        QTest::mouseClick(window, Qt::LeftButton, {}, close->mapToScene(QPointF(12, 12)).toPoint());
        QTRY_VERIFY(closing(toasts(), 1));
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(root->property("pagePresses").toInt(), 0);
        toasts().resetForTests();
    }
};

QTEST_MAIN(TestAppToast)
#include "test_app_toast.moc"
