#pragma once

#include "platform/camera_scanner.h"

#include <QImage>
#include <QPointer>

namespace tillora::testing {

// A camera the test drives: start ends in `startError` (None: running), detections and
// frames are pushed by hand, and every start and stop is counted.
class FakeCameraScanner final : public CameraScanner {
    Q_OBJECT
public:
    using CameraScanner::CameraScanner;

    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;
    void toggleTorch() override;

    bool isRunning() const override { return m_running; }
    CameraScannerError error() const override { return m_error; }
    TorchState torchState() const override { return torch; }
    QImage latestFrame() const override { return m_frame; }

    // Shows the frame and reports what decodeBarcodes reads in it.
    void feedFrame(const QImage &image);
    void feed(const QList<ScannedBarcode> &barcodes) { emit detected(barcodes); }
    void fail(CameraScannerError error);

    CameraScannerError startError = CameraScannerError::None;
    TorchState torch = TorchState::Unavailable;
    int starts = 0;
    int stops = 0;
    QStringList calls; // "start", "stop" in order

private:
    bool m_running = false;
    CameraScannerError m_error = CameraScannerError::None;
    QImage m_frame;
};

// Installs a factory that hands out FakeCameraScanners while it lives; `last` is the newest.
class FakeCameraScannerFactory {
public:
    FakeCameraScannerFactory();
    ~FakeCameraScannerFactory();
    FakeCameraScannerFactory(const FakeCameraScannerFactory &) = delete;
    FakeCameraScannerFactory &operator=(const FakeCameraScannerFactory &) = delete;

    QPointer<FakeCameraScanner> last;
    int created = 0;
    CameraScannerError startError = CameraScannerError::None;
    TorchState torch = TorchState::Unavailable;
};

} // namespace tillora::testing
