// The app's one request to close the application.
#include "platform/app_exit.h"
#include "platform_fakes.h"

#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QTimer>

using namespace tillora;
using namespace tillora::testing;

// Checks that exit requests made from QML and from C++ reach the same installed handler, that a
// fake puts back the handler it displaced, and that with none installed the running event loop
// ends. The handler is shared by the whole process, so each fake lives only within its test's
// scope, and the last test needs the earlier ones to have left none behind.
class TestAppExit : public QObject {
    Q_OBJECT

private slots:
    void viewsAndCodeReachTheInstalledHandler()
    {
        FakeAppExit exit;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Tillora\nQtObject { function leave() { AppExit.request() } }", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));

        QMetaObject::invokeMethod(object.get(), "leave");
        AppExit::requestExit();
        QCOMPARE(exit.requests, 2);
    }

    void theDoubleRestoresWhatItReplaced()
    {
        FakeAppExit outer;
        {
            FakeAppExit inner;
            AppExit::requestExit();
            QCOMPARE(inner.requests, 1);
        }
        // The first request went to inner alone, so outer's total of 1 comes from this one, made
        // after inner's destructor ran.
        AppExit::requestExit();
        QCOMPARE(outer.requests, 1);
    }

    // Without a handler the running loop ends, but only after the code that asked returned:
    // a tap's handler is never cut off half way.
    void theDefaultEndsTheRunningLoopOnTheNextTurn()
    {
        QVERIFY(!AppExit::handler());
        QEventLoop loop;
        bool askerFinished = false;
        bool finishedBeforeExit = false;
        // Queued so that the request is made from inside exec(); called directly here, it would
        // come before the loop was running.
        QTimer::singleShot(0, &loop, [&] {
            AppExit::requestExit();
            askerFinished = true;
        });
        // Bounds the wait: if the request never ended the loop, this would after 5 seconds, with
        // code 1 failing the comparison with 0.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        connect(&failsafe, &QTimer::timeout, &loop, [&] { loop.exit(1); });
        failsafe.start(5000);
        const int code = loop.exec();
        finishedBeforeExit = askerFinished;
        QCOMPARE(code, 0);
        QVERIFY(finishedBeforeExit);
    }
};

QTEST_MAIN(TestAppExit)
#include "test_app_exit.moc"
