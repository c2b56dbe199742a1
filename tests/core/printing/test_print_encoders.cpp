/*
 * Checks the bytes sent to receipt and label printers, from pixels to finished jobs. MonoBitmap
 * turns RGBA pixels into packed rows of bits; EscPosEncoder and TsplEncoder wrap those rows in
 * printer commands and hand over the job with build(). Small cases are compared byte by byte.
 * Whole jobs go through a decoder as well, which must find the commands in the order they were
 * added and the picture unchanged.
 */
#include "core/printing/escpos_encoder.h"
#include "core/printing/mono_bitmap.h"
#include "printer_decoder.h"

#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;
using Kind = EscPosCommand::Kind;

namespace {

// Four bytes a pixel in the order red, green, blue, alpha, the layout fromRgba reads.
QByteArray pixels(int count, int r, int g, int b, int a)
{
    QByteArray rgba;
    for (int i = 0; i < count; ++i)
        rgba.append(char(r)).append(char(g)).append(char(b)).append(char(a));
    return rgba;
}

// A picture with a diagonal and a filled first column, so rows and bit order both show.
MonoBitmap pattern(int width, int height)
{
    QByteArray rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The remainder brings the diagonal back to the left edge when the picture is taller
            // than wide, so every row of a long picture still has a predictable pattern.
            const bool black = x == 0 || x == y % width;
            rgba.append(pixels(1, black ? 0 : 255, black ? 0 : 255, black ? 0 : 255, 255));
        }
    }
    return MonoBitmap::fromRgba(rgba, width, height);
}

} // namespace

class TestPrintEncoders : public QObject {
    Q_OBJECT

private slots:
    void blackIsDecidedPerPixel_data()
    {
        QTest::addColumn<QByteArray>("rgba");
        QTest::addColumn<bool>("black");
        QTest::newRow("opaque black") << pixels(1, 0, 0, 0, 255) << true;
        // Pixels are laid over white first, so a fully transparent one is paper whatever its
        // colour.
        QTest::newRow("transparent black") << pixels(1, 0, 0, 0, 0) << false;
        // 159 and 160 sit on both sides of the threshold: a grey below 160 prints, 160 itself
        // stays paper.
        QTest::newRow("grey 159") << pixels(1, 159, 159, 159, 255) << true;
        QTest::newRow("grey 160") << pixels(1, 160, 160, 160, 255) << false;
        QTest::newRow("pure blue") << pixels(1, 0, 0, 255, 255) << true;
        QTest::newRow("pure yellow") << pixels(1, 255, 255, 0, 255) << false;
        // Half-covered black over white: 127.5 grey.
        QTest::newRow("half black") << pixels(1, 0, 0, 0, 128) << true;
        // A quarter of black over white leaves a grey of 191, above the threshold.
        QTest::newRow("a quarter black") << pixels(1, 0, 0, 0, 64) << false;
    }

    void blackIsDecidedPerPixel()
    {
        QFETCH(QByteArray, rgba);
        QFETCH(bool, black);
        const MonoBitmap bitmap = MonoBitmap::fromRgba(rgba, 1, 1);
        QCOMPARE(bitmap.bytes().size(), 1);
        // The single pixel lands in the highest bit and the other seven stay 0.
        QCOMPARE(quint8(bitmap.bytes()[0]), black ? 0x80 : 0x00);
    }

    void packsRowsMostSignificantBitFirst()
    {
        // Ten pixels fill one byte and two bits of the next. The remaining six bits are padding
        // and stay 0, giving FF C0.
        QCOMPARE(MonoBitmap::fromRgba(pixels(10, 0, 0, 0, 255), 10, 1).bytes(), QByteArray("\xFF\xC0"));
        // Extra bytes are ignored.
        QCOMPARE(MonoBitmap::fromRgba(pixels(11, 0, 0, 0, 255), 10, 1).bytes(), QByteArray("\xFF\xC0"));
        const MonoBitmap p = pattern(9, 3);
        // Nine pixels take two bytes a row. The rows have dots at x 0, at 0 and 1, and at 0 and 2:
        // 80, C0 and A0. The length is given because the text holds zero bytes, at which
        // QByteArray would otherwise stop.
        QCOMPARE(p.bytes(), QByteArray("\x80\x00\xC0\x00\xA0\x00", 6));
    }

    void aShortBufferNamesBothSizes()
    {
        try {
            // Ten pixels need 40 bytes; one is taken off.
            MonoBitmap::fromRgba(pixels(10, 0, 0, 0, 255).chopped(1), 10, 1);
            QFAIL("no error");
        } catch (const std::invalid_argument &error) {
            QCOMPARE(QString::fromUtf8(error.what()), "rgba buffer is 39 bytes, need 40");
        }
    }

    void slicesShareTheBuffer()
    {
        const MonoBitmap p = pattern(16, 600);
        const MonoBitmap last = p.slice(512);
        // A slice holds at most 256 rows: from row 512 of 600 only 88 are left, while slice(0)
        // stops at 256.
        QCOMPARE(last.height(), 88);
        QCOMPARE(p.slice(0).height(), 256);
        // Equal addresses prove that no rows were copied. Sixteen pixels are 2 bytes, so row 512
        // starts 1024 bytes in.
        QCOMPARE(last.bytes().constData(), p.bytes().constData() + 512 * 2);
        QCOMPARE(p.invertedBytes().left(2), QByteArray("\x7F\xFF"));
    }

    void rasterSplitsIntoCommandsOf256Rows()
    {
        const MonoBitmap bitmap = pattern(576, 600);
        EscPosEncoder encoder;
        encoder.raster(bitmap);
        const QByteArray job = encoder.build();
        const qsizetype rowBytes = 72;
        // After the four command bytes come the bytes per row and the row count, low byte first:
        // 48 00 is 72 and 00 01 is 256. The third command has 58 00, the remaining 88 rows.
        QCOMPARE(job.left(8), QByteArray("\x1D\x76\x30\x00\x48\x00\x00\x01", 8));
        QCOMPARE(job.mid(8 + 256 * rowBytes, 8), QByteArray("\x1D\x76\x30\x00\x48\x00\x00\x01", 8));
        QCOMPARE(job.mid(16 + 512 * rowBytes, 8), QByteArray("\x1D\x76\x30\x00\x48\x00\x58\x00", 8));
        // Three headers of 8 bytes and 600 rows of 72 make 43224 bytes.
        QCOMPARE(job.size(), 24 + 600 * rowBytes);
        const EscPosJob decoded = decodeEscPos(job);
        QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
        QCOMPARE(decoded.rasterRows(), 600);
        QCOMPARE(decoded.rasterData(), bitmap.bytes().toByteArray());

        EscPosEncoder empty;
        // A picture without width or height adds nothing, not even a header.
        empty.raster(MonoBitmap::fromRgba({}, 0, 5));
        empty.raster(MonoBitmap::fromRgba({}, 5, 0));
        QVERIFY(empty.build().isEmpty());
    }

    void fixedCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("init") << 0 << 0 << QByteArray("\x1B\x40");
        QTest::newRow("align left") << 1 << 0 << QByteArray("\x1B\x61\x00", 3);
        QTest::newRow("drawer") << 2 << 0 << QByteArray("\x1B\x70\x00\x19\xFA", 5);
        QTest::newRow("cut") << 3 << 0 << QByteArray("\x1D\x56\x42\x00", 4);
        // Zero and negative feeds send nothing. The count is a single byte, so 300 is held at 255
        // and does not wrap round to 44.
        QTest::newRow("feed 0") << 4 << 0 << QByteArray();
        QTest::newRow("feed -3") << 4 << -3 << QByteArray();
        QTest::newRow("feed 1") << 4 << 1 << QByteArray("\x1B\x64\x01");
        QTest::newRow("feed 255") << 4 << 255 << QByteArray("\x1B\x64\xFF");
        QTest::newRow("feed 300") << 4 << 300 << QByteArray("\x1B\x64\xFF");
    }

    void fixedCommands()
    {
        QFETCH(int, command);
        QFETCH(int, argument);
        QFETCH(QByteArray, bytes);
        EscPosEncoder encoder;
        // The numbers match the first column of the table; the feed rows use 4 and land in
        // default.
        switch (command) {
        case 0: encoder.init(); break;
        case 1: encoder.alignLeft(); break;
        case 2: encoder.drawerPulse(); break;
        case 3: encoder.cutPartial(); break;
        default: encoder.feed(argument); break;
        }
        QCOMPARE(encoder.build(), bytes);
    }

    void aReceiptJobDecodesBack()
    {
        EscPosEncoder encoder;
        encoder.init();
        encoder.alignLeft();
        encoder.drawerPulse();
        encoder.raster(pattern(384, 300));
        encoder.feed(3);
        encoder.cutPartial();
        const EscPosJob job = decodeEscPos(encoder.build());
        QVERIFY2(job.error.isEmpty(), qPrintable(job.error));
        // 300 rows need two raster commands, 256 and 44, which puts the feed at index 5.
        QCOMPARE(job.kinds(), QList<Kind>({Kind::Init, Kind::AlignLeft, Kind::DrawerPulse, Kind::Raster, Kind::Raster,
                                           Kind::Feed, Kind::CutPartial}));
        QCOMPARE(job.commands[2].a, 0);
        QCOMPARE(job.commands[2].b, 25);
        QCOMPARE(job.commands[2].c, 250);
        QCOMPARE(job.rasterBytesPerRow(), 48);
        QCOMPARE(job.rasterRows(), 300);
        QCOMPARE(job.commands[5].a, 3);
        // Text sent as printer text would not decode.
        QVERIFY(!decodeEscPos(encoder.build() + "Total 5.00").error.isEmpty());
    }

    void aLabelJobDecodesBack()
    {
        const MonoBitmap bitmap = pattern(320, 240);
        TsplEncoder encoder;
        // The height comes first here, the width second, while SIZE prints the width first.
        encoder.setup(30, 40);
        encoder.cls();
        encoder.bitmap(bitmap);
        encoder.print();
        const QByteArray bytes = encoder.build();
        // 320 dots are 40 bytes a row, the unit of BITMAP's width; its height of 240 stays in
        // dots.
        QVERIFY(bytes.startsWith("SIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDENSITY 8\r\nDIRECTION 1\r\nCLS\r\n"
                                 "BITMAP 0,0,40,240,0,"));
        QVERIFY(bytes.endsWith("\r\nPRINT 1,1\r\n"));
        const TsplJob job = decodeTspl(bytes);
        QVERIFY2(job.error.isEmpty(), qPrintable(job.error));
        QCOMPARE(job.lines, QStringList({"SIZE 40 mm,30 mm", "GAP 2 mm,0 mm", "DENSITY 8", "DIRECTION 1", "CLS",
                                         "BITMAP 0,0,40,240,0", "PRINT 1,1"}));
        // Sent inverted: a dot is a 0 bit.
        QCOMPARE(job.bitmapData, bitmap.invertedBytes());
        QCOMPARE(quint8(job.bitmapData[0]), 0x7F); // row 0: a dot at x 0 only
    }
};

// Only bytes are handled here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestPrintEncoders)
#include "test_print_encoders.moc"
