#include "network_printer_transport.h"

#include "platform/completer.h"
#include "platform/timers.h"
#include "print_failure.h"

#include <QPointer>
#include <QTcpSocket>

#if defined(__linux__)
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#define TILLORA_TCP_STATE 1
#endif

namespace tillora {

namespace {

enum class Step { done, error, timedOut };

struct Outcome {
    Step step = Step::done;
    QString message;
};

// How often the kernel's view is read while the printer takes the job: often enough that the
// cashier waits no longer than the printer does.
constexpr std::chrono::milliseconds kPollInterval{5};

const QString kResetMessage = QStringLiteral("connection reset by the printer");
const QString kClosedEarlyMessage = QStringLiteral("connection closed by the printer before the end");

// What the kernel knows of the connection: whether the printer has acknowledged every byte sent
// (the end included), and whether it reset the connection or ended its side. Read from a second
// descriptor of the same socket, so it stays readable after the socket object has closed its
// own on the printer's close or reset (which it reports alike).
class KernelView {
public:
    explicit KernelView(qintptr descriptor)
    {
#ifdef TILLORA_TCP_STATE
        if (descriptor >= 0)
            m_fd = ::dup(int(descriptor));
#else
        Q_UNUSED(descriptor);
#endif
    }
    ~KernelView()
    {
#ifdef TILLORA_TCP_STATE
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    KernelView(const KernelView &) = delete;
    KernelView &operator=(const KernelView &) = delete;

    bool available() const { return m_fd >= 0; }

    enum class State { open, peerEnded, reset, unknown };
    State state() const
    {
#ifdef TILLORA_TCP_STATE
        tcp_info info{};
        socklen_t length = sizeof info;
        if (m_fd < 0 || ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
            return State::unknown;
        switch (info.tcpi_state) {
        case TCP_CLOSE:
            return State::reset;
        case TCP_CLOSE_WAIT:
        case TCP_LAST_ACK:
        case TCP_CLOSING:
        case TCP_TIME_WAIT:
            return State::peerEnded;
        default:
            return State::open;
        }
#else
        return State::unknown;
#endif
    }

    // Bytes sent but not yet acknowledged by the printer, or -1 when unknown.
    qint64 unacknowledged() const
    {
#ifdef TILLORA_TCP_STATE
        int queued = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, SIOCOUTQ, &queued) == 0)
            return queued;
#endif
        return -1;
    }

    // Sends the end of the job after every byte; the socket stays open for the acknowledgement.
    bool endOutput() const
    {
#ifdef TILLORA_TCP_STATE
        return m_fd >= 0 && ::shutdown(m_fd, SHUT_WR) == 0;
#else
        return false;
#endif
    }

private:
    int m_fd = -1;
};

// Follows one job after the connection is up: writing, the printer taking every byte, the
// settle delay, the end and its acknowledgement. Completes `outcome` once.
class JobWatch {
public:
    JobWatch(QTcpSocket *socket, TimerFactory &timers, std::chrono::milliseconds deadline)
        : m_socket(socket), m_kernel(socket->socketDescriptor()), m_timers(timers),
          m_deadline(timers.create(TimerFactory::Mode::SingleShot)),
          m_poll(TimerFactory::system().create(TimerFactory::Mode::Repeating))
    {
        m_deadline->start(deadline, [this] { finish(Step::timedOut, QStringLiteral("timeout")); });
    }
    ~JobWatch() { QObject::disconnect(m_socket, nullptr, m_socket, nullptr); }

    Completer<Outcome> outcome;

    void start(const QByteArray &bytes)
    {
        QTcpSocket *s = m_socket;
        QObject::connect(s, &QAbstractSocket::bytesWritten, s, [this](qint64) { written(); });
        QObject::connect(s, &QAbstractSocket::errorOccurred, s,
                         [this](QAbstractSocket::SocketError error) { socketError(error); });
        QObject::connect(s, &QAbstractSocket::disconnected, s, [this] { socketClosed(); });
        if (!bytes.isEmpty() && s->write(bytes) != bytes.size()) {
            finish(Step::error, s->errorString());
            return;
        }
        s->flush();
        written();
    }

private:
    enum class Phase { writing, draining, settling, ending };

    void written()
    {
        if (m_phase != Phase::writing || outcome.isCompleted() || m_socket->bytesToWrite() > 0)
            return;
        if (!m_kernel.available()) {
            // Without the kernel's view the socket's own signals are all there is to go by.
            settle();
            return;
        }
        m_phase = Phase::draining;
        m_poll->start(kPollInterval, [this] { check(); });
        check();
    }

    void settle()
    {
        m_phase = Phase::settling;
        m_settle = m_timers.create(TimerFactory::Mode::SingleShot);
        m_settle->start(NetworkPrinterTransport::kSettleDelay, [this] { end(); });
    }

    void end()
    {
        m_phase = Phase::ending;
        if (!m_kernel.available()) {
            m_socket->disconnectFromHost();
            if (m_socket->state() == QAbstractSocket::UnconnectedState)
                finish(Step::done, {});
            return;
        }
        m_peerEndedBeforeOurEnd = m_kernel.state() == KernelView::State::peerEnded;
        if (m_kernel.state() == KernelView::State::reset) {
            finish(Step::error, kResetMessage);
            return;
        }
        if (!m_kernel.endOutput()) {
            finish(Step::error, QStringLiteral("the connection could not be ended"));
            return;
        }
        m_poll->start(kPollInterval, [this] { check(); });
        check();
    }

    // The kernel's view, every few milliseconds while the printer takes the job and its end.
    void check()
    {
        if (outcome.isCompleted())
            return;
        const KernelView::State state = m_kernel.state();
        const qint64 pending = m_kernel.unacknowledged();
        if (state == KernelView::State::reset) {
            // Once our end is sent, the socket closes as both ends finish: cleanly when the
            // printer had acknowledged every byte and the end (a reset leaves bytes unacknowledged).
            if (m_phase == Phase::ending && (m_peerEndedBeforeOurEnd || pending == 0))
                finish(Step::done, {});
            else
                finish(Step::error, kResetMessage);
            return;
        }
        if (pending != 0)
            return; // still in flight (or unknown: the deadline decides)
        if (m_phase == Phase::draining) {
            m_poll->stop();
            settle();
        } else if (m_phase == Phase::ending) {
            finish(Step::done, {});
        }
    }

    void socketError(QAbstractSocket::SocketError error)
    {
        if (outcome.isCompleted())
            return;
        if (error != QAbstractSocket::RemoteHostClosedError) {
            finish(Step::error, m_socket->errorString());
            return;
        }
        // The socket reports a reset and an orderly close alike; the kernel tells them apart.
        if (m_kernel.available() && m_phase == Phase::writing) {
            // The socket has closed with part of the job still in its own buffer.
            finish(Step::error,
                   m_kernel.state() == KernelView::State::reset ? kResetMessage : kClosedEarlyMessage);
            return;
        }
        if (m_kernel.available()) {
            if (!m_poll->isActive())
                m_poll->start(kPollInterval, [this] { check(); });
            check();
            return;
        }
        if (m_phase == Phase::writing)
            finish(Step::error, kClosedEarlyMessage);
    }

    void socketClosed()
    {
        if (outcome.isCompleted())
            return;
        if (m_kernel.available()) {
            check();
            return;
        }
        if (m_phase == Phase::writing)
            finish(Step::error, kClosedEarlyMessage);
        else if (m_phase == Phase::ending)
            finish(Step::done, {});
    }

    void finish(Step step, QString message)
    {
        if (outcome.isCompleted())
            return;
        m_poll->stop();
        m_deadline->stop();
        if (m_settle)
            m_settle->stop();
        outcome.complete(Outcome{step, std::move(message)});
    }

    QTcpSocket *m_socket;
    KernelView m_kernel;
    TimerFactory &m_timers;
    std::unique_ptr<AppTimer> m_deadline;
    std::unique_ptr<AppTimer> m_poll;
    std::unique_ptr<AppTimer> m_settle;
    Phase m_phase = Phase::writing;
    bool m_peerEndedBeforeOurEnd = false;
};

} // namespace

std::chrono::milliseconds NetworkPrinterTransport::writeDeadline(qint64 size, std::chrono::milliseconds timeout)
{
    return timeout + std::chrono::milliseconds(std::max<qint64>(0, size) * 1000 / kMinBytesPerSecond);
}

NetworkPrinterTransport::NetworkPrinterTransport(QString host, int port)
    : NetworkPrinterTransport(std::move(host), port, kDefaultTimeout, TimerFactory::system(), {})
{
}

NetworkPrinterTransport::NetworkPrinterTransport(QString host, int port, std::chrono::milliseconds timeout,
                                                 TimerFactory &timers, Connector connector)
    : m_host(std::move(host)), m_port(port), m_timeout(timeout), m_timers(&timers), m_connector(std::move(connector))
{
}

QCoro::Task<void> NetworkPrinterTransport::send(QByteArray bytes)
{
    std::unique_ptr<QTcpSocket> socket = m_connector ? m_connector() : std::make_unique<QTcpSocket>();
    QTcpSocket *s = socket.get();

    // 1. Connect, bounded by the time-out.
    {
        Completer<Step> outcome;
        auto timer = m_timers->create(TimerFactory::Mode::SingleShot);
        QObject::connect(s, &QAbstractSocket::connected, s, [outcome]() mutable { outcome.complete(Step::done); });
        QObject::connect(s, &QAbstractSocket::errorOccurred, s,
                         [outcome](QAbstractSocket::SocketError) mutable { outcome.complete(Step::error); });
        timer->start(m_timeout, [outcome]() mutable { outcome.complete(Step::timedOut); });
        s->connectToHost(m_host, quint16(m_port));
        const Step step = co_await outcome;
        timer->stop();
        s->disconnect();
        if (step == Step::timedOut) {
            s->abort();
            throw PrintFailure(PrintFailureCode::connectFailed, QStringLiteral("timeout"));
        }
        if (step != Step::done)
            throw PrintFailure(PrintFailureCode::connectFailed, s->errorString());
    }

    // 2. Write, wait until the printer has taken every byte, settle, end the connection and wait
    // until the printer has taken the end, all within the job's deadline.
    Outcome result;
    {
        JobWatch watch(s, *m_timers, writeDeadline(bytes.size(), m_timeout));
        watch.start(bytes);
        result = co_await watch.outcome;
    }
    s->disconnect();
    if (result.step != Step::done) {
        s->abort();
        throw PrintFailure(PrintFailureCode::writeFailed, result.message);
    }
    s->abort();
}

} // namespace tillora
