// Where a run takes its back-end from: "--api", then TILLORA_API_BASE, then the build's
// value, each checked by the one rule; and the runner refusing a bad value before any window.
#include "app/run_options.h"
#include "core/services/build_info.h"

#include <QProcess>
#include <QTest>

using namespace tillora;

Q_DECLARE_METATYPE(std::optional<QString>)

class TestRunOptions : public QObject {
    Q_OBJECT

private slots:
    void chooseApiBase_data()
    {
        QTest::addColumn<std::optional<QString>>("flag");
        QTest::addColumn<std::optional<QString>>("environment");
        QTest::addColumn<QString>("base"); // empty: refused
        const std::optional<QString> none;
        const auto text = [](const char *value) { return std::optional<QString>(QString::fromUtf8(value)); };
        QTest::newRow("neither: the build's") << none << none << configuredApiBase();
        QTest::newRow("empty variable: the build's") << none << text("") << configuredApiBase();
        QTest::newRow("flag") << text("https://shop.example/api") << none << "https://shop.example/api";
        QTest::newRow("variable") << none << text("http://localhost:8080/api") << "http://localhost:8080/api";
        QTest::newRow("the flag wins") << text("http://127.0.0.1:5000/api") << text("https://other.example/api")
                                       << "http://127.0.0.1:5000/api";
        QTest::newRow("the flag wins over a bad variable")
            << text("https://shop.example/api") << text("ftp://x/api") << "https://shop.example/api";
        QTest::newRow("http on ::1") << text("http://[::1]:8080/api") << none << "http://[::1]:8080/api";
        QTest::newRow("trailing slash") << text("https://shop.example/api/") << none << "";
        QTest::newRow("ftp") << text("ftp://shop.example/api") << none << "";
        QTest::newRow("http on the shop network") << text("http://10.0.0.5/api") << none << "";
        QTest::newRow("bad variable") << none << text("http://10.0.0.5/api") << "";
        QTest::newRow("no /api") << text("https://shop.example") << none << "";
        QTest::newRow("empty flag") << text("") << none << "";
    }
    void chooseApiBase()
    {
        QFETCH(std::optional<QString>, flag);
        QFETCH(std::optional<QString>, environment);
        QFETCH(QString, base);
        const ApiBaseChoice choice = tillora::chooseApiBase(flag, environment);
        QCOMPARE(choice.base, base);
        QCOMPARE(choice.error.isEmpty(), !base.isEmpty());
        if (!base.isEmpty())
            return;
        QVERIFY(!choice.error.contains(QLatin1Char('\n')));
        QVERIFY2(choice.error.contains(QStringLiteral("end in /api")) &&
                     choice.error.contains(QStringLiteral("127.0.0.1, ::1 or localhost")),
                 qPrintable(choice.error));
        QVERIFY(choice.error.contains(flag ? QStringLiteral("--api") : QStringLiteral("TILLORA_API_BASE")));
    }

    void aPasswordInARefusedAddressIsNotRepeated()
    {
        const ApiBaseChoice choice =
            tillora::chooseApiBase(QStringLiteral("http://owner:s3cret@10.0.0.5/api"), std::nullopt);
        QVERIFY(!choice.error.isEmpty());
        QVERIFY(!choice.error.contains(QStringLiteral("s3cret")));
    }

    void parsesTheRunnersArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<QString>>("api");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("malformed");
        const std::optional<QString> none;
        const std::optional<QString> shop(QStringLiteral("https://shop.example/api"));
        QTest::newRow("nothing") << QStringList{"tillora"} << none << false << false;
        QTest::newRow("--api URL") << QStringList{"tillora", "--api", "https://shop.example/api"} << shop << false
                                   << false;
        QTest::newRow("--api=URL") << QStringList{"tillora", "--api=https://shop.example/api"} << shop << false
                                   << false;
        QTest::newRow("Qt's own left alone")
            << QStringList{"tillora", "-geometry", "400x800+0+0", "--api", "https://shop.example/api"} << shop
            << false << false;
        QTest::newRow("--help") << QStringList{"tillora", "--help"} << none << true << false;
        QTest::newRow("-h") << QStringList{"tillora", "-h"} << none << true << false;
        QTest::newRow("--api without a value") << QStringList{"tillora", "--api"} << none << false << true;
    }
    void parsesTheRunnersArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<QString>, api);
        QFETCH(bool, help);
        QFETCH(bool, malformed);
        const RunOptions options = parseRunOptions(arguments);
        QCOMPARE(options.api, api);
        QCOMPARE(options.help, help);
        QCOMPARE(!options.error.isEmpty(), malformed);
    }

    void setApiBaseIsWhatTheAppReads()
    {
        QCOMPARE(apiBase(), configuredApiBase());
        setApiBase(QStringLiteral("http://127.0.0.1:9/api"));
        QCOMPARE(apiBase(), QStringLiteral("http://127.0.0.1:9/api"));
    }

    // The installed runner: a refused address stops it with one line on stderr and exit code
    // 2, before any window; --help lists the flag.
    void theRunnerRefusesBeforeAnyWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("bad flag") << QStringList{"--api", "http://10.0.0.5/api"} << "" << 2;
        QTest::newRow("bad variable") << QStringList{} << "ftp://shop.example/api" << 2;
        QTest::newRow("--api without a value") << QStringList{"--api"} << "" << 2;
        QTest::newRow("a line break in the value") << QStringList{"--api", "https://shop.example\n/api"} << "" << 2;
        QTest::newRow("--help") << QStringList{"--help"} << "" << 0;
    }
    void theRunnerRefusesBeforeAnyWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(int, exitCode);
        QProcess runner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("TILLORA_API_BASE"));
        if (!environment.isEmpty())
            env.insert(QStringLiteral("TILLORA_API_BASE"), environment);
        // A platform that does not exist: a runner that went on to create its application would
        // stop there with Qt's own fatal error (a crash), never with exit code 2 or 0.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        runner.setProcessEnvironment(env);
        runner.start(QStringLiteral(TILLORA_RUNNER), arguments);
        QVERIFY(runner.waitForFinished(20000));
        QCOMPARE(runner.exitStatus(), QProcess::NormalExit);
        QCOMPARE(runner.exitCode(), exitCode);
        const QString err = QString::fromLocal8Bit(runner.readAllStandardError());
        const QString out = QString::fromLocal8Bit(runner.readAllStandardOutput());
        if (exitCode == 2) {
            QCOMPARE(err.count(QLatin1Char('\n')), 1);
            QVERIFY2(err.startsWith(QStringLiteral("tillora: ")), qPrintable(err));
        } else {
            QVERIFY2(out.contains(QStringLiteral("--api URL")) && out.contains(QStringLiteral("TILLORA_API_BASE")),
                     qPrintable(out));
        }
    }
};

QTEST_GUILESS_MAIN(TestRunOptions)
#include "test_run_options.moc"
