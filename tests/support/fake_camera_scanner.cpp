/*
 * Stands in for the camera in tests by changing plain fields and emitting the scanner's signals,
 * while the factory routes scanner creation to these fakes. The coroutines finish without
 * suspending, so state is set before stateChanged goes out.
 */
#include "fake_camera_scanner.h"

namespace tillora::testing {

QCoro::Task<void> FakeCameraScanner::start()
{
    ++starts;
    calls.append(QStringLiteral("start"));
    m_error = startError;
    m_running = startError == CameraScannerError::None;
    emit stateChanged();
    co_return;
}

QCoro::Task<void> FakeCameraScanner::stop()
{
    ++stops;
    calls.append(QStringLiteral("stop"));
    m_running = false;
    m_error = CameraScannerError::None;
    emit stateChanged();
    co_return;
}

void FakeCameraScanner::toggleTorch()
{
    if (torch == TorchState::Unavailable)
        return;
    torch = torch == TorchState::On ? TorchState::Off : TorchState::On;
    emit stateChanged();
}

void FakeCameraScanner::feedFrame(const QImage &image)
{
    m_frame = image;
    emit frameChanged();
    const QList<ScannedBarcode> found = decodeBarcodes(image);
    // An image without barcodes still changes the frame but reports no detection.
    if (!found.isEmpty())
        emit detected(found);
}

void FakeCameraScanner::fail(CameraScannerError error)
{
    m_error = error;
    m_running = false;
    emit stateChanged();
}

FakeCameraScannerFactory::FakeCameraScannerFactory()
{
    // Reads startError and torch at each creation, so later changes affect only scanners made
    // afterwards.
    CameraScanner::setFactory([this]() -> std::unique_ptr<CameraScanner> {
        auto scanner = std::make_unique<FakeCameraScanner>();
        scanner->startError = startError;
        scanner->torch = torch;
        last = scanner.get();
        ++created;
        return scanner;
    });
}

FakeCameraScannerFactory::~FakeCameraScannerFactory()
{
    // The installed lambda holds this object's address and must not outlive it.
    CameraScanner::setFactory(nullptr);
}

} // namespace tillora::testing
