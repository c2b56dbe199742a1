/*
 * Checks the barcode scanner from decoding pixels up to the QML overlay. The overlay state is
 * driven by a fake camera and a hand-moved clock, which makes the choice of code, the repeat
 * windows, pausing and error texts exact to the millisecond. Decoding is tested on images drawn
 * with ZXing's own writer, and the real scanner is fed such images without a camera. The last test
 * opens the overlay in a window and follows the fake camera through start, error, detection and
 * stop.
 */
#include "core/scanning/barcode_scanner_overlay_state.h"
#include "core/theme/app_motion.h"
#include "fake_camera_scanner.h"
#include "fixtures.h"
#include "platform/motion_settings.h"
#include "platform/qt_camera_scanner.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Format = ScannedBarcodeFormat;

// A camera frame with the code printed on it, as a shop label would be seen.
QImage frameWith(ZXing::BarcodeFormat format, const QString &text, QSize size = QSize(1280, 720))
{
    // The margin leaves the blank zone on both sides that a reader needs to find the ends of a
    // code. Width and height are requests, so the code below uses the size the matrix really has.
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(format).setMargin(10).encode(text.toStdWString(), 600, 200);
    QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            code.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    // readsEveryFrameLayout rewrites these pixels as 32-bit QRgb values, so the frame has to stay
    // in a 32-bit format.
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(QColor(180, 170, 160));
    QPainter painter(&frame);
    // Centres the code: one of 600 x 200 in a 1280 x 720 frame starts at (340, 260).
    painter.drawImage(QPoint((size.width() - code.width()) / 2, (size.height() - code.height()) / 2), code);
    return frame;
}

// An overlay state wired to a fake camera, a clock and a list of the codes it passed on. The clock
// and the signal handler capture this, so a Rig must stay where it was built.
struct Rig {
    // The time the state sees, in microseconds. It stands still unless read() or a test moves it.
    qint64 micros = 1'000'000'000;
    // Owned by the state; this pointer is for feeding the camera and is valid as long as the state
    // lives.
    FakeCameraScanner *camera = nullptr;
    std::unique_ptr<BarcodeScannerOverlayState> state;
    QStringList accepted;

    Rig()
    {
        auto owned = std::make_unique<FakeCameraScanner>();
        // Has to be taken before the move below, which leaves owned empty.
        camera = owned.get();
        state = std::make_unique<BarcodeScannerOverlayState>(std::move(owned), [this] { return micros; });
        QObject::connect(state.get(), &BarcodeScannerOverlayState::detected,
                         [this](const QString &code) { accepted.append(code); });
    }
    // The time moves on first and the code is fed afterwards, so afterMs is the gap since the
    // previous read, whether or not that one was accepted.
    void read(const QString &code, int afterMs)
    {
        micros += qint64(afterMs) * 1000;
        camera->feed({{Format::Ean13, code}});
    }
};

} // namespace

// Lets the list be used as a test data column and be taken out of a recorded signal argument.
Q_DECLARE_METATYPE(QList<ScannedBarcode>)

class TestBarcodeScannerOverlay : public QObject {
    Q_OBJECT

private slots:
    void choosesTheRetailCode_data()
    {
        QTest::addColumn<QList<ScannedBarcode>>("barcodes");
        QTest::addColumn<QString>("chosen"); // "" : nothing passed on
        // The QR code comes first but is passed over: retail codes win over the order in the list.
        QTest::newRow("QR and EAN-13") << QList<ScannedBarcode>{{Format::QrCode, "https://x"}, {Format::Ean13, "4006381333931"}}
                                       << "4006381333931";
        QTest::newRow("Code 128 first, UPC-A second")
            << QList<ScannedBarcode>{{Format::Code128, "ABC-123"}, {Format::UpcA, "036000291452"}} << "036000291452";
        QTest::newRow("EAN-13 without a value") << QList<ScannedBarcode>{{Format::Ean13, ""}} << "";
        // QR and Data Matrix codes are not passed on even when there is nothing else in the
        // picture.
        QTest::newRow("only a QR code") << QList<ScannedBarcode>{{Format::QrCode, "x"}, {Format::DataMatrix, "y"}} << "";
        // Without a retail code, the first usable code in the list is taken.
        QTest::newRow("first of the other group")
            << QList<ScannedBarcode>{{Format::Code39, "CODE39"}, {Format::Code93, "C93"}} << "CODE39";
        // An empty retail value does not block the fallback to Code 128, whose text is passed on
        // as read, spaces included.
        QTest::newRow("empty retail value skipped")
            << QList<ScannedBarcode>{{Format::Ean8, ""}, {Format::Code128, " raw "}} << " raw ";
        QTest::newRow("nothing") << QList<ScannedBarcode>{} << "";
    }

    void choosesTheRetailCode()
    {
        QFETCH(QList<ScannedBarcode>, barcodes);
        QFETCH(QString, chosen);
        // A new rig for each row, so a code accepted in one row cannot hold back the next through
        // the repeat windows.
        Rig rig;
        rig.camera->feed(barcodes);
        // An empty "chosen" means that no signal came at all, which differs from a signal carrying
        // an empty code.
        QCOMPARE(rig.accepted, chosen.isEmpty() ? QStringList{} : QStringList{chosen});
    }

    // (after ms, code) reads in order, and what is passed on.
    void repeatWindows_data()
    {
        QTest::addColumn<QList<int>>("gaps");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("accepted");
        const QString a = QStringLiteral("4006381333931");
        const QString b = QStringLiteral("5901234123457");
        QList<int> everyTenth;
        QStringList same;
        // The first read is at 0 and 41 more follow 100 ms apart, so the last is at 4100 ms. The
        // label is accepted at 0, 2000 and 4000 ms, three times in all.
        for (int i = 0; i < 42; ++i) {
            everyTenth << (i == 0 ? 0 : 100);
            same << a;
        }
        QTest::newRow("same label held for 4.1 s") << everyTenth << same << QStringList{a, a, a};
        // A different code must also keep a distance from the last accepted one: 300 ms is too
        // soon, exactly 400 ms is enough.
        QTest::newRow("two codes 300 ms apart") << QList<int>{0, 300} << QStringList{a, b} << QStringList{a};
        QTest::newRow("two codes 400 ms apart") << QList<int>{0, 400} << QStringList{a, b} << QStringList{a, b};
        // The read at 1999 ms is refused and the one at 2000 ms accepted. A refused read therefore
        // does not restart the window, or a label held still would be accepted only once.
        QTest::newRow("same code at 1999 and 2000 ms") << QList<int>{0, 1999, 1} << QStringList{a, a, a} << QStringList{a, a};
    }

    void repeatWindows()
    {
        QFETCH(QList<int>, gaps);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, accepted);
        Rig rig;
        for (int i = 0; i < gaps.size(); ++i)
            rig.read(codes.at(i), gaps.at(i));
        QCOMPARE(rig.accepted, accepted);
    }

    void pauseIgnoresAndResumeRestartsTheWindows()
    {
        const QString a = QStringLiteral("4006381333931");
        const QString b = QStringLiteral("5901234123457");
        Rig rig;
        rig.read(a, 0);
        rig.state->setPaused(true);
        // 5000 ms is well beyond both windows, so only the pause can be holding this code back.
        rig.read(b, 5000);
        QCOMPARE(rig.accepted, QStringList{a});
        rig.state->setPaused(false);
        // More than five seconds after the last accepted code, but only 399 ms after the resume,
        // and the resume is what counts.
        rig.read(b, 399);
        QCOMPARE(rig.accepted, QStringList{a});
        rig.read(a, 1); // 400 ms after the resume, but the code of before the pause: 2 s
        QCOMPARE(rig.accepted, QStringList{a});
        // The clock has not moved since the refused read, so this is 400 ms after the resume. A
        // different code needs no more than that, and the refusal just before did not start a new
        // wait.
        rig.read(b, 0);
        QCOMPARE(rig.accepted, (QStringList{a, b}));
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        // The expected texts are translation keys, so the test does not depend on any language.
        QTest::newRow("denied") << int(CameraScannerError::PermissionDenied) << "scan.deniedTitle" << "scan.deniedDetail";
        QTest::newRow("no camera") << int(CameraScannerError::Unsupported) << "scan.unsupportedTitle" << "scan.noCameraDetail";
        QTest::newRow("other") << int(CameraScannerError::Other) << "scan.errorTitle" << "scan.errorDetail";
    }

    void errorTexts()
    {
        QFETCH(int, error);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        Rig rig;
        // Must be set before setShown, which is what starts the camera.
        rig.camera->startError = CameraScannerError(error);
        rig.state->setShown(true);
        // Polled, so the test holds whether the error is reported at once or from the event loop.
        QTRY_VERIFY(rig.state->hasError());
        QCOMPARE(rig.state->errorTitleKey(), title);
        QCOMPARE(rig.state->errorDetailKey(), detail);
        QVERIFY(!rig.state->isAiming());

        // Retry: stop, then start again; the camera now runs.
        rig.camera->startError = CameraScannerError::None;
        rig.state->retry();
        QTRY_VERIFY(rig.state->isAiming());
        // The first "start" is the failed one. The retry stops the camera even though it never
        // ran, and then starts it again.
        QCOMPARE(rig.camera->calls, (QStringList{"start", "stop", "start"}));
    }

    void aimingWindow_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QRectF>("window");
        // The window is centred in the area: (400 - 312) / 2 = 44 from the left and (300 - 176) /
        // 2 = 62 from the top.
        QTest::newRow("phone pane") << QRectF(0, 0, 400, 300) << QRectF(44, 62, 312, 176);
        // Width and height stop growing at 384 x 176, still centred: (1280 - 384) / 2 = 448 and
        // (800 - 176) / 2 = 312.
        QTest::newRow("wide, capped") << QRectF(0, 0, 1280, 800) << QRectF(448, 312, 384, 176);
        // The area starts at y 100, and the lower window stays centred in it: 100 + (100 - 85) / 2
        // = 107.5.
        QTest::newRow("short pane") << QRectF(0, 100, 400, 100) << QRectF(44, 107.5, 312, 85);
        // A negative height gives a window of height 0, not a negative one. Its top is the middle
        // of the area: 60 - 40 / 2 = 40.
        QTest::newRow("insets larger than the box") << QRectF(0, 60, 400, -40) << QRectF(44, 40, 312, 0);
    }

    void aimingWindow()
    {
        QFETCH(QRectF, area);
        QFETCH(QRectF, window);
        QCOMPARE(BarcodeScannerOverlayState::aimingWindow(area), window);
    }

    void scanLineSweepsTheWindow()
    {
        const QRectF window(44, 62, 312, 176);
        // The line travels between 12 px below the top and 12 px above the bottom of the window,
        // 176 - 24 = 152 px. Its top lies 1 px above that position: 62 + 12 - 1 = 73 at the start
        // and 225 at the end.
        QCOMPARE(BarcodeScannerOverlayState::scanLineTop(window, 0), 73.0);
        QCOMPARE(BarcodeScannerOverlayState::scanLineTop(window, 1), 62 + 12 + 152 - 1.0);
    }

    // Frames written by the barcode writer come back as their codes.
    void decodesCameraFrames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("scanned");
        QTest::newRow("EAN-13") << int(ZXing::BarcodeFormat::EAN13) << "4006381333931" << int(Format::Ean13);
        QTest::newRow("EAN-8") << int(ZXing::BarcodeFormat::EAN8) << "96385074" << int(Format::Ean8);
        // The same bars can also be read as an EAN-13 with a leading 0; the result has to be
        // reported as UPC-A with its twelve digits.
        QTest::newRow("UPC-A") << int(ZXing::BarcodeFormat::UPCA) << "036000291452" << int(Format::UpcA);
        QTest::newRow("Code 128 keeps case") << int(ZXing::BarcodeFormat::Code128) << "ABC-123" << int(Format::Code128);
        QTest::newRow("Code 39") << int(ZXing::BarcodeFormat::Code39) << "SKU-42" << int(Format::Code39);
    }

    void decodesCameraFrames()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QFETCH(int, scanned);
        const QList<ScannedBarcode> found = decodeBarcodes(frameWith(ZXing::BarcodeFormat(format), text));
        // One printed code must give exactly one result, not one for each format that might match.
        QCOMPARE(found.size(), 1);
        QCOMPARE(int(found.first().format), scanned);
        QCOMPARE(found.first().rawValue, text);
        // A null image and a frame without a code both give an empty list, so callers need no
        // separate check for them.
        QVERIFY(decodeBarcodes(QImage()).isEmpty());
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(decodeBarcodes(blank).isEmpty());
    }

    // A frame is read in the pixel layout it comes in: each channel order a camera may hand
    // over, and an unusual one that is converted first.
    void readsEveryFrameLayout_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("RGB32") << int(QImage::Format_RGB32);
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
        QTest::newRow("ARGB32 premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("RGBX8888") << int(QImage::Format_RGBX8888);
        QTest::newRow("RGBA8888") << int(QImage::Format_RGBA8888);
        QTest::newRow("RGB888") << int(QImage::Format_RGB888);
        QTest::newRow("BGR888") << int(QImage::Format_BGR888);
        QTest::newRow("grey") << int(QImage::Format_Grayscale8);
        QTest::newRow("RGB16, converted") << int(QImage::Format_RGB16);
    }

    void readsEveryFrameLayout()
    {
        QFETCH(int, layout);
        // Dark blue bars on a light yellow ground.
        QImage frame = frameWith(ZXing::BarcodeFormat::EAN13, "4006381333931");
        // The grey ground around the code is lighter than 128 and turns yellow with the white. In
        // grey terms the bars end up near 35 and the ground near 230, so there is still enough
        // contrast to read the code.
        for (int y = 0; y < frame.height(); ++y) {
            // The cast fits only 32-bit pixels, which is why the colours are changed before the
            // frame is converted to the layout under test.
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? qRgb(10, 20, 140) : qRgb(250, 240, 160);
        }
        const QList<ScannedBarcode> found = decodeBarcodes(frame.convertToFormat(QImage::Format(layout)));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().rawValue, QStringLiteral("4006381333931"));
    }

    // Frames arriving while one is decoded are shown but not decoded: no backlog builds up.
    void realScannerDropsFramesWhileDecoding()
    {
        QtCameraScanner scanner;
        QSignalSpy detected(&scanner, &CameraScanner::detected);
        QSignalSpy frames(&scanner, &CameraScanner::frameChanged);
        const QImage first = frameWith(ZXing::BarcodeFormat::EAN13, QStringLiteral("4006381333931"));
        const QImage second = frameWith(ZXing::BarcodeFormat::EAN13, QStringLiteral("5901234123457"));
        // Both frames are handed over without returning to the event loop, so the second arrives
        // before the result of the first can be delivered.
        scanner.takeFrame(first);
        scanner.takeFrame(second);
        // Both frames are announced straight away, and the later one is the picture to show,
        // although only the first gets decoded.
        QCOMPARE(frames.count(), 2);
        QCOMPARE(scanner.latestFrame(), second);
        QVERIFY(detected.wait(5000));
        // Leaves time for a second result, which would mean that the other frame had been queued.
        QTest::qWait(50);
        QCOMPARE(detected.count(), 1);
        QCOMPARE(detected.first().first().value<QList<ScannedBarcode>>().first().rawValue, QStringLiteral("4006381333931"));
        // A frame without a code reports nothing; the next one is read again.
        QImage noise(320, 240, QImage::Format_RGB32);
        noise.fill(Qt::gray);
        scanner.takeFrame(noise);
        // The frame without a code gives no signal to wait for, so a fixed pause lets its decoding
        // end; otherwise the next frame could be dropped as well.
        QTest::qWait(50);
        scanner.takeFrame(second);
        QVERIFY(detected.wait(5000));
        QCOMPARE(detected.count(), 2);
    }

    // The view: the camera starts when shown and stops when it goes; error texts replace the
    // picture; no torch, no torch button; reduced motion holds the pulse at 0.
    void viewFollowsTheScanner()
    {
        // Has to exist before the QML is created, because the overlay's camera comes from it;
        // cameras.last is the one handed out.
        FakeCameraScannerFactory cameras;
        cameras.startError = CameraScannerError::Unsupported;
        MotionSettings motion;
        motion.setReducedMotion(true);
        AppMotion::instance().attach(&motion);

        QQmlEngine engine;
        engine.addImportPath(qmlImportDir());
        QQmlComponent component(&engine);
        component.setData(R"QML(
import QtQuick
import Tillora
Window {
    width: 400; height: 800; visible: true
    property alias scannerVisible: overlay.visible
    property var codes: []
    property int closes: 0
    BarcodeScannerOverlay {
        id: overlay
        objectName: "overlay"
        anchors.fill: parent
        fullScreen: true
        onDetected: code => codes = codes.concat([code])
        onCloseRequested: closes++
    }
}
)QML",
                          QUrl());
        // Declared after the engine, so the window is destroyed before the engine it was created
        // with.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(cameras.last);
        QTRY_COMPARE(cameras.last->starts, 1);

        QQuickItem *title = findInWindow(*window, QStringLiteral("scannerErrorTitle"));
        QVERIFY(title);
        QTRY_VERIFY(title->isVisible());
        // The title is shown in capitals, so the expected key is put in upper case too; the detail
        // text is left as it is.
        QCOMPARE(title->property("text").toString(), QStringLiteral("scan.unsupportedTitle").toUpper());
        QCOMPARE(findInWindow(*window, QStringLiteral("scannerErrorDetail"))->property("text").toString(),
                 QStringLiteral("scan.noCameraDetail"));
        QQuickItem *torch = findInWindow(*window, QStringLiteral("torchButton"));
        QVERIFY(torch);
        // The button is found but hidden: without a torch it stays in the scene and is merely not
        // visible.
        QVERIFY(!torch->isVisible());
        QCOMPARE(findInWindow(*window, QStringLiteral("overlay"))->property("pulse").toDouble(), 0.0);

        // The big close button of the full-screen card.
        QQuickItem *close = findInWindow(*window, QStringLiteral("scannerBigClose"));
        QVERIFY(close && close->isVisible());
        // mouseClick takes window coordinates, so the middle of the button is mapped from its own
        // to those of the scene.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QTRY_COMPARE(root->property("closes").toInt(), 1);

        cameras.last->startError = CameraScannerError::None;
        // The overlay emits the code to the page's handler, which appends it to codes; the format
        // is not passed along.
        cameras.last->feed({{Format::Ean13, QStringLiteral("4006381333931")}});
        QCOMPARE(root->property("codes").toStringList(), QStringList{QStringLiteral("4006381333931")});

        // The close button only asked to be closed and the page just counted that. Hiding the
        // overlay is what stops the camera.
        root->setProperty("scannerVisible", false);
        QTRY_COMPARE(cameras.last->stops, 1);
        // The settings are local to this test, so AppMotion has to let go of them before they are
        // destroyed.
        AppMotion::instance().attach(nullptr);
    }
};

QTEST_MAIN(TestBarcodeScannerOverlay)
#include "test_barcode_scanner_overlay.moc"
