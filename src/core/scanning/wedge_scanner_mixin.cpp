#include "wedge_scanner_mixin.h"

#include "core/keyboard/key_matcher.h"
#include "core/utils/focus_utils.h"
#include "platform/timers.h"

#include <QElapsedTimer>
#include <QKeyEvent>

namespace tillora {

WedgeScannerMixin::WedgeScannerMixin(QObject *parent) : WedgeScannerMixin(Host{}, nullptr, MicrosClock{}, parent) {}

WedgeScannerMixin::WedgeScannerMixin(Host host, QObject *parent)
    : WedgeScannerMixin(std::move(host), nullptr, MicrosClock{}, parent)
{
}

WedgeScannerMixin::WedgeScannerMixin(Host host, TimerFactory *timers, MicrosClock clock, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_timers(timers ? timers : &TimerFactory::system()),
      m_clock(clock ? std::move(clock) : steadyMicros())
{
    // The gap test of the very first key counts from now.
    m_lastKeyMicros = m_clock();
}

WedgeScannerMixin::~WedgeScannerMixin()
{
    stopWedgeScanner();
}

WedgeScannerMixin::MicrosClock WedgeScannerMixin::steadyMicros()
{
    return [] {
        static const QElapsedTimer start = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return start.nsecsElapsed() / 1000;
    };
}

void WedgeScannerMixin::startWedgeScanner()
{
    if (m_registration.isActive())
        return;
    KeyHandler handler;
    if (m_host.wedgeKeyHandler)
        handler = m_host.wedgeKeyHandler;
    else
        handler = [this](const QKeyEvent &event) { return handleWedgeKey(event); };
    m_registration = AppKeyFilter::instance().add(std::move(handler), KeyClaimantTier::WedgeScanner);
}

void WedgeScannerMixin::stopWedgeScanner()
{
    m_registration.remove();
    m_settle.reset();
}

bool WedgeScannerMixin::shouldIgnore() const
{
    if (m_host.shouldIgnoreWedgeKey)
        return m_host.shouldIgnoreWedgeKey();
    return m_ignoreKeys || isTextInputFocused();
}

bool WedgeScannerMixin::showOverlay() const
{
    return m_host.showWedgeOverlay ? m_host.showWedgeOverlay() : m_showOverlay;
}

bool WedgeScannerMixin::claimsEnter() const
{
    return m_host.wedgeClaimsEnter ? m_host.wedgeClaimsEnter() : m_claimsEnter;
}

bool WedgeScannerMixin::handleWedgeKey(const QKeyEvent &event)
{
    if (keyEventKind(event) != KeyEventKind::Down)
        return false;
    // Neither rule touches the time of the previous key.
    if (shouldIgnore())
        return false;
    if (isChordModifierHeld(event.modifiers()))
        return false;

    // The gap is the one between the key presses themselves: the window system stamps each key
    // when it happens, so a stall of this thread (keys handled late, all at once) never cuts a
    // code short. Keys without a stamp (0), or stamps that go backwards, are timed here instead.
    const qint64 now = m_clock();
    const quint64 stamp = event.timestamp();
    const qint64 gapMicros = stamp != 0 && m_lastKeyStamp != 0 && stamp >= m_lastKeyStamp
                                 ? qint64(stamp - m_lastKeyStamp) * 1000
                                 : now - m_lastKeyMicros;
    if (gapMicros > kMaxGapMicros) {
        setBuffer(QString());
        setScanning(false);
    }
    m_lastKeyMicros = now;
    m_lastKeyStamp = stamp;

    const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    const QString text = event.text();
    if (!enter && text.size() == 1 && text.at(0).unicode() >= 32) {
        setBuffer(m_buffer + text);
        if (!m_scanning && m_buffer.size() >= kScanningFrom && showOverlay())
            setScanning(true);
    }

    // Every key-down that got this far restarts the settle, Enter and arrows included.
    if (!m_settle)
        m_settle = m_timers->create(TimerFactory::Mode::SingleShot);
    m_settle->start(kSettle, [this] { settle(); });

    return enter && claimsEnter();
}

void WedgeScannerMixin::settle()
{
    // A stopped host is gone: nothing reaches it.
    if (!m_registration.isActive())
        return;
    const QString code = m_buffer;
    setBuffer(QString());
    setScanning(false);
    if (m_host.onWedgeScan)
        m_host.onWedgeScan(code);
    emit scanned(code);
}

void WedgeScannerMixin::setScanning(bool scanning)
{
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    emit wedgeScanningChanged();
}

void WedgeScannerMixin::setBuffer(const QString &buffer)
{
    if (m_buffer == buffer)
        return;
    m_buffer = buffer;
    emit bufferChanged();
}

void WedgeScannerMixin::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit activeChanged();
    syncActive();
}

void WedgeScannerMixin::componentComplete()
{
    m_complete = true;
    syncActive();
}

void WedgeScannerMixin::syncActive()
{
    if (!m_complete)
        return;
    if (m_active)
        startWedgeScanner();
    else
        stopWedgeScanner();
}

} // namespace tillora
