/*
 * Switches a camera scanner on and off with its view and filters what it reads. The camera follows
 * the shown flag once the view is complete; each detection then passes the pause check, the choice
 * of one code and the two repeat windows before it is emitted. The error and torch getters ask the
 * scanner each time, and its state signal is passed on so that bindings read them again. Having no
 * scanner is a valid state, reported as unsupported.
 */
#include "barcode_scanner_overlay_state.h"

#include "core/scanning/wedge_scanner_mixin.h"
#include "platform/detached_task.h"

#include <QtGlobal>

#include <algorithm>

namespace tillora {

namespace {

bool isRetail(ScannedBarcodeFormat format)
{
    return format == ScannedBarcodeFormat::Ean13 || format == ScannedBarcodeFormat::Ean8 ||
           format == ScannedBarcodeFormat::UpcA || format == ScannedBarcodeFormat::UpcE;
}

bool isAccepted(ScannedBarcodeFormat format)
{
    return isRetail(format) || format == ScannedBarcodeFormat::Code128 || format == ScannedBarcodeFormat::Code39 ||
           format == ScannedBarcodeFormat::Code93;
}

} // namespace

BarcodeScannerOverlayState::BarcodeScannerOverlayState(QObject *parent)
    : BarcodeScannerOverlayState(CameraScanner::create(), WedgeScannerMixin::steadyMicros(), parent)
{
}

// An empty clock is replaced by the steady one, so m_clock can be called without a check.
BarcodeScannerOverlayState::BarcodeScannerOverlayState(std::unique_ptr<CameraScanner> scanner, MicrosClock clock,
                                                       QObject *parent)
    : QObject(parent), m_scanner(std::move(scanner)), m_clock(clock ? std::move(clock) : WedgeScannerMixin::steadyMicros())
{
    if (m_scanner) {
        connect(m_scanner.get(), &CameraScanner::stateChanged, this, &BarcodeScannerOverlayState::scannerChanged);
        connect(m_scanner.get(), &CameraScanner::detected, this, &BarcodeScannerOverlayState::handleDetect);
    }
}

// m_scanner is destroyed after this body, when members declared later, such as m_lastCode, are
// already gone. Cutting the connections here keeps a late signal from reaching handleDetect in
// that state.
BarcodeScannerOverlayState::~BarcodeScannerOverlayState()
{
    // The scanner goes with the view; its own destructor releases the camera.
    if (m_scanner)
        m_scanner->disconnect(this);
}

// m_complete starts out true and only classBegin clears it: an object made in C++ follows setShown
// at once, one made by QML waits until its initial properties are set.
void BarcodeScannerOverlayState::componentComplete()
{
    m_complete = true;
    syncCamera();
}

void BarcodeScannerOverlayState::setPaused(bool paused)
{
    // Setting the same value again must not restart the quiet time that follows a resume.
    if (m_paused == paused)
        return;
    m_paused = paused;
    // Resuming: nothing for 400 ms, and the code read before the pause not for 2 s.
    if (!paused)
        m_lastAcceptedMicros = m_clock();
    emit pausedChanged();
}

void BarcodeScannerOverlayState::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
    syncCamera();
}

void BarcodeScannerOverlayState::syncCamera()
{
    // m_cameraStarted holds the last request, not whether the camera really runs. A start that
    // failed is therefore not repeated here; that is left to retry.
    if (!m_complete || !m_scanner || m_shown == m_cameraStarted)
        return;
    // Noted before the task is launched, so a call that comes back in here meanwhile does not ask
    // twice.
    m_cameraStarted = m_shown;
    if (m_shown)
        runDetached(m_scanner->start(), QStringLiteral("BarcodeScanner.start"));
    else
        runDetached(m_scanner->stop(), QStringLiteral("BarcodeScanner.stop"));
}

bool BarcodeScannerOverlayState::isRunning() const
{
    return m_scanner && m_scanner->isRunning();
}

bool BarcodeScannerOverlayState::hasError() const
{
    return !m_scanner || m_scanner->error() != CameraScannerError::None;
}

QString BarcodeScannerOverlayState::errorTitleKey() const
{
    const CameraScannerError error = m_scanner ? m_scanner->error() : CameraScannerError::Unsupported;
    switch (error) {
    case CameraScannerError::None: return QString();
    case CameraScannerError::PermissionDenied: return QStringLiteral("scan.deniedTitle");
    case CameraScannerError::Unsupported: return QStringLiteral("scan.unsupportedTitle");
    // Leaves the switch for the general text, which also serves any value not listed.
    case CameraScannerError::Other: break;
    }
    return QStringLiteral("scan.errorTitle");
}

QString BarcodeScannerOverlayState::errorDetailKey() const
{
    const CameraScannerError error = m_scanner ? m_scanner->error() : CameraScannerError::Unsupported;
    switch (error) {
    case CameraScannerError::None: return QString();
    case CameraScannerError::PermissionDenied: return QStringLiteral("scan.deniedDetail");
    case CameraScannerError::Unsupported: return QStringLiteral("scan.noCameraDetail");
    case CameraScannerError::Other: break;
    }
    return QStringLiteral("scan.errorDetail");
}

bool BarcodeScannerOverlayState::torchAvailable() const
{
    return m_scanner && m_scanner->torchState() != TorchState::Unavailable;
}

bool BarcodeScannerOverlayState::torchOn() const
{
    return m_scanner && m_scanner->torchState() == TorchState::On;
}

// A stock code followed by a retail one gives the retail one; two stock codes give the first.
// Empty values and other formats are skipped, and none is answered if nothing remains.
std::optional<QString> BarcodeScannerOverlayState::chooseCode(const QList<ScannedBarcode> &barcodes)
{
    std::optional<QString> first;
    for (const ScannedBarcode &barcode : barcodes) {
        if (!isAccepted(barcode.format) || barcode.rawValue.isEmpty())
            continue;
        if (isRetail(barcode.format))
            return barcode.rawValue;
        if (!first)
            first = barcode.rawValue;
    }
    return first;
}

void BarcodeScannerOverlayState::handleDetect(const QList<ScannedBarcode> &barcodes)
{
    if (m_paused)
        return;
    const std::optional<QString> code = chooseCode(barcodes);
    if (!code)
        return;
    const qint64 now = m_clock();
    if (m_lastAcceptedMicros) {
        // Whole milliseconds, cut off: 399,999 µs counts as 399 and is still inside the shorter
        // window.
        const qint64 sinceMs = (now - *m_lastAcceptedMicros) / 1000;
        // With A accepted at 0 ms, B at 300 is dropped and B at 500 accepted. A at 1000 then
        // passes too, because only the last code is remembered.
        if ((*code == m_lastCode && sinceMs < kSameCodeMs) || sinceMs < kAnyCodeMs)
            return;
    }
    // Dropped reads leave the time alone, so a code held before the camera is accepted again after
    // 2 s instead of being blocked for as long as it stays.
    m_lastAcceptedMicros = now;
    m_lastCode = *code;
    emit detected(*code);
}

void BarcodeScannerOverlayState::retry()
{
    runDetached(runRetry(), QStringLiteral("BarcodeScanner.retry"));
}

QCoro::Task<void> BarcodeScannerOverlayState::runRetry()
{
    QPointer<BarcodeScannerOverlayState> self(this);
    if (!m_scanner)
        co_return;
    QCoro::Task<void> stopping = m_scanner->stop();
    co_await std::move(stopping);
    // The view may have been destroyed during the wait, so self is tested before the member
    // m_scanner is touched.
    if (!self || !m_scanner)
        co_return;
    QCoro::Task<void> starting = m_scanner->start();
    co_await std::move(starting);
}

void BarcodeScannerOverlayState::toggleTorch()
{
    if (torchAvailable())
        m_scanner->toggleTorch();
}

// An area of 360 by 300 gives 280.8 by 176. A negative size, from insets larger than the box,
// becomes 0.
QRectF BarcodeScannerOverlayState::aimingWindow(const QRectF &area)
{
    const double width = std::max(0.0, std::min(0.78 * area.width(), 384.0));
    const double height = std::max(0.0, std::min(0.85 * area.height(), 176.0));
    const QPointF centre = area.center();
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

// The line's middle travels between 12 below the top and 12 above the bottom; the last 1 is half
// its height of 2. For a top of 100 and a height of 176 the result runs from 111 to 263.
double BarcodeScannerOverlayState::scanLineTop(const QRectF &window, double pulse)
{
    return window.top() + 12 + (window.height() - 24) * pulse - 1;
}

} // namespace tillora
