#pragma once

#include "platform/camera_scanner.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

// The camera scanner view's state: owns the camera scanner while the view lives, keeps only
// the retail and stock formats (retail preferred), drops repeated reads, and hands each
// accepted code on through `detected`. Camera errors stay here, as texts for the error view.
class BarcodeScannerOverlayState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Detections are ignored while true.
    Q_PROPERTY(bool paused READ isPaused WRITE setPaused NOTIFY pausedChanged)
    // The camera runs while the view is shown.
    Q_PROPERTY(bool shown READ isShown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(QObject *scanner READ scannerObject CONSTANT)
    Q_PROPERTY(bool running READ isRunning NOTIFY scannerChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY scannerChanged)
    Q_PROPERTY(QString errorTitleKey READ errorTitleKey NOTIFY scannerChanged)
    Q_PROPERTY(QString errorDetailKey READ errorDetailKey NOTIFY scannerChanged)
    Q_PROPERTY(bool torchAvailable READ torchAvailable NOTIFY scannerChanged)
    Q_PROPERTY(bool torchOn READ torchOn NOTIFY scannerChanged)
    // The aiming window is drawn only while the camera runs without an error.
    Q_PROPERTY(bool aiming READ isAiming NOTIFY scannerChanged)

public:
    static constexpr qint64 kSameCodeMs = 2000;
    static constexpr qint64 kAnyCodeMs = 400;
    using MicrosClock = std::function<qint64()>;

    // The app's: the scanner CameraScanner::create() makes, on the steady clock.
    explicit BarcodeScannerOverlayState(QObject *parent = nullptr);
    BarcodeScannerOverlayState(std::unique_ptr<CameraScanner> scanner, MicrosClock clock, QObject *parent = nullptr);
    ~BarcodeScannerOverlayState() override;

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused);
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    CameraScanner *scanner() const { return m_scanner.get(); }
    QObject *scannerObject() const { return m_scanner.get(); }
    bool isRunning() const;
    bool hasError() const;
    QString errorTitleKey() const;
    QString errorDetailKey() const;
    bool torchAvailable() const;
    bool torchOn() const;
    bool isAiming() const { return isRunning() && !hasError(); }

    // One detection of the camera, as it came.
    void handleDetect(const QList<ScannedBarcode> &barcodes);
    // The code a detection offers, before the repeat windows: the first accepted retail code,
    // else the first accepted one.
    static std::optional<QString> chooseCode(const QList<ScannedBarcode> &barcodes);

    // The error view's retry: stop, wait for it, start again.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void toggleTorch();

    // The aiming window inside `area` (the box less the insets): min(0.78 w, 384) by
    // max(0, min(0.85 h, 176)), centred.
    Q_INVOKABLE static QRectF aimingWindow(const QRectF &area);
    // Top of the scan line at a pulse of 0..1.
    Q_INVOKABLE static double scanLineTop(const QRectF &window, double pulse);

signals:
    void pausedChanged();
    void shownChanged();
    void scannerChanged();
    void detected(const QString &code);

private:
    void syncCamera();
    QCoro::Task<void> runRetry();

    std::unique_ptr<CameraScanner> m_scanner;
    MicrosClock m_clock;
    bool m_paused = false;
    bool m_shown = false;
    bool m_complete = true;
    bool m_cameraStarted = false;
    std::optional<qint64> m_lastAcceptedMicros; // none: long ago
    QString m_lastCode;
};

} // namespace tillora
