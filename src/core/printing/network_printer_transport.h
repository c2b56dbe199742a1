#pragma once

#include "raw_printer_transport.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QTcpSocket;

namespace tillora {

class TimerFactory;

// A raw job over TCP (port 9100 printers): connect, write, wait until the printer has taken
// every byte, let it settle, end the connection and wait until the printer has taken the end.
// Nothing is read back: these printers send no answer or status. "Taken" is the printer's own
// acknowledgement, not the local kernel accepting the bytes: a printer that resets or closes
// before the end fails the job.
class NetworkPrinterTransport final : public RawPrinterTransport {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{6000};
    // How long the connection stays open after the printer has taken the last byte, before it
    // sees the end.
    static constexpr std::chrono::milliseconds kSettleDelay{150};
    // The slowest a working printer takes a job: a 58 mm printer (48 bytes a dot row) feeding
    // 50 mm/s takes about 19 KB/s once its input buffer is full; a job is given time for 16 KiB
    // a second.
    static constexpr qint64 kMinBytesPerSecond = 16 * 1024;

    // How long a job of `size` bytes may take from its first byte written to the printer's
    // acknowledgement of the end: the time-out, plus the time the slowest printer takes to
    // print it. After that the job fails with writeFailed "timeout".
    static std::chrono::milliseconds writeDeadline(qint64 size, std::chrono::milliseconds timeout);

    // Makes the socket of a job (tests hand in one that never connects).
    using Connector = std::function<std::unique_ptr<QTcpSocket>()>;

    NetworkPrinterTransport(QString host, int port);
    NetworkPrinterTransport(QString host, int port, std::chrono::milliseconds timeout, TimerFactory &timers,
                            Connector connector);

    // Fails with connectFailed (the system's message, or "timeout") or writeFailed (the system's
    // message, "connection reset by the printer", "connection closed by the printer before the
    // end" or "timeout").
    QCoro::Task<void> send(QByteArray bytes) override;

    const QString &host() const { return m_host; }
    int port() const { return m_port; }

private:
    QString m_host;
    int m_port;
    std::chrono::milliseconds m_timeout;
    TimerFactory *m_timers;
    Connector m_connector;
};

} // namespace tillora
