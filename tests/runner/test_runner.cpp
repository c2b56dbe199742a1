// The runner's parts without the program: the native Bluetooth printer channel against a fake
// Bluetooth host (paired devices, SDP, an RFCOMM link that records bytes and can fail mid-job,
// timers the test moves), its registration with the app's printing clients, the menu and the
// updater, the window's start geometry, and the system print service's delivery paths.
#include "await_task.h"
#include "manual_timers.h"

#include "bt_host.h"
#include "core/printing/print_failure.h"
#include "core/printing/printer_channels.h"
#include "core/services/translations.h"
#include "platform/message_channel.h"
#include "printer_bt_channel.h"
#include "qt_system_print_service.h"
#include "runner_window.h"
#include "updater.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Written in the form the channel itself uses, upper case with colons, so it can be compared with
// what links and queries receive.
const QString kPrinter = QStringLiteral("AA:BB:CC:DD:EE:01");

// What the fake link does on its own; anything else the test drives through its events.
struct LinkScript {
    // Returned by open() itself, and no event follows it.
    int openStatus = 0;           // non-zero: the connection cannot start
    // Arrives later as an event, after open() has answered 0; it is looked at before connects.
    std::optional<int> connectError; // the connection fails with this socket error
    // With false, a job ends only by its time limit or when the channel goes away.
    bool connects = true;          // false: nothing happens (a printer switched off)
    int writeStatus = 0;           // non-zero: every write is refused
    // Far more than any job here needs (1000 bytes make 2 pieces), so by default every piece is
    // confirmed.
    int completePieces = 1000;     // pieces confirmed before the link goes quiet
    bool closeAfterQuiet = false;  // the printer hangs up instead of going quiet
    // Used only when closeAfterQuiet is false, which is looked at first.
    std::optional<int> errorAfterQuiet;
};

// FakeBt lists its links before the class is defined.
class FakeLink;

// What one link saw; kept after the job (and its link) is gone.
struct LinkRecord {
    QString address;
    int channel = 0;
    // Accepted pieces only, in order; a refused write leaves nothing here.
    QList<QByteArray> pieces;
    bool overlapping = false; // a second write while one was under way
    bool closed = false;
};

// The state of the pretend machine, shared by reference with the host, the queries and the links.
// A test changes it at any time and the next call sees it.
struct FakeBt {
    bool powered = true;
    bool accessDenied = false;
    // One usual printer; one without a name and with a lower-case address; one without an address,
    // which no job could reach and which the list must leave out.
    QList<BtPairedDevice> paired{{QStringLiteral("Thermal 58"), kPrinter, 0x040680, true},
                                 {QString(), QStringLiteral("aa:bb:cc:dd:ee:02"), 0, false},
                                 {QStringLiteral("Broken"), QString(), 0x0680, true}};
    // The three ways a lookup can go: a record with a channel, a finished search without one, and
    // a search that never starts.
    enum class Sdp { channel, none, cannotStart } sdp = Sdp::channel;
    int sdpChannel = 4;
    LinkScript script;
    // A link leaves this list when it is destroyed, so check that the list is not empty before
    // using an entry.
    QList<FakeLink *> links; // live ones, owned by the jobs
    // In order of creation: records[0] belongs to the first link made since init().
    QList<std::shared_ptr<LinkRecord>> records;
    QStringList queried;
};

// Queues a step for the event loop, so that no event reaches a job while it is still inside its
// own open(), write() or start() call.
void later(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, std::move(step));
}

// Answers each call with a status at once and sends the matching event on a later turn of the
// event loop. Queued steps look at record->closed first, so a link that was closed stays silent.
class FakeLink final : public RfcommLink {
public:
    explicit FakeLink(FakeBt &bt) : record(std::make_shared<LinkRecord>()), m_bt(bt)
    {
        m_bt.links.append(this);
        m_bt.records.append(record);
    }
    ~FakeLink() override { m_bt.links.removeAll(this); }

    int open(const QString &address, int channel, Events events) override
    {
        // Recorded before the status is looked at, so a refused link also shows where it was meant
        // to go.
        record->address = address;
        record->channel = channel;
        this->events = std::move(events);
        if (m_bt.script.openStatus != 0)
            return m_bt.script.openStatus;
        if (m_bt.script.connectError)
            later([this, error = *m_bt.script.connectError] { if (!record->closed) this->events.failed(error); });
        else if (m_bt.script.connects)
            later([this] { if (!record->closed) this->events.connected(); });
        // Zero means only that the attempt has begun; connected or failed follows as an event, or
        // nothing at all.
        return 0;
    }

    int write(const QByteArray &piece) override
    {
        // After close() every write is refused, whatever the script says.
        if (record->closed)
            return 1;
        // Noted and not refused, so the job runs on and the test can judge it at the end.
        if (inFlight)
            record->overlapping = true;
        if (m_bt.script.writeStatus != 0)
            return m_bt.script.writeStatus;
        record->pieces.append(piece);
        inFlight = true;
        // The piece is already in the list, so the count includes it: completePieces = 1 confirms
        // the first piece and holds back the second, and 0 holds back the first.
        if (record->pieces.size() <= m_bt.script.completePieces) {
            // Confirmed in two parts, as a socket may.
            later([this, size = piece.size()] {
                if (record->closed)
                    return;
                // Half now and the rest below: 512 goes as 256 + 256. Taking the rest as size -
                // size / 2 keeps the sum right for odd sizes. A job that sends its next piece
                // after the first part would be caught as overlapping.
                events.written(size / 2);
                // Looked at again because the handler of the first part may have closed the link.
                if (record->closed)
                    return;
                // Cleared before the last part is announced: the job may write its next piece from
                // inside that event, which is allowed.
                inFlight = false;
                events.written(size - size / 2);
            });
        } else if (m_bt.script.closeAfterQuiet) {
            later([this] { if (!record->closed) events.closed(); });
        } else if (m_bt.script.errorAfterQuiet) {
            later([this, error = *m_bt.script.errorAfterQuiet] { if (!record->closed) events.failed(error); });
        }
        return 0;
    }

    // Sends no closed event: that event stands for the printer hanging up, not for the job's own
    // close.
    void close() override { record->closed = true; }

    // Public so that a test can send events of its own, such as ones that come too late.
    Events events;
    bool inFlight = false;
    std::shared_ptr<LinkRecord> record;

private:
    FakeBt &m_bt;
};

class FakeSdp final : public SdpQuery {
public:
    explicit FakeSdp(FakeBt &bt) : m_bt(bt) {}
    bool start(const QString &address, Done done) override
    {
        // Noted before the search can fail, so attempts that never start are counted too.
        m_bt.queried.append(address);
        if (m_bt.sdp == FakeBt::Sdp::cannotStart)
            return false;
        const std::optional<int> channel = m_bt.sdp == FakeBt::Sdp::channel ? std::optional(m_bt.sdpChannel) : std::nullopt;
        // The step owns copies of the callback and the channel, so it does not touch the query
        // object when it runs.
        later([done, channel] { done(channel); });
        return true;
    }

private:
    FakeBt &m_bt;
};

class FakeBtHost final : public BtHost {
public:
    explicit FakeBtHost(FakeBt &bt) : m_bt(bt) {}
    bool isPowered() override { return m_bt.powered; }
    QCoro::Task<QList<BtPairedDevice>> pairedDevices() override
    {
        // Thrown inside the coroutine, so the channel meets it where it awaits the list.
        if (m_bt.accessDenied)
            throw BtAccessDenied();
        QList<BtPairedDevice> devices = m_bt.paired; // a copy: co_return of a member moves it away
        co_return devices;
    }
    std::unique_ptr<SdpQuery> sdpQuery() override { return std::make_unique<FakeSdp>(m_bt); }
    std::unique_ptr<RfcommLink> rfcommLink() override { return std::make_unique<FakeLink>(m_bt); }

private:
    FakeBt &m_bt;
};

// A channel call that is still running or answered, with its answer or error.
struct Call {
    // Stays false until the answer or the error has been stored.
    bool done = false;
    QVariant value;
    // Empty after a success; the code and message of the failure otherwise.
    std::optional<ChannelError> error;
};

// Runs one call beside the test and stores how it ended. It shares ownership of the record, so the
// result has somewhere to go even if the test has finished with it.
QCoro::Task<void> callInto(PrinterBtChannel &channel, QString method, QVariantMap arguments, std::shared_ptr<Call> call)
{
    try {
        // The call and the wait are both inside the try, so a ChannelError is caught whether it is
        // thrown at once or later.
        QCoro::Task<QVariant> answering = channel.handle(std::move(method), std::move(arguments));
        call->value = co_await std::move(answering);
    } catch (const ChannelError &error) {
        call->error = error;
    }
    // Last, because the tests read value and error as soon as they see it set.
    call->done = true;
}

// Bytes that count from 0 to 250 and start over. The period does not divide the 512-byte piece, so
// the second piece starts with 512 % 251 = 10, and swapped or repeated pieces cannot look right.
// Zero bytes are included, as printer data has them.
QByteArray payload(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

} // namespace

class TestRunner : public QObject {
    Q_OBJECT

    FakeBt m_bt;
    std::unique_ptr<FakeBtHost> m_host;
    std::unique_ptr<ManualTimers> m_timers;
    // Declared after the host and the timers it refers to, so it is destroyed before them.
    std::unique_ptr<PrinterBtChannel> m_channel;
    JsonTranslator m_translator;

    std::shared_ptr<Call> start(const QString &method, const QVariantMap &arguments = {})
    {
        auto call = std::make_shared<Call>();
        // The task is dropped on purpose: the coroutine has already begun and goes on by itself,
        // and the outcome is read from the shared Call.
        callInto(*m_channel, method, arguments, call);
        return call;
    }

    // Runs the event loop until the call is answered, moving the job's timers on as it goes.
    void settle(const std::shared_ptr<Call> &call)
    {
        // At most 200 turns of 10 ms, which is 2 s on the job's timers: ample for the 0.3 s pause
        // after a print, and far below the 20 s limit. A job that only the limit would end
        // therefore fails here and does not pass by timing out.
        for (int i = 0; i < 200 && !call->done; ++i) {
            QCoreApplication::processEvents();
            m_timers->advance(10ms);
        }
        // A failure returns from this helper only; the calling test runs on to its own checks.
        QVERIFY(call->done);
    }

private slots:
    void initTestCase()
    {
        // The menu and updater texts are compared in English, so that language is loaded whatever
        // the machine uses.
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }

    void init()
    {
        // Assigned in place, so the address that the fakes refer to stays the same. By now
        // cleanup() has ended the earlier channel, whose links would otherwise still be listed
        // here.
        m_bt = FakeBt();
        m_host = std::make_unique<FakeBtHost>(m_bt);
        m_timers = std::make_unique<ManualTimers>();
        m_channel = std::make_unique<PrinterBtChannel>(*m_host, *m_timers);
    }

    void cleanup()
    {
        // The channel goes first, while its host and timers still exist, and answers the jobs it
        // still has.
        m_channel.reset();
        QCoreApplication::processEvents();
        // A second turn, for steps that were queued during the first.
        QCoreApplication::processEvents();
    }

    void availabilityPermissionAndPairedDevices()
    {
        QCOMPARE(awaitTask(m_channel->handle("isAvailable", {})), QVariant(true));
        QCOMPARE(awaitTask(m_channel->handle("ensurePermission", {})), QVariant(true));
        const QVariantList devices = awaitTask(m_channel->handle("bondedDevices", {})).toList();
        QCOMPARE(devices.size(), 2); // the entry without an address is left out
        // The class 0x040680 loses its bits above the device part: 0x0680 is the device class and
        // 0x0600 its major group.
        QCOMPARE(devices[0].toMap(), (QVariantMap{{"name", "Thermal 58"},
                                                  {"address", kPrinter},
                                                  {"deviceClass", 0x0680},
                                                  {"majorClass", 0x0600},
                                                  {"spp", true}}));
        // The channel passes a missing name on as empty; putting the address in its place is left
        // to the app's client, tested further down.
        QCOMPARE(devices[1].toMap().value("name"), QVariant(QString()));
        // Paired in lower case, answered in upper case.
        QCOMPARE(devices[1].toMap().value("address"), QVariant("AA:BB:CC:DD:EE:02"));

        // Off: isAvailable is false and never asks for a permission; Linux has none to ask.
        m_bt.powered = false;
        QCOMPARE(awaitTask(m_channel->handle("isAvailable", {})), QVariant(false));
        QCOMPARE(awaitTask(m_channel->handle("ensurePermission", {})), QVariant(true));
    }

    void errorsAnswerTheContractsPairs_data()
    {
        // A short command that the test splits at spaces: "connect 5" makes the connection fail
        // with error 5, and "close after 1" confirms one piece and then hangs up.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QVariantMap print{{"address", kPrinter}, {"bytes", payload(1000)}};
        const QVariantMap probe{{"address", kPrinter}};
        QTest::newRow("list, off") << "off" << "bondedDevices" << QVariantMap() << "unavailable" << "bluetooth off";
        QTest::newRow("list, denied") << "denied" << "bondedDevices" << QVariantMap() << "permission_denied"
                                      << "bluetooth not authorised";
        QTest::newRow("probe, off") << "off" << "probe" << probe << "unavailable" << "bluetooth off";
        QTest::newRow("print, denied") << "denied" << "print" << print << "permission_denied"
                                       << "bluetooth not authorised";
        QTest::newRow("probe, no address") << "" << "probe" << QVariantMap() << "not_found" << "missing address";
        // A number is not turned into text: an argument of the wrong type counts as missing.
        QTest::newRow("probe, address not text") << "" << "probe" << QVariantMap{{"address", 12}} << "not_found"
                                                 << "missing address";
        QTest::newRow("print, no bytes") << "" << "print" << probe << "not_found" << "missing address or bytes";
        QTest::newRow("print, bytes as text") << "" << "print" << QVariantMap{{"address", kPrinter}, {"bytes", "x"}}
                                              << "not_found" << "missing address or bytes";
        // The message repeats the address exactly as it was given, leading space and dashes
        // included, and not the form used to look it up.
        QTest::newRow("not paired") << "" << "print"
                                    << QVariantMap{{"address", " 11-22-33-44-55-66"}, {"bytes", payload(10)}}
                                    << "not_found" << "bad address:  11-22-33-44-55-66";
        // An empty address is present but bad, which gives another message than an absent one.
        QTest::newRow("empty address") << "" << "probe" << QVariantMap{{"address", ""}} << "not_found"
                                       << "bad address: ";
        QTest::newRow("open refused") << "open 3" << "print" << print << "connect_failed" << "open failed (3)";
        QTest::newRow("connect error") << "connect 5" << "probe" << probe << "connect_failed"
                                       << "connect failed (5)";
        // Error 8 is the one socket error in this table that is told apart: it answers as a
        // missing permission, where error 5 above is a plain connect failure.
        QTest::newRow("socket lacks permission") << "connect 8" << "print" << print << "permission_denied"
                                                 << "bluetooth not authorised";
        QTest::newRow("write refused") << "write 7" << "print" << print << "write_failed" << "write failed (7)";
        // The printer took a piece but confirmed none, so a hang-up still counts as a failed
        // connection. In the next row one piece was confirmed, and the same hang-up is a failed
        // write.
        QTest::newRow("closed before a byte") << "close after 0" << "print" << print << "connect_failed"
                                              << "channel closed";
        QTest::newRow("closed mid-job") << "close after 1" << "print" << print << "write_failed" << "channel closed";
        // The link reports this through the same event as a failed connection; coming after the
        // connection was made, it is answered as a write error. The 2 is set in the test below.
        QTest::newRow("write error mid-job") << "error after 1" << "print" << print << "write_failed"
                                             << "write failed (2)";
        QTest::newRow("unknown method") << "" << "listDevices" << QVariantMap() << ChannelError::kNotImplemented
                                        << "";
    }

    void errorsAnswerTheContractsPairs()
    {
        QFETCH(QString, setup);
        QFETCH(QString, method);
        QFETCH(QVariantMap, arguments);
        QFETCH(QString, code);
        QFETCH(QString, message);
        // Splitting an empty setup gives one empty word, so words[0] exists in every row.
        const QStringList words = setup.split(' ');
        if (setup == "off")
            m_bt.powered = false;
        else if (setup == "denied")
            m_bt.accessDenied = true;
        else if (words[0] == "open")
            m_bt.script.openStatus = words[1].toInt();
        else if (words[0] == "connect")
            m_bt.script.connectError = words[1].toInt();
        else if (words[0] == "write")
            m_bt.script.writeStatus = words[1].toInt();
        else if (words[0] == "close") {
            // In "close after 1" the number is the third word.
            m_bt.script.completePieces = words[2].toInt();
            m_bt.script.closeAfterQuiet = true;
        } else if (words[0] == "error") {
            m_bt.script.completePieces = words[2].toInt();
            m_bt.script.errorAfterQuiet = 2;
        }
        const auto call = start(method, arguments);
        settle(call);
        QVERIFY(call->error);
        QCOMPARE(call->error->code(), code);
        // Only the code matters for an unknown method, so its message is not compared.
        if (code != ChannelError::kNotImplemented)
            QCOMPARE(call->error->message(), message);
        QVERIFY(call->error->details().isNull());
        // Every job ended closed its channel and left nothing running.
        for (const auto &record : m_bt.records)
            QVERIFY(record->closed);
        // A failed job has to leave the channel's list as well, not just answer its caller.
        QCOMPARE(m_channel->runningJobs(), 0);
    }

    void aJobWritesPiecesOneAtATimeThenPausesAndCloses()
    {
        const auto call = start("print", {{"address", "aa-bb-cc-dd-ee-01"}, {"bytes", payload(1000)}});
        // Waits until both pieces are confirmed in full. The manual timers stand still meanwhile,
        // so the pause after the last piece cannot run out here.
        QTRY_VERIFY(!m_bt.records.isEmpty() && m_bt.records[0]->pieces.size() == 2 && !m_bt.links.isEmpty() && !m_bt.links[0]->inFlight);
        // The list of records keeps this alive, so it can still be read after the job has
        // destroyed its link.
        const LinkRecord &link = *m_bt.records[0];
        QCOMPARE(link.address, kPrinter); // the lower-case "-" form found the paired device
        QCOMPARE(link.channel, 4);        // from the serial-port record
        QCOMPARE(m_bt.queried, QStringList{kPrinter});
        QCOMPARE(link.pieces[0].size(), 512);
        // 1000 bytes are cut at 512, which leaves 488 for the last piece.
        QCOMPARE(link.pieces[1].size(), 488);
        QCOMPARE(link.pieces[0] + link.pieces[1], payload(1000));
        QVERIFY(!link.overlapping);
        // Everything written: the answer waits 0.3 s, and the channel stays open meanwhile.
        m_timers->advance(299ms);
        QCoreApplication::processEvents();
        QVERIFY(!call->done);
        QVERIFY(!link.closed);
        m_timers->advance(1ms);
        QTRY_VERIFY(call->done);
        QVERIFY(!call->error);
        QVERIFY(link.closed);
        QCOMPARE(m_bt.records.size(), 1);
        QCOMPARE(m_channel->runningJobs(), 0);
    }

    void theChannelComesFromTheRecordOrIsOne_data()
    {
        QTest::addColumn<int>("sdp");
        QTest::addColumn<int>("channel");
        QTest::newRow("record with channel 4") << int(FakeBt::Sdp::channel) << 4;
        // Without a record, or without a search, the job goes on with channel 1 and does not fail.
        QTest::newRow("no record") << int(FakeBt::Sdp::none) << 1;
        QTest::newRow("query cannot start") << int(FakeBt::Sdp::cannotStart) << 1;
    }

    void theChannelComesFromTheRecordOrIsOne()
    {
        QFETCH(int, sdp);
        QFETCH(int, channel);
        m_bt.sdp = FakeBt::Sdp(sdp);
        const auto call = start("probe", {{"address", kPrinter}});
        settle(call);
        QVERIFY(!call->error);
        QCOMPARE(m_bt.queried.size(), 1); // one query, never repeated
        QCOMPARE(m_bt.records.size(), 1);
        QCOMPARE(m_bt.records[0]->channel, channel);
        QVERIFY(m_bt.records[0]->pieces.isEmpty()); // a probe writes nothing
        QVERIFY(m_bt.records[0]->closed);
    }

    void theTimeLimitEndsAJobAndLateEventsChangeNothing()
    {
        m_bt.script.completePieces = 0; // the printer takes the first piece and goes quiet
        const auto call = start("print", {{"address", kPrinter}, {"bytes", payload(1000)}});
        QTRY_VERIFY(!m_bt.records.isEmpty() && m_bt.records[0]->pieces.size() == 1);
        const std::shared_ptr<LinkRecord> record = m_bt.records[0];
        // Good only while the job is being wound up, so it is used below before the event loop
        // runs again.
        FakeLink *link = m_bt.links[0];
        // 19999 ms and then 1 ms: the limit is 20 s exactly, counted on the manual timers.
        m_timers->advance(19999ms);
        QCoreApplication::processEvents();
        QVERIFY(!call->done);
        m_timers->advance(1ms);
        // Closed within advance() itself, before the event loop has had a turn.
        QVERIFY(record->closed);
        // The write-complete and the close that arrive after the time-out, while the job is
        // still being wound up: no second write, no second answer.
        link->events.written(512);
        link->events.closed();
        QTRY_VERIFY(call->done);
        QCOMPARE(call->error->code(), "connect_failed");
        QCOMPARE(call->error->message(), "timed out");
        // Still the first piece only: the late confirmation did not bring out the second one.
        QCOMPARE(record->pieces.size(), 1);

        // A printer that never answers the connection: the same limit.
        m_bt.script = LinkScript{};
        m_bt.script.connects = false;
        const auto off = start("probe", {{"address", kPrinter}});
        // The timers must not move before the link exists, or the waiting for a connection would
        // not be what is tested.
        QTRY_COMPARE(m_bt.records.size(), 2);
        m_timers->advance(20s);
        QTRY_VERIFY(off->done);
        QCOMPARE(off->error->message(), "timed out");
    }

    void aChannelGoingAwayAnswersItsJobs()
    {
        m_bt.script.connects = false;
        const auto call = start("probe", {{"address", kPrinter}});
        QTRY_COMPARE(m_bt.records.size(), 1);
        // Nothing else could end this job, as its timers never move. The channel has to answer it
        // while being destroyed, or the caller would wait for ever.
        m_channel.reset();
        QTRY_VERIFY(call->done);
        QCOMPARE(call->error->code(), "connect_failed");
        QVERIFY(m_bt.records[0]->closed);
    }

    void jobsRunSideBySideAndEachIsAnsweredOnce()
    {
        const auto first = start("print", {{"address", kPrinter}, {"bytes", payload(600)}});
        const auto second = start("print", {{"address", kPrinter}, {"bytes", payload(300)}});
        const auto probe = start("probe", {{"address", kPrinter}});
        QTRY_COMPARE(m_bt.records.size(), 3); // three channels open at once
        settle(first);
        settle(second);
        settle(probe);
        QVERIFY(!first->error && !second->error && !probe->error);
        QList<qsizetype> sent;
        // The records follow the order in which links were made, which need not be the order of
        // the calls, so the totals are sorted before they are compared.
        for (const auto &record : m_bt.records) {
            qsizetype bytes = 0;
            for (const QByteArray &piece : record->pieces)
                bytes += piece.size();
            sent.append(bytes);
            QVERIFY(record->closed);
        }
        std::sort(sent.begin(), sent.end());
        // The probe sends nothing, 300 bytes fit in one piece, and 600 go as 512 + 88.
        QCOMPARE(sent, (QList<qsizetype>{0, 300, 600}));
        QCOMPARE(m_channel->runningJobs(), 0);
    }

    void registeredItAnswersTheAppsClientsAndUsbHasNoEnd()
    {
        ChannelRegistry registry;
        registerPrinterBtChannel(registry, *m_channel);
        QVERIFY(registry.hasHandler("tillora/printer_bt"));
        QVERIFY(!registry.hasHandler("tillora/printer_usb"));
        // The app's own client, which reaches the channel only by name through the registry; this
        // checks both ends of the contract together.
        const BluetoothPrinting bt(&registry);
        QVERIFY(awaitTask(bt.isAvailable()));
        const QList<BondedBtDevice> devices = awaitTask(bt.bondedDevices());
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices[0].address, kPrinter);
        QVERIFY(devices[0].isLikelyPrinter());
        // The nameless device gets its address as its name here, in the client.
        QCOMPARE(devices[1].name, "AA:BB:CC:DD:EE:02");

        const UsbPrinting usb(&registry);
        for (int step = 0; step < 2; ++step) {
            try {
                if (step == 0)
                    awaitTask(usb.listDevices());
                else
                    awaitTask(usb.write("usb-1", "\x1b@"));
                // Reached only if the call returned. Every pass of the loop has to end in the
                // catch below.
                QFAIL("a USB call without a native end succeeded");
            } catch (const PrintFailure &failure) {
                // A channel nobody registered becomes an ordinary print failure, so callers need
                // no special case for it.
                QCOMPARE(failure.code(), PrintFailureCode::unavailable);
                QCOMPARE(failure.message(), "no channel");
            }
        }
    }

    void theMenuAndTheUpdater()
    {
        // Both callbacks add a title and then a text, so each message takes two entries.
        QStringList shown;
        PackageManagedUpdater updater([&](const QString &title, const QString &text) { shown << title << text; });
        int quits = 0;
        const AppMenu menu = makeRunnerMenu(
            updater, [&](const QString &title, const QString &text) { shown << title << text; }, [&] { ++quits; });
        QCOMPARE(menu.items.size(), 3);
        QCOMPARE(menu.items[0].title, "About Tillora");
        QCOMPARE(menu.items[1].title, QStringLiteral("Check for Updates\u2026"));
        QCOMPARE(menu.items[2].title, "Quit");
        menu.items[1].trigger();
        QCOMPARE(shown, (QStringList{"Check for Updates",
                                     "Tillora is updated by your system's package manager. Install updates there."}));
        shown.clear();
        menu.items[0].trigger();
        QCOMPARE(shown.size(), 2);
        // A version follows the name, so only the beginning is compared.
        QVERIFY(shown[1].startsWith("Tillora "));
        menu.items[2].trigger();
        QCOMPARE(quits, 1);
    }

    void theWindowStartsCentredAtMost1280By800_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        // Half of what is left over on each side: (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 =
        // 140.
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1080) << QRect(320, 140, 1280, 800);
        // The screen's own origin is added: 1920 + 320 = 2240, and 24 + (1056 - 800) / 2 = 152.
        QTest::newRow("second screen") << QRect(1920, 24, 1920, 1056) << QRect(2240, 152, 1280, 800);
        // Smaller than 1280 by 800 both ways, so the window takes the whole area and does not
        // reach past it.
        QTest::newRow("small screen") << QRect(0, 0, 1024, 700) << QRect(0, 0, 1024, 700);
        // An empty rectangle must not give an empty window: the full default size is used, at the
        // origin.
        QTest::newRow("no screen") << QRect() << QRect(0, 0, 1280, 800);
    }

    void theWindowStartsCentredAtMost1280By800()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(initialWindowGeometry(available), expected);
    }

    void theSystemPrintServiceDeliversTheDialogsChoice()
    {
        struct Spooled {
            QString queue;
            QByteArray pdf;
            QString name;
            int copies = 0;
        };
        QList<Spooled> spooled;
        // The callbacks hold this and confirm by reference, so changing them steers the next call.
        bool accept = true;
        bool confirm = true;
        QTemporaryDir dir;
        const QString chosenFile = dir.filePath("receipt.pdf");
        QString dialogTitle;
        // The user picks "print to file" (this machine has no print server to pick a queue of).
        QtSystemPrintService service(
            [&](const QString &queue, const QByteArray &pdf, const QString &name, int copies) {
                // Noted even when the answer is a refusal, so the list shows what was offered and
                // not what was accepted.
                spooled.append({queue, pdf, name, copies});
                return accept;
            },
            [&](QPrinter &printer) -> QCoro::Task<bool> {
                // The service has to name the document before the dialog opens, or this would be
                // empty.
                dialogTitle = printer.docName();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(chosenFile);
                printer.setPageSize(QPageSize(QPageSize::A4));
                // The printer has been set up by now even when the answer is false, so a cancelled
                // dialog leaves a file name behind that the service must not use.
                co_return confirm;
            });

        QVERIFY(awaitTask(service.printPdf("Front_Desk", "%PDF-1.4 receipt", "S-1")));
        QCOMPARE(spooled.size(), 1);
        QCOMPARE(spooled[0].queue, "Front_Desk");
        QCOMPARE(spooled[0].name, "S-1");
        QCOMPARE(spooled[0].pdf, "%PDF-1.4 receipt");
        QVERIFY(!awaitTask(service.printPdf("", "%PDF-1.4", "S-1"))); // no queue: nothing spooled
        QCOMPARE(spooled.size(), 1);
        accept = false;
        QVERIFY(!awaitTask(service.printPdf("Front_Desk", "%PDF-1.4", "S-1"))); // refused
        // Emptied so that the last check of this test covers the dialog alone.
        spooled.clear();

        QList<QSizeF> formats;
        // Stands in for the code that draws the document: it notes the full page size in points
        // and returns fixed bytes. The service should call it only once the page format is known.
        const auto layout = [&](const QPageLayout &format) {
            formats.append(format.fullRect(QPageLayout::Point).size());
            return QByteArray("%PDF-1.4 dialog");
        };
        confirm = false; // cancelled: no PDF made, nothing written or sent
        QVERIFY(!awaitTask(service.openPrintDialog(layout, "S-3")));
        QVERIFY(formats.isEmpty());
        QVERIFY(!QFile::exists(chosenFile));

        confirm = true;
        QVERIFY(awaitTask(service.openPrintDialog(layout, "S-2")));
        QCOMPARE(dialogTitle, "S-2");
        QCOMPARE(formats.size(), 1);
        // A4 is 210 by 297 mm, which rounds to 595 by 842 points.
        QCOMPARE(formats[0].toSize(), QSize(595, 842)); // the page the user picked
        QFile written(chosenFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), "%PDF-1.4 dialog");
        // Print to file writes the PDF to the chosen path and leaves the spooler out of it.
        QVERIFY(spooled.isEmpty());
    }
};

// The dialog test builds on QPrinter, which wants a GUI application object, so the main without a
// GUI would not do here.
QTEST_MAIN(TestRunner)
#include "test_runner.moc"
