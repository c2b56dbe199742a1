#pragma once

#include "platform/camera_scanner.h"

#include <QPointer>

#include <memory>

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

namespace tillora {

// The camera scanner over QtMultimedia: the default camera's frames come through a video sink,
// are kept for the preview and are decoded on a worker thread. A frame that arrives while one
// is being decoded is dropped, so a slow decode never builds a backlog. A machine without a
// camera reports Unsupported; Qt 6.4 has no permission API, so a refused camera shows as a
// camera error.
class QtCameraScanner final : public CameraScanner {
    Q_OBJECT
public:
    explicit QtCameraScanner(QObject *parent = nullptr);
    ~QtCameraScanner() override;

    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;
    void toggleTorch() override;

    bool isRunning() const override { return m_running; }
    CameraScannerError error() const override { return m_error; }
    TorchState torchState() const override { return m_torch; }
    QImage latestFrame() const override { return m_frame; }

    // One frame from the camera (also the entry point of the decode benchmark).
    void takeFrame(const QImage &image);

private:
    void onFrame(const QVideoFrame &frame);
    void setState(bool running, CameraScannerError error);
    void readTorch();
    QCoro::Task<void> decode(QImage image);

    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QVideoSink> m_sink;
    QImage m_frame;
    bool m_running = false;
    bool m_decoding = false;
    CameraScannerError m_error = CameraScannerError::None;
    TorchState m_torch = TorchState::Unavailable;
};

} // namespace tillora
