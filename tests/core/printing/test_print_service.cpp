/*
 * Follows print jobs from a printer profile to the place where they end up. PrintService turns
 * receipts and test labels into pictures and sends them by network to a FakePrinter, or as a PDF
 * to a RecordingSystemPrint standing in for the system's queues and dialog. The tests then decode
 * what arrived and scan its barcode. The direct calls throw PrintFailure, while the smart call
 * picks a route from the stored default printer and puts a failure in its result.
 */
#include "await_task.h"
#include "platform/error_reporter.h"
#include "core/printing/label_renderer.h"
#include "core/printing/mono_bitmap.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_channels.h"
#include "core/printing/printer_prefs.h"
#include "core/theme/app_fonts.h"
#include "fake_printer.h"
#include "fixtures.h"
#include "platform/message_channel.h"
#include "platform/preferences.h"
#include "platform/system_print_service.h"
#include "printer_decoder.h"
#include "print_test_utils.h"
#include "recording_system_print.h"

#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using Kind = EscPosCommand::Kind;

namespace {

// The system's print service listing the one front-desk queue.
void listFrontDesk(RecordingSystemPrint &system)
{
    system.listed = {{QStringLiteral("Front_Desk"), QStringLiteral("Front desk laser")}};
}

// The starting point the tests alter. The role and autoCut keep their defaults, which make it a
// receipt printer that does not cut.
PrinterProfile networkProfile(quint16 port)
{
    PrinterProfile p;
    p.id = QStringLiteral("front");
    p.name = QStringLiteral("Front till");
    p.transport = PrinterTransportType::network;
    p.address = QStringLiteral("127.0.0.1:") + QString::number(port);
    p.paperWidthMm = 80;
    p.drawerKick = true;
    p.feedLines = 3;
    return p;
}

MonoBitmap smallBitmap()
{
    // 16 x 4 pixels of 4 bytes each, all transparent and so all paper. It serves tests that look
    // at the commands and not at the picture.
    return MonoBitmap::fromRgba(QByteArray(16 * 4 * 4, '\0'), 16, 4);
}

ReceiptData receipt()
{
    ReceiptData r = PrintService::testReceipt();
    // The test receipt's own number comes from the clock. A fixed one can be looked for in the
    // barcode, the job name and the dialog's name.
    r.receiptNumber = QStringLiteral("S-1001");
    return r;
}

// A template because the service's tasks differ in their result, nothing for a print and a list
// for the queues. The result is dropped, and a task that succeeds gives the code unknown, which
// the callers here do not expect.
template <typename T> PrintFailure failureOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const PrintFailure &failure) {
        return failure;
    }
    return PrintFailure(PrintFailureCode::unknown, QStringLiteral("no failure"));
}

} // namespace

class TestPrintService : public QObject {
    Q_OBJECT

private slots:
    // Receipts and labels are drawn as pictures, so the fonts must be there before the first test.
    void initTestCase() { loadShippedFonts(); }

    void widthsFollowTheProfile_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("dots");
        QTest::newRow("58 mm receipt") << int(PrinterRole::receipt) << 58 << 384;
        // The narrow width ends at 58 mm; 59 already gets the 576 dots of 80 mm paper.
        QTest::newRow("59 mm receipt") << int(PrinterRole::receipt) << 59 << 576;
        QTest::newRow("80 mm receipt") << int(PrinterRole::receipt) << 80 << 576;
        // Labels have no such steps: 50 mm at 8 dots each is 400.
        QTest::newRow("50 mm label") << int(PrinterRole::label) << 50 << 400;
    }

    void widthsFollowTheProfile()
    {
        QFETCH(int, role);
        QFETCH(int, paper);
        QFETCH(int, dots);
        PrinterProfile p = networkProfile(9100);
        p.role = PrinterRole(role);
        p.paperWidthMm = paper;
        QCOMPARE(PrintService::printerDots(p), dots);
    }

    void receiptJobsHoldTheirCommandsInOrder_data()
    {
        QTest::addColumn<bool>("drawerKick");
        QTest::addColumn<bool>("openDrawer");
        QTest::addColumn<bool>("autoCut");
        QTest::addColumn<int>("feed");
        QTest::addColumn<QList<Kind>>("kinds");
        // The pulse needs both the profile's drawerKick and the caller's openDrawer, and comes
        // before the picture, so the drawer need not wait for the printing.
        QTest::newRow("drawer opened") << true << true << false << 3
                                       << QList<Kind>{Kind::Init, Kind::AlignLeft, Kind::DrawerPulse, Kind::Raster,
                                                      Kind::Feed};
        QTest::newRow("drawer not asked") << true << false << false << 3
                                          << QList<Kind>{Kind::Init, Kind::AlignLeft, Kind::Raster, Kind::Feed};
        // Asking for the drawer has no effect when the profile has none. A feed of 0 leaves no
        // Feed command at all, and autoCut adds the cut at the end.
        QTest::newRow("no drawer") << false << true << true << 0
                                   << QList<Kind>{Kind::Init, Kind::AlignLeft, Kind::Raster, Kind::CutPartial};
    }

    void receiptJobsHoldTheirCommandsInOrder()
    {
        QFETCH(bool, drawerKick);
        QFETCH(bool, openDrawer);
        QFETCH(bool, autoCut);
        QFETCH(int, feed);
        QFETCH(QList<Kind>, kinds);
        PrinterProfile p = networkProfile(9100);
        p.drawerKick = drawerKick;
        p.autoCut = autoCut;
        p.feedLines = feed;
        const EscPosJob job = decodeEscPos(PrintService::buildReceiptJob(p, smallBitmap(), openDrawer));
        QVERIFY(job.error.isEmpty());
        QCOMPARE(job.kinds(), kinds);
    }

    void aReceiptReachesTheNetworkPrinterAsAPicture()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        // A network job uses neither preferences nor the system's print service, so the service
        // works with all its arguments null.
        PrintService service(nullptr, nullptr, nullptr);
        PrinterProfile p = networkProfile(printer.port());
        p.paperWidthMm = 58;
        awaitTask(service.printReceiptTo(p, receipt(), QStringLiteral("en"), true));
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].ended);
        const EscPosJob job = decodeEscPos(printer.jobs()[0].bytes);
        QVERIFY2(job.error.isEmpty(), qPrintable(job.error));
        // Only the start and the end are fixed, as the number of raster commands between them
        // depends on how long the receipt is.
        QCOMPARE(job.kinds().mid(0, 3), QList<Kind>({Kind::Init, Kind::AlignLeft, Kind::DrawerPulse}));
        QCOMPARE(job.kinds().last(), Kind::Feed);
        QCOMPARE(job.rasterBytesPerRow(), 48);
        // The picture the printer got carries the receipt's number as a barcode.
        const int rows = job.rasterRows();
        const QByteArray data = job.rasterData();
        QImage picture(384, rows, QImage::Format_Grayscale8);
        // Unpacks the rows of 48 bytes, where a set bit is a dot. Pixel 10, for instance, is in
        // byte 1 under the mask 20 hex.
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 384; ++x)
                picture.scanLine(y)[x] = (uchar(data[y * 48 + x / 8]) & (0x80 >> (x % 8))) ? 0 : 255;
        QCOMPARE(readBarcode(picture), QStringLiteral("S-1001"));
    }

    void badProfilesFailBeforeAnyConnection_data()
    {
        QTest::addColumn<int>("transport");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        // The underscore makes the host name invalid. Nothing is contacted: a failed attempt would
        // have given connectFailed, not invalidProfile.
        QTest::newRow("bad address") << int(PrinterTransportType::network) << "printer_1:9100"
                                     << "bad address printer_1:9100";
        // A label is a stream of printer commands, and a system queue takes only PDFs here.
        QTest::newRow("system raw") << int(PrinterTransportType::system) << "Front_Desk"
                                    << "system transport has no raw pipe";
    }

    void badProfilesFailBeforeAnyConnection()
    {
        QFETCH(int, transport);
        QFETCH(QString, address);
        QFETCH(QString, message);
        PrintService service(nullptr, nullptr, nullptr);
        PrinterProfile p = networkProfile(9100);
        // A label profile, because a receipt on the system transport is a valid combination and
        // would go out as a PDF.
        p.role = PrinterRole::label;
        p.paperWidthMm = 50;
        p.labelHeightMm = 30;
        p.transport = PrinterTransportType(transport);
        p.address = address;
        const PrintFailure failure = failureOf(service.printTestTo(p, QStringLiteral("en")));
        QCOMPARE(failure.code(), PrintFailureCode::invalidProfile);
        QCOMPARE(failure.message(), message);
    }

    void systemReceiptsGoToTheQueueAsAPdf()
    {
        RecordingSystemPrint system;
        listFrontDesk(system);
        PrintService service(nullptr, &system, nullptr);
        PrinterProfile p = networkProfile(9100);
        p.transport = PrinterTransportType::system;
        p.address = QStringLiteral("Front_Desk");
        // The drawer is asked for, yet the queue gets a PDF only, with the receipt number as its
        // name.
        awaitTask(service.printReceiptTo(p, receipt(), QStringLiteral("en"), true));
        QCOMPARE(system.jobs.size(), 1);
        QCOMPARE(system.jobs[0].queue, "Front_Desk");
        QCOMPARE(system.jobs[0].name, "S-1001");
        QVERIFY(system.jobs[0].pdf.startsWith("%PDF-"));
        // PDF sizes are in points, 72 to the inch: 80 mm / 25.4 x 72 = 226.77. The height is left
        // open because it follows the receipt's length.
        QVERIFY(system.jobs[0].pdf.contains("/MediaBox [0 0 226.77 "));
        // A queue that turns the job down must end in a failure, so a lost receipt does not pass
        // for a printed one.
        system.accept = false;
        const PrintFailure refused = failureOf(service.printReceiptTo(p, receipt(), QStringLiteral("en")));
        QCOMPARE(refused.code(), PrintFailureCode::writeFailed);
        QCOMPARE(refused.message(), "spooler refused");
        // Without a system print service both printing and listing fail as unavailable; an empty
        // list would look like a computer without printers.
        PrintService noSystem(nullptr, nullptr, nullptr);
        QCOMPARE(failureOf(noSystem.printReceiptTo(p, receipt(), QStringLiteral("en"))).code(),
                 PrintFailureCode::unavailable);
        // The wizard's system picker lists the queues; without a print service it says why.
        const QList<SystemPrintService::Printer> listed = awaitTask(service.systemPrinters());
        QCOMPARE(listed, (QList<SystemPrintService::Printer>{{"Front_Desk", "Front desk laser"}}));
        QCOMPARE(failureOf(noSystem.systemPrinters()).code(), PrintFailureCode::unavailable);
    }

    void testPages()
    {
        // Local time keeps the expected date text the same in every time zone.
        ManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 7, 5, 123), Qt::LocalTime));
        const ReceiptData test = PrintService::testReceipt();
        // The milliseconds since the epoch depend on the time zone, so the expected number is
        // worked out from the clock and not written down. It is their last five digits, without
        // leading zeros.
        QCOMPARE(test.receiptNumber, "TEST-" + QString::number(clock.now().toMSecsSinceEpoch() % 100000));
        QCOMPARE(test.dateText, "2026-03-04 09:07");
        QCOMPARE(test.shopName, "Tillora");
        QCOMPARE(test.items.size(), 1);
        QCOMPARE(test.total, 10.0);

        FakePrinter printer;
        QVERIFY(printer.listen());
        PrintService service(nullptr, nullptr, nullptr);
        PrinterProfile label = networkProfile(printer.port());
        label.role = PrinterRole::label;
        label.paperWidthMm = 50;
        label.labelHeightMm = 30;
        awaitTask(service.printTestTo(label, QStringLiteral("en")));
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].ended);
        // The label role alone switches the job to TSPL, although the profile started out as a
        // receipt printer's.
        const TsplJob job = decodeTspl(printer.jobs()[0].bytes);
        QVERIFY2(job.error.isEmpty(), qPrintable(job.error));
        QCOMPARE(job.lines.first(), "SIZE 50 mm,30 mm");
        QCOMPARE(job.lines.at(5), "BITMAP 0,0,50,240,0");
        QImage picture(400, 240, QImage::Format_Grayscale8);
        // Label bits are inverted compared with receipts, so here a set bit is paper and becomes
        // 255.
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 400; ++x)
                picture.scanLine(y)[x] = (uchar(job.bitmapData[y * 50 + x / 8]) & (0x80 >> (x % 8))) ? 255 : 0;
        QCOMPARE(readBarcode(picture), QStringLiteral("2000000000015"));
        QCOMPARE(readBarcodeFormat(picture), QStringLiteral("EAN-13"));
    }

    // One service goes through the routes in turn, and the steps build on each other: the stored
    // profiles, the default printer and the list of reports carry over. Moving a step changes what
    // the later ones see.
    void smartPrintingPicksTheRoute()
    {
        Preferences store;
        PrinterPrefs prefs(store);
        RecordingSystemPrint system;
        listFrontDesk(system);
        PrintService service(&prefs, &system, nullptr);
        QStringList reports;
        ErrorReporter::setObserver([&](const QString &error, const QString &) { reports.append(error); });

        // No default: the dialog, for the same receipt.
        ReceiptPrintResult result = awaitTask(service.printReceiptSmart(receipt(), QStringLiteral("en"), true));
        QCOMPARE(result.route, ReceiptPrintRoute::systemDialog);
        QCOMPARE(system.dialogs, QStringList{"S-1001"});
        QVERIFY(system.dialogPdf.contains("/MediaBox [0 0 595")); // the A4 page the dialog handed over

        // A default id naming a label printer counts as none.
        PrinterProfile label = networkProfile(9100);
        label.id = QStringLiteral("lbl");
        label.role = PrinterRole::label;
        prefs.saveProfile(label);
        // The id exists, but its profile has the wrong role for receipts. The dialog must open
        // again, since a label printer can't read a receipt job.
        prefs.setDefaultPrinter(PrinterRole::receipt, QStringLiteral("lbl"));
        result = awaitTask(service.printReceiptSmart(receipt(), QStringLiteral("en")));
        QCOMPARE(result.route, ReceiptPrintRoute::systemDialog);

        // The default printer is off: reported, never thrown.
        FakePrinter printer;
        QVERIFY(printer.listen());
        const PrinterProfile front = networkProfile(printer.port());
        prefs.saveProfile(front);
        prefs.setDefaultPrinter(PrinterRole::receipt, front.id);
        // The printer still accepts here. This success shows that the failure after refuse() comes
        // from the connection and not from the profile.
        result = awaitTask(service.printReceiptSmart(receipt(), QStringLiteral("en"), true));
        QCOMPARE(result.route, ReceiptPrintRoute::direct);
        QCOMPARE(result.profile->id, front.id);
        printer.refuse();
        result = awaitTask(service.printReceiptSmart(receipt(), QStringLiteral("en"), true));
        QCOMPARE(result.route, ReceiptPrintRoute::directFailed);
        QCOMPARE(result.failure->code(), PrintFailureCode::connectFailed);
        // Just the one failed print was reported. Opening the dialog and printing directly are
        // normal outcomes and add nothing.
        QCOMPARE(reports.size(), 1);

        // Anything else that fails becomes unknown with no message.
        service.setRasteriser([](const ReceiptData &, const QString &, int) -> ReceiptRaster {
            throw std::runtime_error("out of memory");
        });
        result = awaitTask(service.printReceiptSmart(receipt(), QStringLiteral("en")));
        QCOMPARE(result.route, ReceiptPrintRoute::directFailed);
        // The default printer still refuses connections, yet the code is not connectFailed: the
        // picture is made first, and its error ends the job before any connection.
        QCOMPARE(result.failure->code(), PrintFailureCode::unknown);
        QVERIFY(result.failure->message().isEmpty());
        // The observer refers to reports, a local that ends with this function, so it is taken
        // away here.
        ErrorReporter::setObserver({});
    }
};

// Drawing receipts and labels with fonts needs the GUI application that QTEST_MAIN creates.
QTEST_MAIN(TestPrintService)
#include "test_print_service.moc"
