#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>

namespace tillora {

// Barcode symbologies a camera can report. Only the linear retail and stock formats are ever
// passed on to screens; the rest exist so that a frame holding them can be told apart.
enum class ScannedBarcodeFormat { Ean13, Ean8, UpcA, UpcE, Code128, Code39, Code93, QrCode, DataMatrix, Other };

struct ScannedBarcode {
    ScannedBarcodeFormat format = ScannedBarcodeFormat::Other;
    QString rawValue; // as read, not trimmed; empty when the symbol carried no text

    bool operator==(const ScannedBarcode &) const = default;
};

// Why the camera does not run.
enum class CameraScannerError { None, PermissionDenied, Unsupported, Other };

enum class TorchState { Off, On, Auto, Unavailable };

// The camera barcode scanner of the platform: drives one camera, shows its picture (the latest
// frame) and reports what it reads. Detections and state changes arrive on the UI thread, one
// at a time. Start and stop are idempotent; start clears an earlier error, and asks for the
// camera permission where the platform has one.
class CameraScanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CameraScanner() override = default;

    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual void toggleTorch() = 0;

    virtual bool isRunning() const = 0;
    virtual CameraScannerError error() const = 0;
    virtual TorchState torchState() const = 0;
    // The picture to show; null before the first frame.
    virtual QImage latestFrame() const = 0;

    // Makes the scanner every new overlay uses (the app's real one unless a test installs its
    // own); nullptr restores the default.
    using Factory = std::function<std::unique_ptr<CameraScanner>()>;
    static void setFactory(Factory factory);
    static std::unique_ptr<CameraScanner> create();

signals:
    void detected(const QList<ScannedBarcode> &barcodes);
    void stateChanged();
    void frameChanged();
};

// Reads every barcode in a picture (ZXing), in reading order. Safe on any thread.
QList<ScannedBarcode> decodeBarcodes(const QImage &image);

} // namespace tillora
