/*
 * Checks how the Bluetooth and USB wrappers turn native answers and errors into device lists,
 * booleans and PrintFailure values. A test registers a handler under the wrapper's channel name in
 * a ChannelRegistry, builds the wrapper on that registry and runs its task to the end with
 * awaitTask. FakeEnd plays the native side and logs what it was asked, which lets a test check the
 * order of calls, while failureOf turns a thrown failure into a value to compare. Registry and
 * FakeEnd are locals that have to outlive the calls made through them.
 */
#include "await_task.h"
#include "core/printing/print_failure.h"
#include "core/printing/printer_channels.h"
#include "platform/message_channel.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A task that ends without a PrintFailure yields the code unknown with the text "no failure". Some
// rows expect unknown as well, so it is the message that exposes a failure that never came. Other
// exceptions pass through and fail the test.
template <typename T> PrintFailure failureOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const PrintFailure &failure) {
        return failure;
    }
    return PrintFailure(PrintFailureCode::unknown, QStringLiteral("no failure"));
}

// A native end that answers every call from a script and records what it was asked.
struct FakeEnd {
    // The log is never cleared, so a test compares the whole history since the FakeEnd was made.
    QStringList calls;
    // Holds the arguments of the latest call only; each call overwrites them.
    QVariantMap lastArguments;
    // Looked up at every call, so a test can swap the script after the handler is registered. By
    // default each method gets an empty QVariant.
    std::function<QVariant(const QString &)> answer = [](const QString &) { return QVariant(); };

    ChannelHandler handler()
    {
        // The lambda keeps a pointer to this FakeEnd, which must not be moved or destroyed while
        // the handler is registered. Its body never waits, so the referenced method and arguments
        // are used while the caller still holds them.
        return [this](const QString &method, const QVariantMap &arguments) -> QCoro::Task<QVariant> {
            calls.append(method);
            lastArguments = arguments;
            co_return answer(method);
        };
    }
};

} // namespace

class TestPrinterChannels : public QObject {
    Q_OBJECT

private slots:
    void nativeErrorsMapToFailures_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("expectedMessage");
        // The first two rows mean that nobody serves the call. Their own message is replaced by
        // "no channel", as the second row shows with "print".
        QTest::newRow("no end") << ChannelError::kNoHandler << "" << int(PrintFailureCode::unavailable) << "no channel";
        QTest::newRow("unknown method") << ChannelError::kNotImplemented << "print"
                                        << int(PrintFailureCode::unavailable) << "no channel";
        QTest::newRow("off") << "unavailable" << "bluetooth off" << int(PrintFailureCode::unavailable)
                             << "bluetooth off";
        QTest::newRow("denied") << "permission_denied" << "bluetooth not authorised"
                                << int(PrintFailureCode::permissionDenied) << "bluetooth not authorised";
        QTest::newRow("not found") << "not_found" << "bad address: x" << int(PrintFailureCode::notFound)
                                   << "bad address: x";
        QTest::newRow("connect") << "connect_failed" << "timed out" << int(PrintFailureCode::connectFailed)
                                 << "timed out";
        QTest::newRow("write") << "write_failed" << "channel closed" << int(PrintFailureCode::writeFailed)
                               << "channel closed";
        // A code outside the known set becomes unknown, and when there is no message the code
        // itself is shown instead.
        QTest::newRow("other, no message") << "busy" << "" << int(PrintFailureCode::unknown) << "busy";
        QTest::newRow("native failure") << ChannelError::kNativeFailure << "boom" << int(PrintFailureCode::unknown)
                                        << "boom";
    }

    void nativeErrorsMapToFailures()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(int, expected);
        QFETCH(QString, expectedMessage);
        ChannelRegistry registry;
        // For this row the error is not thrown by the test: the registry is left empty and has to
        // raise it itself.
        if (code != ChannelError::kNoHandler) {
            registry.setHandler(BluetoothPrinting::kChannel,
                                [code, message](const QString &, const QVariantMap &) -> QCoro::Task<QVariant> {
                                    throw ChannelError(code, message);
                                    // Never reached, but the co_return makes the lambda a
                                    // coroutine. Without it the exception would leave the handler
                                    // call directly instead of travelling through the task.
                                    co_return QVariant();
                                });
        }
        const BluetoothPrinting printing(&registry);
        // Each row is tried on all three operations, since they have to translate errors alike.
        for (int call = 0; call < 3; ++call) {
            const PrintFailure failure = call == 0   ? failureOf(printing.bondedDevices())
                                         : call == 1 ? failureOf(printing.probe(QStringLiteral("AA:BB")))
                                                     : failureOf(printing.write(QStringLiteral("AA:BB"), "x"));
            QCOMPARE(int(failure.code()), expected);
            QCOMPARE(failure.message(), expectedMessage);
        }
        // The two questions never fail.
        QCOMPARE(awaitTask(printing.isAvailable()), false);
        QCOMPARE(awaitTask(printing.ensurePermission()), false);
    }

    void usbWithoutANativeEndIsUnavailable()
    {
        ChannelRegistry registry;
        const UsbPrinting usb(&registry);
        // The registry has no handler at all, so both operations must end in the same failure as
        // the "no end" row.
        for (const PrintFailure &failure : {failureOf(usb.listDevices()), failureOf(usb.write("usb-1", "x"))}) {
            QCOMPARE(failure.code(), PrintFailureCode::unavailable);
            QCOMPARE(failure.message(), "no channel");
        }
    }

    void devicesAreReadLeniently()
    {
        ChannelRegistry registry;
        FakeEnd bt;
        bt.answer = [](const QString &method) -> QVariant {
            if (method != "bondedDevices")
                return {};
            // Two of the five elements survive. The second has no name, so its address stands in,
            // and its class given as text reads as 0. A missing address, an empty one and an
            // element that is not a map are dropped without failing the list.
            return QVariantList{
                QVariantMap{{"name", "TM-P20"}, {"address", "00:11:22:33:44:55"}, {"deviceClass", 0x680},
                            {"majorClass", 0x600}, {"spp", true}},
                QVariantMap{{"name", ""}, {"address", "AA:BB:CC:DD:EE:FF"}, {"deviceClass", "x"}},
                QVariantMap{{"name", "No address"}},
                QVariantMap{{"name", "Empty"}, {"address", ""}},
                QString("not a map"),
            };
        };
        registry.setHandler(BluetoothPrinting::kChannel, bt.handler());
        // The temporary wrapper lives until the end of the full expression, so it is still there
        // while awaitTask runs.
        const auto devices = awaitTask(BluetoothPrinting(&registry).bondedDevices());
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices[0], (BondedBtDevice{"TM-P20", "00:11:22:33:44:55", 0x680, 0x600, true}));
        QCOMPARE(devices[1], (BondedBtDevice{"AA:BB:CC:DD:EE:FF", "AA:BB:CC:DD:EE:FF", 0, 0, false}));
        // No answer at all is no devices.
        bt.answer = [](const QString &) { return QVariant(); };
        QVERIFY(awaitTask(BluetoothPrinting(&registry).bondedDevices()).isEmpty());

        FakeEnd usbEnd;
        usbEnd.answer = [](const QString &) -> QVariant {
            // Three of the four survive: only the device name that is not text is dropped. An
            // empty device name is kept here, unlike an empty Bluetooth address.
            return QVariantList{
                QVariantMap{{"deviceName", "/dev/a"}, {"label", "Keyboard"}},
                QVariantMap{{"deviceName", 5}},
                QVariantMap{{"deviceName", ""}, {"vendorId", 0x4b8}},
                QVariantMap{{"deviceName", "/dev/c"}, {"label", ""}, {"isPrinterClass", true}, {"productId", 0x202}},
            };
        };
        registry.setHandler(UsbPrinting::kChannel, usbEnd.handler());
        const auto usb = awaitTask(UsbPrinting(&registry).listDevices());
        QCOMPARE(usb.size(), 3);
        // The printer-class device was listed last but comes first, and the other two keep their
        // order. Its empty label is filled from the device name.
        QCOMPARE(usb[0], (UsbPrinterDevice{"/dev/c", "/dev/c", 0, 0x202, true}));
        QCOMPARE(usb[1].label, "Keyboard");
        QCOMPARE(usb[2], (UsbPrinterDevice{"", "", 0x4b8, 0, false}));
    }

    void likelyPrinters_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("deviceClass");
        QTest::addColumn<bool>("spp");
        QTest::addColumn<bool>("printer");
        // In the Bluetooth class, 0x680 is the imaging group 0x600 plus the printer bit 0x80;
        // 0x620 carries the camera bit 0x20 instead.
        QTest::newRow("imaging printer") << 0x600 << 0x680 << false << true;
        QTest::newRow("imaging, not a printer") << 0x600 << 0x620 << false << false;
        // A serial port alone does not make a phone a likely printer; it only decides for the
        // uncategorised class 0x1F00 below.
        QTest::newRow("phone with serial port") << 0x200 << 0x20C << true << false;
        // Class 0 is also what bondedDevices gives when the class is missing or unreadable, so
        // such a device still counts as a likely printer.
        QTest::newRow("unknown class") << 0 << 0 << false << true;
        QTest::newRow("uncategorised") << 0x1F00 << 0x1F00 << false << false;
        QTest::newRow("uncategorised with serial port") << 0x1F00 << 0x1F00 << true << true;
    }

    void likelyPrinters()
    {
        QFETCH(int, major);
        QFETCH(int, deviceClass);
        QFETCH(bool, spp);
        QFETCH(bool, printer);
        // The braces take the device class before the major class, the other way round from the
        // test's columns.
        QCOMPARE((BondedBtDevice{"p", "AA", deviceClass, major, spp}).isLikelyPrinter(), printer);
    }

    void bluetoothSendAsksPermissionFirst()
    {
        ChannelRegistry registry;
        FakeEnd bt;
        bool allowed = false;
        // Captured by reference, so setting allowed later changes the answers of the handler
        // already registered.
        bt.answer = [&](const QString &method) -> QVariant {
            if (method == "ensurePermission")
                return allowed;
            return {};
        };
        registry.setHandler(BluetoothPrinting::kChannel, bt.handler());
        BluetoothPrinterTransport refused(QStringLiteral("AA:BB"), BluetoothPrinting(&registry));
        const PrintFailure failure = failureOf(refused.send("job"));
        QCOMPARE(failure.code(), PrintFailureCode::permissionDenied);
        QVERIFY(failure.message().isEmpty());
        // After a refusal nothing more is called: the job never reaches "print".
        QCOMPARE(bt.calls, QStringList{"ensurePermission"});

        allowed = true;
        BluetoothPrinterTransport granted(QStringLiteral("AA:BB"), BluetoothPrinting(&registry));
        awaitTask(granted.send("job"));
        // The first entry is left from the refused attempt. The second transport asks again before
        // printing.
        QCOMPARE(bt.calls, QStringList({"ensurePermission", "ensurePermission", "print"}));
        QCOMPARE(bt.lastArguments.value("address").toString(), "AA:BB");
        QCOMPARE(bt.lastArguments.value("bytes").toByteArray(), QByteArray("job"));
    }
};

// Nothing here draws, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPrinterChannels)
#include "test_printer_channels.moc"
