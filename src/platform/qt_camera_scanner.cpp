/*
 * Drives the default camera and turns its frames into barcode lists. The first successful pass
 * through start() builds the capture chain; after that each valid frame goes from the sink through
 * onFrame to takeFrame, which keeps it for the preview and starts a decode if none is running.
 * decode() awaits a worker thread and then emits what was found. m_running decides whether camera
 * frames are accepted, and m_decoding whether a frame is decoded or only shown.
 */
#include "qt_camera_scanner.h"

#include "platform/detached_task.h"
#include "platform/worker_thread.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace tillora {

QtCameraScanner::QtCameraScanner(QObject *parent) : CameraScanner(parent) {}

QtCameraScanner::~QtCameraScanner()
{
    if (m_camera)
        m_camera->stop();
}

QCoro::Task<void> QtCameraScanner::start()
{
    if (m_running)
        co_return;
    if (QMediaDevices::videoInputs().isEmpty()) {
        setState(false, CameraScannerError::Unsupported);
        co_return;
    }
    // Built once and reused by later starts, so the signals are connected once; connecting again
    // would deliver each frame twice.
    if (!m_camera) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_camera = std::make_unique<QCamera>(QMediaDevices::defaultVideoInput());
        m_sink = std::make_unique<QVideoSink>();
        m_session->setCamera(m_camera.get());
        m_session->setVideoSink(m_sink.get());
        connect(m_sink.get(), &QVideoSink::videoFrameChanged, this, &QtCameraScanner::onFrame);
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &) {
            if (error != QCamera::NoError)
                setState(false, CameraScannerError::Other);
        });
        // Passes m_error on unchanged, so a camera that goes inactive does not wipe out an error
        // already recorded.
        connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool active) {
            if (!active && m_running)
                setState(false, m_error);
        });
    }
    m_camera->start();
    // Without this return the setState call below would mark a failed camera as running and clear
    // its error.
    if (m_camera->error() != QCamera::NoError) {
        setState(false, CameraScannerError::Other);
        co_return;
    }
    readTorch();
    setState(true, CameraScannerError::None);
}

QCoro::Task<void> QtCameraScanner::stop()
{
    if (m_camera)
        m_camera->stop();
    setState(false, CameraScannerError::None);
    co_return;
}

void QtCameraScanner::toggleTorch()
{
    if (!m_camera || m_torch == TorchState::Unavailable)
        return;
    // Auto counts as not on, so the first toggle from Auto gives On and the next gives Off.
    m_camera->setTorchMode(m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn);
    // The mode is read back from the camera, so m_torch shows what it took, not what was asked.
    readTorch();
    emit stateChanged();
}

void QtCameraScanner::readTorch()
{
    if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn)) {
        m_torch = TorchState::Unavailable;
        return;
    }
    switch (m_camera->torchMode()) {
    case QCamera::TorchOn: m_torch = TorchState::On; break;
    case QCamera::TorchAuto: m_torch = TorchState::Auto; break;
    default: m_torch = TorchState::Off; break;
    }
}

void QtCameraScanner::setState(bool running, CameraScannerError error)
{
    if (m_running == running && m_error == error)
        return;
    m_running = running;
    m_error = error;
    emit stateChanged();
}

void QtCameraScanner::onFrame(const QVideoFrame &frame)
{
    if (!m_running || !frame.isValid())
        return;
    takeFrame(frame.toImage());
}

void QtCameraScanner::takeFrame(const QImage &image)
{
    if (image.isNull())
        return;
    m_frame = image;
    emit frameChanged();
    // No backlog: the frame is shown, and read only when no decode runs.
    if (m_decoding)
        return;
    // Set before the task starts, because decode() clears it at its end.
    m_decoding = true;
    runDetached(decode(image), QStringLiteral("CameraScanner.decode"));
}

QCoro::Task<void> QtCameraScanner::decode(QImage image)
{
    // The scanner can be destroyed during the await; the pointer then turns null, and no member
    // may be touched.
    QPointer<QtCameraScanner> self(this);
    QList<ScannedBarcode> found;
    try {
        QCoro::Task<QList<ScannedBarcode>> work =
            onWorkerThread<QList<ScannedBarcode>>([image] { return decodeBarcodes(image); });
        found = co_await std::move(work);
    } catch (...) {
        // A frame that cannot be read is skipped; the next one is tried.
    }
    if (!self)
        co_return;
    // Reached after a failed decode too, otherwise one bad frame would end decoding for good.
    m_decoding = false;
    if (!found.isEmpty())
        emit detected(found);
}

} // namespace tillora
