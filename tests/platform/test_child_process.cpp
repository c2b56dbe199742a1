// The desktop's animation monitor (`gsettings monitor …`) ends with the app, also when the app is
// stopped by SIGTERM without running its destructors. The test runs itself as the app: that
// copy starts DesktopMotionSettings over a stand-in `gsettings` on PATH, then is stopped.
#include "platform/motion_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace tillora;

namespace {

const char *const kAppRole = "TILLORA_CHILD_TEST_APP";
const char *const kPidFile = "TILLORA_FAKE_GSETTINGS_PID";

// The stopped app: its monitor running, it dies by SIGTERM's default action.
int runAsApp(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto *settings = new DesktopMotionSettings(&app);
    Q_UNUSED(settings);
    const QString pidFile = qEnvironmentVariable(kPidFile);
    for (int i = 0; i < 500 && !QFile::exists(pidFile); ++i)
        QTest::qWait(10);
    std::raise(SIGTERM);
    return 3; // not reached
}

// Running and not a zombie.
bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

} // namespace

class TestChildProcess : public QObject {
    Q_OBJECT

private slots:
    void monitorEndsWithTheApp()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString script = dir.filePath(QStringLiteral("gsettings"));
        const QString pidFile = dir.filePath(QStringLiteral("monitor.pid"));
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n"
                       "case \"$1\" in\n"
                       "  get) echo true ;;\n"
                       "  monitor) echo $$ > \"$TILLORA_FAKE_GSETTINGS_PID.tmp\"; "
                       "mv \"$TILLORA_FAKE_GSETTINGS_PID.tmp\" \"$TILLORA_FAKE_GSETTINGS_PID\"; exec sleep 60 ;;\n"
                       "esac\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kAppRole), QStringLiteral("1"));
        env.insert(QString::fromLatin1(kPidFile), pidFile);
        env.insert(QStringLiteral("PATH"), dir.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitStatus(), QProcess::CrashExit);

        QFile file(pidFile);
        QVERIFY2(file.open(QIODevice::ReadOnly), "the monitor never started");
        const qint64 monitor = file.readAll().trimmed().toLongLong();
        QVERIFY(monitor > 0);
        QElapsedTimer waited;
        waited.start();
        while (alive(monitor) && waited.elapsed() < 5000)
            QTest::qWait(20);
        const bool outlived = alive(monitor);
        if (outlived)
            ::kill(pid_t(monitor), SIGKILL); // left behind by a failing run: ours to end
        QVERIFY2(!outlived, "the monitor outlived the app");
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kAppRole))
        return runAsApp(argc, argv);
    QCoreApplication app(argc, argv);
    TestChildProcess test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_child_process.moc"
