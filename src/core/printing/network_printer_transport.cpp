#include "network_printer_transport.h"

#include "core/network/completer.h"
#include "platform/timers.h"
#include "print_failure.h"

#include <QTcpSocket>

namespace tillora {

namespace {

enum class Step { done, error, closed, timedOut };

} // namespace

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

    // 2. Write everything and flush. The peer closing before the last byte left is a failure.
    {
        Completer<Step> outcome;
        QObject::connect(s, &QAbstractSocket::bytesWritten, s, [outcome, s](qint64) mutable {
            if (s->bytesToWrite() == 0)
                outcome.complete(Step::done);
        });
        QObject::connect(s, &QAbstractSocket::errorOccurred, s,
                         [outcome](QAbstractSocket::SocketError) mutable { outcome.complete(Step::error); });
        QObject::connect(s, &QAbstractSocket::disconnected, s, [outcome]() mutable { outcome.complete(Step::closed); });
        if (s->write(bytes) != bytes.size()) {
            const QString message = s->errorString();
            s->abort();
            throw PrintFailure(PrintFailureCode::writeFailed, message);
        }
        s->flush();
        if (s->bytesToWrite() == 0)
            outcome.complete(Step::done);
        const Step step = co_await outcome;
        s->disconnect();
        if (step != Step::done) {
            const QString message = step == Step::closed && s->error() == QAbstractSocket::UnknownSocketError
                                        ? QStringLiteral("connection closed by the printer")
                                        : s->errorString();
            s->abort();
            throw PrintFailure(PrintFailureCode::writeFailed, message);
        }
    }

    // 3. Give the printer a moment with the connection still open, then close. Every byte has
    // left by now, so a printer that closes its end first has its job.
    {
        Completer<Step> outcome;
        auto timer = m_timers->create(TimerFactory::Mode::SingleShot);
        QObject::connect(s, &QAbstractSocket::errorOccurred, s, [outcome](QAbstractSocket::SocketError error) mutable {
            if (error != QAbstractSocket::RemoteHostClosedError)
                outcome.complete(Step::error);
        });
        timer->start(kSettleDelay, [outcome]() mutable { outcome.complete(Step::done); });
        const Step step = co_await outcome;
        timer->stop();
        s->disconnect();
        if (step != Step::done) {
            const QString message = s->errorString();
            s->abort();
            throw PrintFailure(PrintFailureCode::writeFailed, message);
        }
    }
    {
        Completer<Step> outcome;
        QObject::connect(s, &QAbstractSocket::disconnected, s, [outcome]() mutable { outcome.complete(Step::done); });
        QObject::connect(s, &QAbstractSocket::errorOccurred, s, [outcome](QAbstractSocket::SocketError error) mutable {
            if (error != QAbstractSocket::RemoteHostClosedError)
                outcome.complete(Step::error);
        });
        s->disconnectFromHost();
        if (s->state() == QAbstractSocket::UnconnectedState)
            outcome.complete(Step::done);
        const Step step = co_await outcome;
        s->disconnect();
        if (step != Step::done) {
            const QString message = s->errorString();
            s->abort();
            throw PrintFailure(PrintFailureCode::writeFailed, message);
        }
    }
}

} // namespace tillora
