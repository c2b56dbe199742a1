#pragma once

#include "core/keyboard/app_key_filter.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class QKeyEvent;

namespace tillora {

class AppTimer;
class TimerFactory;

// Keyboard-wedge scanner input for one screen (the host). A wedge scanner types its code as a
// burst of very fast key-downs, usually ending with Enter; this collects such bursts from the
// application-wide key filter (whatever has the focus) and hands each settled burst to the
// host. What a code means is the host's business, including how short a code it ignores.
//
// Two time constants decide everything: a gap of more than 40 ms between key-downs (by the key
// events' own timestamps when they carry them) empties the buffer, and 100 ms without a key-down
// ends a burst. Characters are never claimed, so the
// focused field still receives them; only Enter is claimed, and only with `wedgeClaimsEnter`.
//
// C++ hosts pass their rules as a Host; QML hosts create it as `WedgeScanner`, set `active`
// and the flags, and take codes from `scanned`.
class WedgeScannerMixin : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(WedgeScanner)
    Q_PROPERTY(bool wedgeScanning READ wedgeScanning NOTIFY wedgeScanningChanged)
    Q_PROPERTY(QString buffer READ buffer NOTIFY bufferChanged)
    // QML hosts: registered while true (and the component is complete).
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool showOverlay MEMBER m_showOverlay NOTIFY flagsChanged)
    Q_PROPERTY(bool claimsEnter MEMBER m_claimsEnter NOTIFY flagsChanged)
    // Keys are left alone while true, besides while a text input has focus.
    Q_PROPERTY(bool ignoreKeys MEMBER m_ignoreKeys NOTIFY flagsChanged)

public:
    static constexpr qint64 kMaxGapMicros = 40'000;
    static constexpr std::chrono::milliseconds kSettle{100};
    static constexpr int kScanningFrom = 3;

    // A monotonic clock in microseconds.
    using MicrosClock = std::function<qint64()>;

    // The host's rules; an unset member takes its default.
    struct Host {
        // Every settled buffer, as typed (also a single character or an empty one).
        std::function<void(const QString &)> onWedgeScan;
        // Read at every key-down; default: a text input has focus.
        std::function<bool()> shouldIgnoreWedgeKey;
        // Read when the buffer reaches 3 characters; default true.
        std::function<bool()> showWedgeOverlay;
        // Default false.
        std::function<bool()> wedgeClaimsEnter;
        // What is registered with the key filter; default handleWedgeKey. A host handler deals
        // with its own keys and calls handleWedgeKey itself.
        std::function<bool(const QKeyEvent &)> wedgeKeyHandler;
    };

    explicit WedgeScannerMixin(QObject *parent = nullptr);
    WedgeScannerMixin(Host host, TimerFactory *timers, MicrosClock clock, QObject *parent = nullptr);
    WedgeScannerMixin(Host host, QObject *parent = nullptr);
    ~WedgeScannerMixin() override;

    // Registers the handler with the application's key filter (once; again after a stop).
    void startWedgeScanner();
    // Unregisters it and cancels a pending settle: nothing reaches the host after this.
    void stopWedgeScanner();
    bool isStarted() const { return m_registration.isActive(); }

    // true: the key is claimed.
    bool handleWedgeKey(const QKeyEvent &event);

    bool wedgeScanning() const { return m_scanning; }
    const QString &buffer() const { return m_buffer; }

    bool isActive() const { return m_active; }
    void setActive(bool active);

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

    // The default clock: microseconds since an arbitrary start.
    static MicrosClock steadyMicros();

signals:
    void wedgeScanningChanged();
    void bufferChanged();
    void activeChanged();
    void flagsChanged();
    // Every settled buffer (QML hosts; C++ hosts get Host::onWedgeScan as well).
    void scanned(const QString &code);

private:
    bool shouldIgnore() const;
    bool showOverlay() const;
    bool claimsEnter() const;
    void setScanning(bool scanning);
    void setBuffer(const QString &buffer);
    void settle();
    void syncActive();

    Host m_host;
    TimerFactory *m_timers = nullptr;
    MicrosClock m_clock;
    qint64 m_lastKeyMicros = 0;
    // The window system's time of the previous key (milliseconds), 0 when it had none.
    quint64 m_lastKeyStamp = 0;
    QString m_buffer;
    bool m_scanning = false;
    std::unique_ptr<AppTimer> m_settle;
    KeyHandlerRegistration m_registration;
    bool m_active = false;
    bool m_complete = true;
    bool m_showOverlay = true;
    bool m_claimsEnter = false;
    bool m_ignoreKeys = false;
};

} // namespace tillora
