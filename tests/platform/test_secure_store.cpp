/*
 * Checks where secrets end up: in the platform's store when it answers, otherwise in a private
 * JSON file. The fallback store takes ownership of a platform store and is given the file's path;
 * reads and writes try the platform first, and a secret found in the file moves over once the
 * platform works. Its calls are coroutines that awaitTask runs to the end, while the file store's
 * readNow and writeNow work directly and let a test plant or inspect the file. The warning about a
 * missing platform store comes once per process, so the test that expects it must be the first to
 * cause it.
 */
#include "await_task.h"
#include "fixtures.h"
#include "platform/secure_store.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A platform store that can be switched off, as on a machine without a keyring service.
class SwitchableStore final : public SecureStore {
public:
    // Looked at on each call, so a test can switch the store off at any moment.
    bool available = true;
    // Holds what really arrived, which lets a test tell a secret in the platform store from one in
    // the file.
    MemorySecureStore inner;

    // The key is taken by value: a coroutine may outlive its caller's arguments.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Thrown inside the coroutine, the error is kept in the task and surfaces when it is
        // awaited.
        check();
        co_return co_await inner.read(key);
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        check();
        co_await inner.write(key, value);
    }
    QCoro::Task<void> remove(QString key) override
    {
        check();
        co_await inner.remove(key);
    }

private:
    // Throws instead of answering nothing, so that "no store" cannot be mistaken for "no such
    // secret".
    void check() const
    {
        if (!available)
            throw SecureStoreUnavailable("no keyring service");
    }
};


// Group and other bits that must all be clear on a file with secrets; the owner's bits are left
// out of the comparison.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther;

} // namespace

class TestSecureStore : public QObject {
    Q_OBJECT

private slots:
    void fallsBackToAPrivateFileWithOneWarning()
    {
        TempDataDir dir;
        const QString file = dir.file(QStringLiteral("secrets.json"));
        auto primary = std::make_unique<SwitchableStore>();
        primary->available = false;
        FallbackSecureStore store(std::move(primary), file);

        // Has to come before the write: it announces the message, and the test fails if the
        // message never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No credential store is available")));
        awaitTask(store.write(QStringLiteral("auth_token"), QStringLiteral("secret-1")));
        QVERIFY(store.usingFallback());
        QCOMPARE(QFile::permissions(file) & kOthers, QFileDevice::Permissions());
        // Only one warning for the whole process.
        awaitTask(store.write(QStringLiteral("other"), QStringLiteral("x")));
        QCOMPARE(awaitTask(store.read(QStringLiteral("auth_token"))), QStringLiteral("secret-1"));

        // Another run still finds it.
        FallbackSecureStore next(nullptr, file);
        // With no platform store at all the file alone serves the read.
        QCOMPARE(awaitTask(next.read(QStringLiteral("auth_token"))), QStringLiteral("secret-1"));
        awaitTask(next.remove(QStringLiteral("auth_token")));
        QCOMPARE(awaitTask(next.read(QStringLiteral("auth_token"))), std::nullopt);
    }

    void aSecretLeftInTheFileMovesIntoThePlatformStore()
    {
        TempDataDir dir;
        const QString file = dir.file(QStringLiteral("secrets.json"));
        FileSecureStore(file).writeNow(QStringLiteral("auth_token"), QStringLiteral("from-last-run"));

        auto primary = std::make_unique<SwitchableStore>();
        // The store takes the unique_ptr, so this pointer is good only while the store lives.
        SwitchableStore *platform = primary.get();
        FallbackSecureStore store(std::move(primary), file);
        // The read itself makes the move: it answers from the file, writes the value to the
        // platform store and drops the file's copy.
        QCOMPARE(awaitTask(store.read(QStringLiteral("auth_token"))), QStringLiteral("from-last-run"));
        QCOMPARE(platform->inner.contents().value(QStringLiteral("auth_token")), QStringLiteral("from-last-run"));
        // That was the file's only secret, so the file goes too.
        QVERIFY(!QFile::exists(file));
        QVERIFY(!store.usingFallback());
    }

    void writingToThePlatformStoreLeavesNoCopyInTheFile()
    {
        TempDataDir dir;
        const QString file = dir.file(QStringLiteral("secrets.json"));
        FileSecureStore(file).writeNow(QStringLiteral("auth_token"), QStringLiteral("old"));
        FallbackSecureStore store(std::make_unique<SwitchableStore>(), file);
        awaitTask(store.write(QStringLiteral("auth_token"), QStringLiteral("new")));
        // Reads the file directly. An "old" left there would come back as the answer whenever the
        // platform store was away.
        QCOMPARE(FileSecureStore(file).readNow(QStringLiteral("auth_token")), std::nullopt);
        QCOMPARE(awaitTask(store.read(QStringLiteral("auth_token"))), QStringLiteral("new"));
    }

    // A file that does not read as JSON cannot give its secrets back: it is kept aside whole,
    // and the store goes on as empty so that the next sign-in writes a good file. One that
    // cannot be read at all stays where it is and fails the call.
    void aDamagedSecretFileIsSetAsideAndRewritten()
    {
        TempDataDir dir;
        const QString file = dir.file(QStringLiteral("secrets.json"));
        const QByteArray damaged = "{\"auth_token\":\"half-writ";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        ReportedErrors reported;
        FileSecureStore store(file);
        // Damage answers "no such secret" and does not throw, unlike the unreadable folder below.
        QCOMPARE(store.readNow(QStringLiteral("auth_token")), std::nullopt);
        QVERIFY(!QFile::exists(file));
        QFile aside(file + QStringLiteral(".corrupt"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), damaged);
        // The file set aside still holds secrets in plain text, so it needs the same private
        // permissions.
        QCOMPARE(QFile::permissions(aside.fileName()) & kOthers, QFileDevice::Permissions());
        QCOMPARE(reported.count(), 1);
        // The report may say that the file was damaged but must not quote it, since the contents
        // are secrets.
        QVERIFY(!reported.errors.first().contains(QStringLiteral("half-writ")));

        store.writeNow(QStringLiteral("auth_token"), QStringLiteral("t"));
        QCOMPARE(FileSecureStore(file).readNow(QStringLiteral("auth_token")), QStringLiteral("t"));

        const QString folder = dir.file(QStringLiteral("not-a-file.json"));
        QVERIFY(QDir().mkpath(folder));
        FileSecureStore unreadable(folder);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, unreadable.readNow(QStringLiteral("auth_token")));
        // The write fails as well: it would otherwise replace contents it had not been able to
        // read.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, unreadable.writeNow(QStringLiteral("auth_token"), QStringLiteral("t")));
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
